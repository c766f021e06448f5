#pragma once
// The game booted headless on a scene of its own; each test enters a puzzle once the saved
// game is as it needs. The bar and the garage, where the puzzles lead, are stand-ins
// here, so that every switch is seen by name and nothing else of the game runs.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "core/director.h"
#include "core/scene.h"
#include "core/settings.h"
#include "engine/audio/recording_audio.h"
#include "engine/engine.h"
#include "support/harness.h"
#include "support/stand_in_scenes.h"

namespace tarvik::questtest {

struct Profile {
    const char* name;
    const char* model;
    int screenHeight;
};
inline void PrintTo(const Profile& p, std::ostream* os) { *os << p.name; }
inline constexpr Profile kAndroid{"android", "", 0};
inline constexpr Profile kIPhone{"iphone", "iPhone", 960};

inline test::HarnessOptions standInStart(const Profile& profile) {
    return test::startOnStandIns({"quest_test_start", "bar", "garage"}, {.model = profile.model, .screenHeight = profile.screenHeight});
}

class QuestFixture {
public:
    explicit QuestFixture(const Profile& profile = kIPhone) : h(standInStart(profile)) {}

    Settings& st() { return h.settings(); }
    std::string scene() { return h.director().currentName(); }
    engine::RecordingAudio& audio() { return dynamic_cast<engine::RecordingAudio&>(h.engine().audio()); }

    template <class SceneType>
    SceneType* enter(const std::string& name) {
        EXPECT_TRUE(h.director().changeScene(name));
        h.runFrames(1);
        return dynamic_cast<SceneType*>(h.director().currentScene());
    }

    /// How often a sound whose path ends with `suffix` has been played so far.
    int plays(const std::string& suffix) {
        int n = 0;
        for (const auto& p : audio().log()) n += p.path.ends_with(suffix);
        return n;
    }
    int pushes() { return plays("quests/1/push.mp3"); }
    int misses() { return plays("quests/1/miss.mp3"); }
    int taps() { return plays("sounds/button.wav"); }

    void down(double x, double y) {
        h.touch(engine::TouchPhase::Began, x, y);
        h.runFrames(1);
    }
    void up(double x, double y) {
        h.touch(engine::TouchPhase::Ended, x, y);
        h.runFrames(1);
    }
    /// A finger put down at one point, slid and lifted at another.
    void drag(double x0, double y0, double x1, double y1) {
        down(x0, y0);
        h.touch(engine::TouchPhase::Moved, (x0 + x1) / 2, (y0 + y1) / 2);
        h.runFrames(1);
        up(x1, y1);
    }
    void tapObject(const std::string& name) { ASSERT_TRUE(h.tapObject(name)) << name; }

    test::Harness h;
};

/// Walks the focus with Tab to the control named `name` and presses Enter on it.
inline void pressByKeys(test::Harness& h, const std::string& name) {
    auto press = [&](const char* key) {
        h.key(key, true);
        h.runFrames(1);
        h.key(key, false);
        h.runFrames(1);
    };
    if (!h.ctx().focus.frameShown()) press("tab");  // the first key only shows the frame
    for (int i = 0; i < 40; ++i) {
        auto focused = h.ctx().focus.focused();
        if (focused && focused->name == name) {
            press("return");
            return;
        }
        press("tab");
    }
    FAIL() << "the keys never reach " << name;
}

} // namespace tarvik::questtest
