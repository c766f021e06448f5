// The shape libraries: any text gives a library or an error; a library gives its fixtures.
#include <cstddef>
#include <cstdint>
#include <string>

#include "shapes/shape_library.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tarvik::ShapeLibrary library;
    std::string error;
    if (tarvik::parseShapeLibrary(std::string(reinterpret_cast<const char*>(data), size), library, error)) {
        (void)library.physicsData(1.5);
    }
    return 0;
}
