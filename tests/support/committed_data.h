#pragma once
// The committed data folder: TARVIK_DATA_FILES when set (as for the game), else the
// tree's data/ beside tests/.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace tarvik::test {

inline std::string committedDataDir() {
    if (const char* d = std::getenv("TARVIK_DATA_FILES"); d && *d) return d;
    return (std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "data").string();
}

} // namespace tarvik::test
