// The track tables: any text gives a table or an error message.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tracks/track_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarvik::TrackTable table;
    std::string error;
    if (tarvik::parseTrackTable(std::string(reinterpret_cast<const char*>(data), size), "fuzz", table, error)) (void)table.hazardKind();
    return 0;
}
