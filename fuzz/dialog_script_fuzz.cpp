// The dialog script reader: any text gives a script or a DialogScriptError.
#include <cstddef>
#include <cstdint>
#include <string>

#include "story/dialog_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        auto script = tarvik::parseDialogScript(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
        (void)tarvik::shapeDifferences(script, script);
    } catch (const tarvik::DialogScriptError&) {
    }
    return 0;
}
