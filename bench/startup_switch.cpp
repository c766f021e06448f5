// Prints the spine's figures: start-up to the first frame, peak resident memory, the cost
// of a scene switch between two small scenes, the memory growth over 1000 switches, and
// the CPU time of one frame drawn with the software renderer at 960 x 640.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "bench_app.h"
#include "bench_stats.h"
#include "core/scene.h"

namespace {

using Clock = bench::WallClock;
using bench::cpuMs;
using bench::msSince;
using bench::median;
using bench::percentile;

/// Resident memory now, in MB (from /proc/self/statm).
double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double peakMb() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_maxrss / 1024.0;
}

/// A small scene: a background picture, a caption and a button-sized rectangle.
class SmallScene : public tarvik::Scene {
public:
    using Scene::Scene;
    engine::GroupPtr create() override {
        auto& d = app.engine.display();
        auto root = std::make_shared<engine::Group>();
        auto bg = d.newImageRect(root.get(), "media/menu/total/loadbg.jpg", d.contentWidth(), d.contentHeight());
        bg->anchorX = bg->anchorY = 0;
        d.newText(root.get(), "Tarvik", 200, 100, {32, {1, 1, 1, 1}});
        d.newRect(root.get(), 400, 300, 120, 60)->onTouch = [](const engine::TouchEvent&) { return true; };
        return root;
    }
};
const tarvik::SceneRegistration regA("bench_a", [](tarvik::AppContext& a) { return std::make_unique<SmallScene>(a); });
const tarvik::SceneRegistration regB("bench_b", [](tarvik::AppContext& a) { return std::make_unique<SmallScene>(a); });

} // namespace

int main() {
    const bench::TempDocs docs("tarvik-bench");
    auto t0 = Clock::now();
    auto app = bench::headlessGame(docs, {"--scene", "bench_a"});
    if (!app) return 1;
    app->start();
    app->frame(true);
    const double startupMs = msSince(t0);

    // Scene switches.
    std::vector<double> switchMs;
    double rssAfterFirst = 0;
    for (int i = 0; i < 1000; ++i) {
        auto t = Clock::now();
        app->director().changeScene(i % 2 ? "bench_a" : "bench_b");
        switchMs.push_back(msSince(t));
        app->frame(false);
        if (i == 0) rssAfterFirst = residentMb();
    }
    const double rssAfter1000 = residentMb();

    // Building the quest 1 scene (its full-screen pictures), against a small scene.
    std::vector<double> questMs;
    for (int i = 0; i < 20; ++i) {
        auto t = Clock::now();
        app->director().changeScene("quest1");
        questMs.push_back(msSince(t));
        app->frame(false);
        app->director().changeScene("bench_a");
        app->frame(false);
    }

    // Frames drawn with the software renderer at 960 x 640.
    std::vector<double> frameMs;
    for (int i = 0; i < 300; ++i) {
        double c = cpuMs();
        app->frame(true);
        frameMs.push_back(cpuMs() - c);
    }

    std::printf("start-up to first frame      %8.1f ms   (target < 300)\n", startupMs);
    std::printf("scene switch, median         %8.3f ms   (target < 20)\n", median(switchMs));
    std::printf("scene switch, worst          %8.3f ms\n", *std::max_element(switchMs.begin(), switchMs.end()));
    std::printf("quest 1 scene built, median  %8.3f ms   (target < 30)\n", median(questMs));
    std::printf("memory after first switch    %8.1f MB\n", rssAfterFirst);
    std::printf("memory after 1000 switches   %8.1f MB   growth %.2f MB (target < 2)\n", rssAfter1000, rssAfter1000 - rssAfterFirst);
    std::printf("software frame 960x640, CPU  %8.3f ms   median (target < 4)\n", median(frameMs));
    std::printf("peak resident memory         %8.1f MB   (target < 100)\n", peakMb());
    return 0;
}
