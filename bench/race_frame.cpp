// Race 1 with each vehicle, driven by the autopilot through the whole game headless:
//  - CPU time of one frame of simulation and game logic (no drawing): median and 99th
//    percentile over the whole race;
//  - how much faster than real time the headless race runs;
//  - CPU time of one live frame drawn with the software renderer at 960 x 640.
// Usage: race_frame [--frames-drawn N]   (run from the build folder, or set TARVIK_RESOURCE_DIR)
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/game_app.h"
#include "bench_stats.h"

namespace {

using bench::cpuMs;
using bench::percentile;

// Targets: the median frame of simulation and logic, and the median drawn frame.
constexpr double kLogicTargetMs = 1.0;
constexpr double kDrawnTargetMs = 6.0;

std::unique_ptr<tarvik::GameApp> boot(int race, int car, const std::filesystem::path& docs, bool autopilot) {
    std::vector<std::string> args = {"--headless",         "--data-dir", docs.string(),      "--model", "iPhone",
                                     "--screen-height",    "960",        "--seed",           "1",       "--race",
                                     std::to_string(race), "--car",      std::to_string(car)};
    if (autopilot) args.push_back("--autopilot");
    // The story's equipment (a gas mask, ten boards), so that every hazard runs as it is met.
    args.insert(args.end(), {"--items", "5:1,12:10"});
    auto parsed = tarvik::parseLaunchOptions(args, [](const char*) -> const char* { return nullptr; });
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "race_frame: %s\n", parsed.error.c_str());
        std::exit(2);
    }
    parsed.options.app.probeUrl = "http://127.0.0.1:9/";
    parsed.options.app.bannerServer = "http://127.0.0.1:9";
    std::string error;
    auto app = tarvik::GameApp::create(parsed.options, error);
    if (!app) {
        std::fprintf(stderr, "race_frame: %s\n", error.c_str());
        std::exit(1);
    }
    app->start();
    return app;
}

} // namespace

int main(int argc, char** argv) {
    int drawnFrames = 300;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--frames-drawn") drawnFrames = std::max(1, std::atoi(argv[++i]));
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::error_code ignored;
    // A folder of this run's own, so that two runs side by side never share (or delete) it.
    const auto docs = std::filesystem::temp_directory_path() / ("tarvik-bench-race-" + std::to_string(getpid()));
    std::printf(
        "race 1 with every vehicle, then every other track with vehicle 1, a gas mask and ten\n"
        "boards; iPhone profile (960 x 640), autopilot; CPU times in ms\n");
    std::printf("targets: median logic frame < %.0f ms, median drawn frame < %.0f ms\n", kLogicTargetMs, kDrawnTargetMs);
    std::printf("load: start-up to the race built, target < 100 ms\n");
    std::printf("%-9s %8s %8s %8s %10s %10s %10s %8s  %s\n", "race/car", "frames", "median", "p99", "game s", "wall s", "x real", "load ms",
                "live frame median / p99");
    std::vector<std::pair<int, int>> runs;
    for (int car = 1; car <= 6; ++car) runs.emplace_back(1, car);
    for (int race = 2; race <= 10; ++race) runs.emplace_back(race, 1);
    for (auto [race, car] : runs) {
        std::filesystem::remove_all(docs, ignored);
        std::vector<double> logic;
        double wall = 0, game = 0, loadMs = 0;
        {
            const auto l0 = std::chrono::steady_clock::now();
            auto app = boot(race, car, docs, true);  // the autopilot prints its result line
            loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - l0).count();
            const auto w0 = std::chrono::steady_clock::now();
            for (int f = 0; f < 60 * 200; ++f) {
                const double c0 = cpuMs();
                const bool more = app->frame(false);
                logic.push_back(cpuMs() - c0);
                if (!more) break;
            }
            wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
            game = static_cast<double>(logic.size()) / 60.0;
        }
        // Live frames: the same race with the gas key held, each frame drawn with the
        // software renderer.
        std::vector<double> live;
        {
            std::filesystem::remove_all(docs, ignored);
            auto app = boot(race, car, docs, false);
            app->engine().injectKey({"right", true});
            for (int f = 0; f < 40; ++f) app->frame(false);  // past the first frames' loading
            for (int f = 0; f < drawnFrames; ++f) {
                const double c0 = cpuMs();
                if (!app->frame(true)) break;
                live.push_back(cpuMs() - c0);
            }
        }
        const std::string name = std::to_string(race) + "/" + std::to_string(car);
        const double logicMedian = percentile(logic, 0.5), liveMedian = percentile(live, 0.5);
        std::printf("%-9s %8zu %8.3f %8.3f %10.2f %10.2f %10.0f %8.1f  %.2f / %.2f  %s\n", name.c_str(), logic.size(), logicMedian,
                    percentile(logic, 0.99), game, wall, game / std::max(wall, 1e-9), loadMs, liveMedian, percentile(live, 0.99),
                    logicMedian < kLogicTargetMs && liveMedian < kDrawnTargetMs ? "meets both" : "MISSES a target");
        std::fflush(stdout);
    }
    std::filesystem::remove_all(docs, ignored);
    return 0;
}
