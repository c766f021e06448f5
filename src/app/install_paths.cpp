/*
 * Picks the media and data folders by letting each later source overwrite an earlier one: build
 * folders first, then the install prefix, then the environment.
 */
#include "app/install_paths.h"

#include <filesystem>

namespace tarvik {

RunPaths findRunPaths(const std::string& executableDir, const char* (*env)(const char*), const std::string& buildResourceDir,
                      const std::string& buildDataDir) {
    RunPaths p{buildResourceDir, buildDataDir};
    if (!executableDir.empty()) {
        std::error_code ec;
        // With /opt/game/bin this gives /opt/game/share/tarvik. Media and data are tested
        // separately below, so one may come from here and the other from the build.
        const auto share = std::filesystem::path(executableDir).parent_path() / "share" / "tarvik";
        if (std::filesystem::is_directory(share / "media", ec)) p.resourceDir = share.string();
        if (std::filesystem::is_directory(share / "data", ec)) p.dataDir = (share / "data").string();
    }
    if (env) {
        if (const char* r = env("TARVIK_RESOURCE_DIR"); r && *r) p.resourceDir = r;
        if (const char* d = env("TARVIK_DATA_FILES"); d && *d) p.dataDir = d;
    }
    return p;
}

std::string executableDir() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

} // namespace tarvik
