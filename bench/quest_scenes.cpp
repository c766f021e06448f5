// Prints the quest scenes' figures: the time to build each quest scene (the switch from
// another scene, its teardown included), first visit and later visits, and the CPU time of
// one search frame with the light moving under a finger, drawn with the software renderer
// at 960 x 640.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "bench_app.h"
#include "bench_stats.h"
#include "core/director.h"
#include "core/scene.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "scenes/flashlight_search.h"

namespace {

using Clock = bench::WallClock;
using bench::cpuMs;
using bench::median;
using bench::msSince;
using bench::percentile;

struct QuestScene {
    const char* name;
    int quest;  ///< the quest that runs while it is built, so that its object is there
};
constexpr QuestScene kScenes[] = {{"quest1", 1}, {"quest2", 2}, {"quest3", 3}, {"quest4", 4}};

/// Builds `scene` `visits` times from the main menu; the first figure is the first visit.
std::vector<double> buildTimes(tarvik::GameApp& app, const QuestScene& scene, int visits) {
    std::vector<double> ms;
    auto& s = app.settings();
    for (int i = 0; i < visits; ++i) {
        s.store.setQuest(scene.quest);
        app.director().changeScene("mainmenu");
        for (int f = 0; f < 3; ++f) app.frame(false);
        const auto t = Clock::now();
        app.director().changeScene(scene.name);
        ms.push_back(msSince(t));
        for (int f = 0; f < 3; ++f) app.frame(false);
    }
    return ms;
}

/// Frames of a search with a finger dragging the light in circles, drawn.
std::vector<double> lightFrames(tarvik::GameApp& app, const char* scene, int n) {
    app.director().changeScene(scene);
    for (int f = 0; f < 40; ++f) app.frame(false);  // past the loading overlay, the clock running
    auto& eng = app.engine();
    const double cx = app.settings().profile.dWidth / 2, cy = app.settings().profile.dHeight / 2;
    eng.injectTouch(engine::TouchPhase::Began, cx, cy, 0);
    std::vector<double> ms;
    for (int i = 0; i < n; ++i) {
        const double a = i * 0.05;
        eng.injectTouch(engine::TouchPhase::Moved, cx + 300 * std::cos(a), cy + 200 * std::sin(a), 0);
        const double c = cpuMs();
        app.frame(true);
        ms.push_back(cpuMs() - c);
    }
    eng.injectTouch(engine::TouchPhase::Ended, cx, cy, 0);
    return ms;
}

} // namespace

int main() {
    const bench::TempDocs docs("tarvik-quest-bench");
    auto app = bench::headlessGame(docs, {"--probe-url", "http://127.0.0.1:9/", "--banner-server", "http://127.0.0.1:9"});
    if (!app) return 1;
    app->start();
    auto& s = app->settings();
    // Light for every visit: the special flashlight is never used up.
    s.store.addItem(tarvik::Item::SpecialFlashlight);
    for (int i = 0; i < 5; ++i) s.store.addItem(tarvik::Item::Battery);
    s.store.keepInMemory();  // thousands of visits need not wear the disk

    std::printf("%-34s %10s %10s %10s\n", "scene built (switch, ms)", "first", "median", "max");
    for (const QuestScene& scene : kScenes) {
        if (!tarvik::findScene(scene.name)) {
            std::printf("%-34s %s\n", scene.name, "not in the game yet");
            continue;
        }
        auto ms = buildTimes(*app, scene, 30);
        const double first = ms.front();
        ms.erase(ms.begin());
        std::printf("%-34s %10.2f %10.2f %10.2f   (target < 30)\n", scene.name, first, median(ms), percentile(ms, 1.0));
    }

    for (const char* scene : {"quest2", "quest3"}) {
        s.store.setQuest(scene[5] - '0');
        // A battery torch (the smaller light) and the special flashlight (the larger one).
        for (bool flashlight : {false, true}) {
            if (!flashlight) s.store.removeItem(tarvik::Item::SpecialFlashlight);
            else s.store.addItem(tarvik::Item::SpecialFlashlight);
            const auto ms = lightFrames(*app, scene, 600);
            std::printf("%s frame, light moving, %s, CPU: median %6.3f ms, 95th %6.3f ms   (target < 4)\n", scene,
                        flashlight ? "1.2 light" : "0.8 light", median(ms), percentile(ms, 0.95));
        }
    }
    return 0;
}
