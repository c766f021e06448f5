#pragma once
// Where the game finds its media and data files. An installed game keeps them under
// <prefix>/share/tarvik, beside its binary in <prefix>/bin, and finds them from there
// whatever the working directory; a game run from its build folder uses the build's
// media and the source tree's data.
#include <string>

namespace tarvik {

struct RunPaths {
    std::string resourceDir;  ///< holds media/
    std::string dataDir;      ///< the dialog script, shapes and track tables
};

/// In order: the environment (TARVIK_RESOURCE_DIR, TARVIK_DATA_FILES), the share folder
/// of the prefix that `executableDir` belongs to when it holds the game's media, and the
/// folders the build was made with. `env` looks up a variable (nullptr when unset).
RunPaths findRunPaths(const std::string& executableDir, const char* (*env)(const char*), const std::string& buildResourceDir,
                      const std::string& buildDataDir);

/// The folder of the running executable, or "" when the system does not say.
std::string executableDir();

} // namespace tarvik
