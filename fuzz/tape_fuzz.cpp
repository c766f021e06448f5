// The input tape reader: any bytes give a tape or a clear error, never a crash.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "app/session_tape.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    tarvik::Tape tape;
    std::string error;
    if (tarvik::parseTape(in, "fuzz", tape, error)) {
        // What was read writes back as lines the reader takes again.
        std::string again;
        for (const auto& e : tape.events) again += tarvik::formatTapeEvent(e) + "\n";
        std::istringstream back(again);
        tarvik::Tape second;
        if (!tarvik::parseTape(back, "again", second, error) || second.events.size() != tape.events.size()) __builtin_trap();
    }
    return 0;
}
