// Prints the main menu's figures: start-up to the first drawn menu frame, and the CPU
// time of one menu frame (sky drifting, loader gone) drawn with the software renderer at
// 960 x 640, with and without the bottom banner over it; then the same menu in a window
// of SDL's dummy video driver, where the software renderer draws straight onto the
// window surface and redraws only what moved (the idle menu as a desktop without a GPU
// draws it, less the display server).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/launch_options.h"
#include "bench_app.h"
#include "bench_stats.h"
#include "scenes/banners.h"

namespace {

using Clock = bench::WallClock;
using bench::cpuMs;
using bench::msSince;
using bench::median;
using bench::percentile;

std::vector<double> drawFrames(tarvik::GameApp& app, int n) {
    std::vector<double> ms;
    for (int i = 0; i < n; ++i) {
        const double c = cpuMs();
        app.frame(true);
        ms.push_back(cpuMs() - c);
    }
    return ms;
}

// The idle menu in a 960 x 640 window: CPU of each frame with its window update and pacing.
std::vector<double> windowMenuFrames(int n) {
    const bench::TempDocs docs("tarvik-menu-window-bench");
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    auto parsed = tarvik::parseLaunchOptions({"--data-dir", docs.path().string(), "--model", "iPhone", "--screen-height", "960", "--seed",
                                              "1", "--probe-url", "http://127.0.0.1:9/", "--banner-server", "http://127.0.0.1:9",
                                              "--renderer", "software", "--window", "960x640"});
    std::string error;
    auto app = tarvik::GameApp::create(parsed.options, error);
    if (!app) {
        std::fprintf(stderr, "bench: %s\n", error.c_str());
        return {};
    }
    app->start();
    for (int i = 0; i < 40; ++i) app->frame(true);
    return drawFrames(*app, n);
}

} // namespace

int main() {
    const bench::TempDocs docs("tarvik-menu-bench");
    const auto t0 = Clock::now();
    // Offline on purpose (a closed loopback port): the probe answers at once.
    auto app = bench::headlessGame(docs, {"--probe-url", "http://127.0.0.1:9/", "--banner-server", "http://127.0.0.1:9"});
    if (!app) return 1;
    app->start();
    app->frame(true);
    const double startupMs = msSince(t0);

    // Past the loading overlay: the menu as the player sees it.
    for (int i = 0; i < 40; ++i) app->frame(false);
    const auto menu = drawFrames(*app, 600);

    // The same with a banner page over it (loaded from nowhere: the strip is empty but open).
    app->context().banners->bottomBanner.show();
    const auto withBanner = drawFrames(*app, 600);

    std::printf("start-up to first menu frame      %8.1f ms   (target < 300)\n", startupMs);
    std::printf("menu frame 960x640, CPU, median   %8.3f ms   (target < 4)\n", median(menu));
    std::printf("menu frame 960x640, CPU, 95th     %8.3f ms\n", percentile(menu, 0.95));
    std::printf("menu frame with banner, median    %8.3f ms\n", median(withBanner));
    app.reset();

    const auto window = windowMenuFrames(600);
    double sum = 0;
    for (double ms : window) sum += ms;
    std::printf("idle menu in a window, CPU, median %7.3f ms   (software, partial redraws, dummy video)\n", median(window));
    std::printf("idle menu in a window, CPU, mean  %8.3f ms   = %.1f %% of one core at 60 frames/s\n", sum / window.size(),
                sum / window.size() * 60 / 10);
    return 0;
}
