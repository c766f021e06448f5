// The menus without a mouse: on every screen the keys (and a gamepad's pad and buttons)
// walk every control in screen order and press each one to the same effect as a tap, and
// Escape leaves every screen that has a back action.
#include <gtest/gtest.h>

#include "store/preferences.h"

#include <functional>
#include <string>
#include <vector>

#include "core/director.h"
#include "core/focus_ring.h"
#include "core/settings.h"
#include "menus/menu_test_support.h"
#include "scenes/damper.h"
#include "scenes/garage.h"

namespace tarvik::test {
namespace {

// Walks and presses the menus with keys and gamepad buttons in a headless game and compares the
// result with a table. screens() describes a screen by its starting save, its scene and its
// controls in focus order; enter() builds a harness in that state, key() sends one press, and
// focused() reads back where the focus stands. Two tests run through the whole table, and the
// others enter single screens for the back keys, the volume sliders and the garage. The first step
// down on a new screen only shows the focus, so reaching control i takes i + 1 presses.
struct Device {
    const char* label;
    const char* next;
    const char* press;
    const char* back;
};
const Device kKeyboard{"keyboard", "down", "return", "back"};
const Device kGamepad{"gamepad", "pad_down", "pad_a", "pad_b"};

/// One control of a screen and what pressing it leads to.
struct Control {
    std::string name;
    std::string scene;                        ///< the scene shown once the press has acted
    // Empty unless a control needs it, so callers test it first: calling an empty std::function
    // throws.
    std::function<void(Harness&)> check = {};  ///< anything else the press must have done
};

struct Screen {
    const char* label;
    const char* scene;
    std::function<void(Harness&)> setup;  ///< the saved game before the screen is entered
    std::vector<Control> order;           ///< from the control the focus starts on, in walking order
};

// The frame after the release lets a scene change asked for inside a handler take place before the
// caller looks.
void key(Harness& h, const std::string& k) {
    h.key(k, true);
    h.key(k, false);
    h.runFrames(1);
}

// With no focus the name is empty, which matches no control, so the comparison fails with a
// readable message and no null pointer is followed.
std::string focused(Harness& h) {
    auto f = h.ctx().focus.focused();
    return f ? f->name : "";
}

// The harness opens on another screen first so that setup can alter the save before the tested
// scene is built; a menu built earlier would still show the old save, such as a disabled continue
// button.
std::unique_ptr<Harness> enter(const Screen& s) {
    auto h = std::make_unique<Harness>(HarnessOptions{.scene = "about"});
    s.setup(*h);
    h->director().changeScene(s.scene);
    h->runMs(520);  // the loading overlay has gone
    return h;
}

// Each order begins where the focus starts and wraps round the screen. With a saved game the main
// menu starts on continue, so newgame, the topmost button, comes last; the map starts on marker 3
// and reaches 1 and 2 after the back button. The options list leaves out the English area, which
// is hidden while English is the current language.
const std::vector<Screen>& screens() {
    static const std::vector<Screen> all = {
        {"main menu, new player",
         "mainmenu",
         [](Harness&) {},
         {{"newgame", "intro", [](Harness& h) { EXPECT_EQ(h.settings().store.game.start, 1); }},
          {"options", "options"},
          {"about", "about"},
          {"board", "mainmenu", [](Harness& h) { EXPECT_TRUE(h.engine().alerts().isShowing()) << "offline"; }}}},
        {"main menu, saved game",
         "mainmenu",
         [](Harness& h) { h.settings().store.resetGame(); },
         {{"continue", "bar"}, {"options", "options"}, {"about", "about"}, {"board", "mainmenu"}, {"newgame", "intro"}}},
        {"options",
         "options",
         [](Harness&) {},
         {{"back", "mainmenu"},
          {"lng_rus", "options", [](Harness& h) { EXPECT_EQ(h.settings().store.game.lng, "rus"); }},
          {"sound_slider", "options"},
          {"music_slider", "options"},
          {"ghost_toggle", "options",
           [](Harness& h) { EXPECT_FALSE(Preferences(h.settings().store.database()).ghost()) << "pressed: the ghost is off"; }}}},
        {"about", "about", [](Harness&) {}, {{"back", "mainmenu"}}},
        {"map, three races",
         "map",
         [](Harness& h) { h.settings().store.unlockRace(3); },
         {{"mapMarker3", "play", [](Harness& h) { EXPECT_EQ(h.settings().currentRace, 3); }},
          {"mapBack", "bar"},
          {"mapMarker1", "play", [](Harness& h) { EXPECT_EQ(h.settings().currentRace, 1); }},
          {"mapMarker2", "play", [](Harness& h) { EXPECT_EQ(h.settings().currentRace, 2); }}}},
        {"garage",
         "garage",
         [](Harness&) {},
         {{"garageExit", "bar"},
          {"arrowNext", "garage", [](Harness& h) { EXPECT_EQ(dynamic_cast<Garage*>(h.director().currentScene())->chosenIndex(), 2); }},
          {"arrowPrevious", "garage",
           [](Harness& h) { EXPECT_EQ(dynamic_cast<Garage*>(h.director().currentScene())->chosenIndex(), 1); }}}},
    };
    return all;
}

TEST(MenuKeys, TheFocusWalksEveryControlInScreenOrderWithKeysAndGamepad) {
    for (const Screen& s : screens())
        for (const Device& dev : {kKeyboard, kGamepad}) {
            SCOPED_TRACE(std::string(s.label) + ", " + dev.label);
            auto h = enter(s);
            EXPECT_FALSE(h->ctx().focus.frameShown()) << "hidden until a key is used";
            key(*h, dev.next);  // shows the focus where it starts
            EXPECT_TRUE(h->ctx().focus.frameShown());
            // Runs one step more than the list is long to check that the walk wraps: with four
            // controls the steps expect 0, 1, 2, 3 and 0 again.
            for (std::size_t i = 0; i <= s.order.size(); ++i) {
                EXPECT_EQ(focused(*h), s.order[i % s.order.size()].name) << "step " << i;
                key(*h, dev.next);
            }
            EXPECT_EQ(h->director().currentName(), s.scene) << "walking presses nothing";
        }
}

TEST(MenuKeys, PressingEachControlDoesWhatATapDoes) {
    int n = 0;
    for (const Screen& s : screens())
        for (std::size_t i = 0; i < s.order.size(); ++i) {
            // The counter runs on across screens, so the devices take turns and each control is
            // tried by one of them. The first two screens hold 4 + 5 = 9 controls, so the options
            // screen begins at n = 9, with the gamepad.
            const Device& dev = n++ % 2 ? kGamepad : kKeyboard;
            const Control& c = s.order[i];
            SCOPED_TRACE(std::string(s.label) + ": " + c.name + " by " + dev.label);
            auto h = enter(s);
            key(*h, dev.next);
            for (std::size_t k = 0; k < i; ++k) key(*h, dev.next);
            ASSERT_EQ(focused(*h), c.name);
            // Taken after the walk, so sounds made on the way to the control do not count.
            const int tapsBefore = taps(*h);
            key(*h, dev.press);
            h->runMs(600);  // the garage's move, the map's lamp
            EXPECT_EQ(h->director().currentName(), c.scene);
            if (c.check) c.check(*h);
            if (c.name.find("slider") == std::string::npos) {
                EXPECT_GT(taps(*h), tapsBefore) << "the tap sound, as for a tap";
            }
        }
}

TEST(MenuKeys, EscapeLeavesEveryScreenWithABackAction) {
    struct Case {
        const char* scene;
        const char* to;
    } cases[] = {{"options", "mainmenu"}, {"about", "mainmenu"}, {"map", "bar"},    {"garage", "bar"},
                 {"quest1", "bar"},       {"quest2", "bar"},     {"quest3", "bar"}, {"quest4", "bar"}};
    for (const auto& c : cases)
        for (const char* back : {"back", "pad_b"}) {
            SCOPED_TRACE(std::string(c.scene) + " by " + back);
            auto h = enter({c.scene, c.scene, [](Harness&) {}, {}});
            key(*h, back);  // no need to show the focus first
            h->runMs(200);
            EXPECT_EQ(h->director().currentName(), c.to);
        }
    // The main menu has nothing to go back to: Escape leaves it as it is.
    auto h = enter({"mainmenu", "mainmenu", [](Harness&) {}, {}});
    key(*h, "back");
    h->runMs(200);
    EXPECT_EQ(h->director().currentName(), "mainmenu");
}

TEST(MenuKeys, LeftAndRightMoveAVolumeSliderInFocusOneStep) {
    auto h = enter({"options", "options", [](Harness&) {}, {}});
    // Three presses: the first shows the focus on back, the second moves to lng_rus, the third to
    // the sound slider.
    key(*h, "down");
    key(*h, "down");
    key(*h, "down");
    ASSERT_EQ(focused(*h), "sound_slider");
    auto sound = std::dynamic_pointer_cast<Damper>(h->find("sound_slider"));
    ASSERT_EQ(sound->getValue(), 10);
    // Key, then the stored sound volume.
    const std::vector<std::pair<const char*, double>> steps = {
        {"right", 1.0}, {"left", 0.9}, {"pad_left", 0.8}, {"left", 0.7}, {"pad_right", 0.8}};
    // The slider starts at step 10, so Right has nowhere to go and the volume holds at 1.0; then
    // steps 9, 8, 7 and 8 store 0.9, 0.8, 0.7 and 0.8.
    for (const auto& [k, want] : steps) {
        key(*h, k);
        EXPECT_NEAR(h->settings().store.game.sound, want, 1e-9) << k;
        EXPECT_EQ(focused(*h), "sound_slider") << "Left and Right stay on the slider";
    }
    EXPECT_DOUBLE_EQ(sound->slider->x, sound->getValue() * sound->step) << "the knob stands at its step";
    // From step 8 eight presses reach 0, and the last four must be held there.
    for (int i = 0; i < 12; ++i) key(*h, "left");
    EXPECT_DOUBLE_EQ(h->settings().store.game.sound, 0) << "stops at the end";
    key(*h, "down");
    ASSERT_EQ(focused(*h), "music_slider");
    key(*h, "left");
    // Music starts at 0.5, so one step down stores 0.4; the sound volume checked next must not
    // move with it.
    EXPECT_NEAR(h->settings().store.game.music, 0.4, 1e-9);
    EXPECT_DOUBLE_EQ(h->settings().store.game.sound, 0);
}

TEST(MenuKeys, LeftAndRightStepThroughTheGarage) {
    auto h = enter({"garage", "garage", [](Harness&) {}, {}});
    auto* garage = dynamic_cast<Garage*>(h->director().currentScene());
    key(*h, "left");
    // Waits out the move of the row, since a press during it is ignored, as the last step below
    // shows.
    h->runMs(600);
    EXPECT_EQ(garage->chosenIndex(), 2) << "Left presses the left arrow: the next vehicle";
    EXPECT_EQ(focused(*h), "arrowNext");
    key(*h, "pad_left");
    h->runMs(600);
    EXPECT_EQ(garage->chosenIndex(), 3);
    key(*h, "right");
    h->runMs(600);
    EXPECT_EQ(garage->chosenIndex(), 2);
    EXPECT_EQ(focused(*h), "arrowPrevious");
    key(*h, "left");
    key(*h, "left");  // while the row still moves: as for a tap, nothing
    h->runMs(600);
    EXPECT_EQ(garage->chosenIndex(), 3);
}

} // namespace
} // namespace tarvik::test
