#pragma once
// The game booted headless on a scene of its own, from which each test enters a search once
// the saved game holds what it needs (batteries, the special flashlight, the quest). The bar
// the searches lead back to is a stand-in here, so that every way out is seen by name.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/director.h"
#include "core/scene.h"
#include "core/settings.h"
#include "engine/audio/recording_audio.h"
#include "engine/engine.h"
#include "scenes/flashlight_search.h"
#include "support/harness.h"
#include "support/stand_in_scenes.h"
#include "tracks/countdown.h"

namespace tarvik::searchtest {

inline test::HarnessOptions standInStart(test::HarnessOptions o = {}) {
    return test::startOnStandIns({"search_test_start", "bar"}, std::move(o));
}

/// What the player carries into the search.
struct Carried {
    int batteries = 0;
    bool flashlight = false;
    int quest = -1;
};

class SearchTest : public ::testing::Test {
protected:
    explicit SearchTest(test::HarnessOptions o = {}) : h(standInStart(std::move(o))) {}

    Settings& st() { return h.settings(); }
    Countdown& clock() { return *h.ctx().countdown; }
    engine::Alerts& alerts() { return h.engine().alerts(); }
    std::string scene() { return h.director().currentName(); }
    FlashlightSearch* search() { return dynamic_cast<FlashlightSearch*>(h.director().currentScene()); }
    int count(int item) { return st().store.inventory[item].cnt; }

    void carry(const Carried& c) {
        while (count(idOf(Item::Battery)) > c.batteries) st().store.removeItem(idOf(Item::Battery));
        while (count(idOf(Item::Battery)) < c.batteries) st().store.addItem(idOf(Item::Battery));
        if (c.flashlight && count(idOf(Item::SpecialFlashlight)) == 0) st().store.addItem(idOf(Item::SpecialFlashlight));
        if (!c.flashlight && count(idOf(Item::SpecialFlashlight)) > 0) st().store.removeItem(idOf(Item::SpecialFlashlight));
        st().store.setQuest(c.quest);
    }

    /// Enters `name`; `settle` waits for the loading overlay to go and the clock to start.
    void enter(const std::string& name, bool settle = true) {
        ASSERT_TRUE(h.director().changeScene(name));
        h.runFrames(1);
        ASSERT_EQ(scene(), name);
        if (settle) h.runMs(520);
    }

    /// Runs the clock down: `seconds` of frames, then one more frame.
    void runSeconds(double seconds) { h.runMs(seconds * 1000 + 20); }

    /// Touches the point once, began then ended a frame later, and lets a frame pass.
    void touchAt(engine::Point p) { h.tap(p.x, p.y); }

    test::Harness h;
};

} // namespace tarvik::searchtest
