#pragma once
// The game booted headless on a scene of its own, from which each test enters the bar
// once the saved game is as it needs. The scenes the bar leads to are stand-ins here, so
// that every switch is seen by name and none depends on another part of the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/director.h"
#include "core/scene.h"
#include "core/settings.h"
#include "engine/audio/recording_audio.h"
#include "engine/display/text.h"
#include "engine/engine.h"
#include "scenes/bar.h"
#include "story/dialog_runner.h"
#include "support/harness.h"
#include "support/stand_in_scenes.h"

namespace tarvik::bartest {

/// Starts on a scene of its own, with stand-ins for every scene the bar leads to.
inline test::HarnessOptions standInStart(test::HarnessOptions o = {}) {
    return test::startOnStandIns({"bar_test_start", "garage", "quest1", "quest3", "map", "mainmenu", "play"}, std::move(o));
}

/// Time for a board to slide in or out, and a frame more.
inline constexpr double kSlide = 520;

class BarTest : public ::testing::Test {
protected:
    BarTest() : h(standInStart()) {}

    Settings& st() { return h.settings(); }
    DialogRunner& dd() { return *h.ctx().dialog; }
    Bar* bar() { return dynamic_cast<Bar*>(h.director().currentScene()); }
    std::string scene() { return h.director().currentName(); }
    engine::RecordingAudio& audio() { return dynamic_cast<engine::RecordingAudio&>(h.engine().audio()); }

    /// Enters the bar as from another scene; `settle` waits for the loading overlay to go.
    void enterBar(bool settle = true) {
        ASSERT_TRUE(h.director().changeScene("bar"));
        h.runFrames(1);
        ASSERT_NE(bar(), nullptr);
        if (settle) h.runMs(520);
    }

    /// How often the tap sound has been played so far.
    int taps() {
        int n = 0;
        for (const auto& p : audio().log())
            if (p.path.ends_with("button.wav")) ++n;
        return n;
    }

    /// Turns the panorama until panel `panel` is in view, by the right arrow.
    void showPanel(int panel) {
        for (int i = 0; i < 6 && bar()->panelInView() != panel; ++i) tap("bar_right");
        ASSERT_EQ(bar()->panelInView(), panel);
    }

    void tap(const std::string& name) { ASSERT_TRUE(h.tapObject(name)) << name; }

    engine::TextPtr question(int position) {
        return std::dynamic_pointer_cast<engine::Text>(h.find("dialog_question_" + std::to_string(position)));
    }
    std::string answer() {
        auto a = std::dynamic_pointer_cast<engine::Text>(h.find("dialog_answer"));
        return a ? a->text() : std::string();
    }
    /// Taps the listed line of entry `entry`, then (when `confirm`) its answer.
    void say(int entry, bool confirm = true) {
        const auto listed = dd().listedEntries();
        for (std::size_t i = 0; i < listed.size(); ++i) {
            if (listed[i] != entry) continue;
            auto c = h.centreOf(question(static_cast<int>(i) + 1));
            h.tap(c.x, c.y);
            if (confirm) tap("dialog_answer");
            return;
        }
        ADD_FAILURE() << "entry " << entry << " is not listed in " << dd().persona() << "/" << dd().currentIndex() << ": "
                      << ::testing::PrintToString(listed);
    }
    /// Confirms the answer now shown.
    void goOn() { tap("dialog_answer"); }

    test::Harness h;
};

} // namespace tarvik::bartest
