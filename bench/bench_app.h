#pragma once
// The game as the benchmarks run it: headless on the dummy drivers, the iPhone profile,
// seed 1, and a documents folder of its own that goes when the benchmark ends.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/game_app.h"
#include "app/launch_options.h"

namespace bench {

/// A fresh folder under the system's temporary folder, removed with this object.
class TempDocs {
public:
    explicit TempDocs(const std::string& name) : path_(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~TempDocs() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDocs(const TempDocs&) = delete;
    TempDocs& operator=(const TempDocs&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// The game with its save in `docs` and the options `extra` besides the common ones;
/// null, with the reason on stderr, when it cannot be made.
inline std::unique_ptr<tarvik::GameApp> headlessGame(const TempDocs& docs, const std::vector<std::string>& extra) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<std::string> args = {"--headless", "--data-dir", docs.path().string(), "--model", "iPhone", "--screen-height", "960",
                                     "--seed",     "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    auto parsed = tarvik::parseLaunchOptions(args);
    std::string error;
    auto app = tarvik::GameApp::create(parsed.options, error);
    if (!app) std::fprintf(stderr, "bench: %s\n", error.c_str());
    return app;
}

} // namespace bench
