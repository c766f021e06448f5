// The focus ring on a screen of its own: which controls the keys reach and in what order,
// what a keyed press runs, when the frame shows, modal layers, and a fresh ring per scene.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/button.h"
#include "core/director.h"
#include "core/focus_ring.h"
#include "core/scene.h"
#include "engine/engine.h"
#include "support/harness.h"

namespace tarvik {
namespace {

/// What the buttons of the test screen have done, by name.
std::map<std::string, int>& clicks() {
    // One map for the whole process, so counts would carry over between tests if the fixture did
    // not clear it.
    static std::map<std::string, int> c;
    return c;
}

// Buttons a to f across the screen; b is disabled, c hidden, d off the screen, e plain
// (no pressed look, so it shrinks while held), f at the very corner.
class FocusScreen : public Scene {
public:
    using Scene::Scene;
    // Builds each button with one lambda that inserts it into the root and registers it with the
    // ring. The ring walks controls in the order they were added, not by position, so the order of
    // the make() calls is what the tests rely on.
    engine::GroupPtr create() override {
        auto root = app.engine.display().newGroup(nullptr);
        auto make = [&](const std::string& name, double x, double y, bool over, bool disabled) {
            ButtonOptions o;
            o.defaultImage = "media/menu/total/button.png";
            if (over) o.over = "media/menu/total/button_over.png";
            if (disabled) o.disabled = "media/menu/total/button_disabled.png";
            // Only an ended release counts as a click; a slide-off or a cancel also calls
            // onRelease, but with another phase. The name is captured by copy because the handler
            // outlives this call.
            o.onRelease = [name](const engine::TouchEvent& e) {
                if (e.phase == engine::TouchPhase::Ended) ++clicks()[name];
            };
            auto b = newButton(app.engine, o);
            b->name = name;
            b->x = x;
            b->y = y;
            root->insert(b);
            app.focus.add(b);
            return b;
        };
        make("a", 100, 100, true, false);
        // Disabling takes effect only because the last argument gave the button a disabled image.
        make("b", 300, 100, true, true)->setDisabled(true);
        make("c", 500, 100, true, false)->isVisible = false;
        // x 2000 lies beyond the right edge, so the ring has to skip a control that is visible and
        // enabled but cannot be seen.
        make("d", 2000, 100, true, false);
        make("e", 300, 300, false, false);
        make("f", 5, 5, true, false);
        app.focus.setBack([] { ++clicks()["back"]; });
        return root;
    }
};
// Runs during static initialisation, before any test, so the harness can start the scene by this
// name.
const SceneRegistration reg("focus_test", [](AppContext& a) { return std::make_unique<FocusScreen>(a); });

class FocusRingTest : public ::testing::Test {
protected:
    // The harness is built first and the map cleared after it, so each test begins with no clicks
    // whatever ran before.
    FocusRingTest() : h(test::HarnessOptions{.scene = "focus_test"}) { clicks().clear(); }
    FocusRing& ring() { return h.ctx().focus; }
    // Gives the name of the focused control, or an empty string when no control can hold the
    // focus.
    std::string focused() {
        auto f = ring().focused();
        return f ? f->name : "";
    }
    // A full key stroke followed by one frame, so that the checks see the screen after it has
    // updated.
    void press(const std::string& key) {
        h.key(key, true);
        h.key(key, false);
        h.runFrames(1);
    }
    test::Harness h;
};

TEST_F(FocusRingTest, TheKeysWalkTheReachableControlsInOrderAndWrap) {
    // Key pressed, then the control that holds the focus. The first key only shows it.
    const std::vector<std::pair<std::string, std::string>> walk = {{"down", "a"},   {"down", "e"},    {"right", "f"},    {"tab", "a"},
                                                                   {"up", "f"},     {"left", "e"},    {"pad_down", "f"}, {"pad_right", "a"},
                                                                   {"pad_up", "f"}, {"pad_left", "e"}};
    // With b, c and d skipped the ring is a, e, f. After the first key shows a, the steps go e, f,
    // then round to a, and back from a to f and e. Keys from the pad and the keyboard move the
    // same focus, so they can be mixed.
    for (const auto& [key, want] : walk) {
        press(key);
        EXPECT_EQ(focused(), want) << "after " << key;
    }
    EXPECT_TRUE(clicks().empty()) << "walking presses nothing";
}

TEST_F(FocusRingTest, EnterPressesThroughTheButtonsOwnHandlerAndBackRunsTheBackAction) {
    press("return");
    EXPECT_TRUE(clicks().empty()) << "a blind Enter only shows the focus";
    EXPECT_TRUE(ring().frameShown());
    press("return");
    EXPECT_EQ(clicks()["a"], 1);
    press("space");
    press("pad_a");
    // Space and pad_a each add one click to the one from return, 1 + 1 + 1.
    EXPECT_EQ(clicks()["a"], 3);
    auto a = std::dynamic_pointer_cast<Button>(h.find("a"));
    EXPECT_TRUE(a->defaultImage->isVisible) << "the normal look is back after a keyed press";
    EXPECT_FALSE(a->isFocus);
    press("down");
    press("return");
    EXPECT_EQ(clicks()["e"], 1);
    auto e = std::dynamic_pointer_cast<Button>(h.find("e"));
    // e has no over image, so a keyed press shrinks it; full scale again shows that the release
    // reached it as well.
    EXPECT_DOUBLE_EQ(e->defaultImage->xScale, 1);
    press("back");
    press("pad_b");
    EXPECT_EQ(clicks()["back"], 2);
    // Keyed presses go through the touch system under a finger id of their own. If that id still
    // held a button, later keyed presses could go to the wrong one.
    EXPECT_EQ(h.engine().touch.focus(FocusRing::kKeyFinger), nullptr) << "no touch capture is left behind";
}

TEST_F(FocusRingTest, ATouchHidesTheFrameAndTheNextKeyShowsItWhereItWas) {
    press("down");
    press("down");
    ASSERT_EQ(focused(), "e");
    EXPECT_TRUE(ring().frameShown());
    // Hides the frame but must not move the focus, which is still on e when the next key comes.
    h.tap(700, 400);  // nothing there
    EXPECT_FALSE(ring().frameShown());
    press("down");
    EXPECT_EQ(focused(), "e") << "the first key after a touch only shows the focus";
    EXPECT_TRUE(ring().frameShown());
    press("return");
    EXPECT_EQ(clicks()["e"], 1);
}

TEST_F(FocusRingTest, TheFrameSurroundsItsControlAndStaysOnTheScreen) {
    press("down");
    auto a = h.find("a")->contentBounds();
    auto f = ring().frame()->contentBounds();
    EXPECT_LT(f.xMin, a.xMin);
    EXPECT_GT(f.xMax, a.xMax);
    EXPECT_LT(f.yMin, a.yMin);
    EXPECT_GT(f.yMax, a.yMax);
    // Up from a wraps to the last control. Its frame would reach past the corner at 0, 0, so it
    // has to be held inside the screen; 1e-9 allows for rounding.
    press("up");  // f, whose button pokes out of the top-left corner
    ASSERT_EQ(focused(), "f");
    f = ring().frame()->contentBounds();
    EXPECT_GE(f.xMin, -1e-9);
    EXPECT_GE(f.yMin, -1e-9);
    EXPECT_LE(f.xMax, h.settings().profile.dWidth + 1e-9);
    EXPECT_LE(f.yMax, h.settings().profile.dHeight + 1e-9);
}

TEST_F(FocusRingTest, ALayerTakesTheKeysUntilItCloses) {
    press("down");
    press("down");
    ASSERT_EQ(focused(), "e");
    std::vector<std::string> heard;
    {
        // The layer lasts as long as this object. Its destructor at the closing brace gives the
        // keys back to the screen, with its controls, focus and back action as they were.
        FocusLayer layer(ring());
        // Makes f both a control of the layer and its back button, so it can take the focus and is
        // also clicked by the back key.
        ring().addBack(h.find("f"));
        // The handler hears a key before the ring acts on it. Returning true for i keeps that key
        // from the ring, while down and back return false and still do their usual work. Recording
        // k.down alone gives one entry for each stroke.
        ring().setKeys([&](const engine::KeyEvent& k) {
            if (k.down) heard.push_back(k.keyName);
            return k.keyName == "i";
        });
        press("down");
        EXPECT_EQ(focused(), "f") << "only the layer's controls are reached";
        press("down");
        // With a single control in the layer the next one is f itself.
        EXPECT_EQ(focused(), "f");
        press("i");
        press("back");
        EXPECT_EQ(clicks()["f"], 1) << "the layer's back button";
        EXPECT_EQ(clicks()["back"], 0) << "the screen's back action waits";
    }
    EXPECT_EQ(heard, (std::vector<std::string>{"down", "down", "i", "back"}));
    press("down");
    EXPECT_EQ(focused(), "f") << "the screen's focus is where it was: e, then one on";
    press("back");
    EXPECT_EQ(clicks()["back"], 1);
}

TEST_F(FocusRingTest, ControlsThatGoOutOfReachPassTheFocusOn) {
    press("down");
    ASSERT_EQ(focused(), "a");
    h.find("a")->isVisible = false;
    // No key or frame comes in between, so asking for the focus is enough to pass it on from a
    // control that has gone, here from a to e, then to f, then to none.
    EXPECT_EQ(focused(), "e");
    h.find("e")->removeSelf();
    EXPECT_EQ(focused(), "f");
    h.find("f")->x = -500;
    EXPECT_EQ(focused(), "");
    press("return");
    EXPECT_TRUE(clicks().empty());
}

TEST_F(FocusRingTest, EveryScreenStartsWithARingOfItsOwn) {
    ASSERT_FALSE(ring().empty());
    h.director().changeScene("test_a");  // a screen that registers nothing
    h.runFrames(1);
    EXPECT_TRUE(ring().empty());
    press("down");
    // The back action set by the earlier screen must be gone too, or this key would count a click.
    press("back");
    EXPECT_TRUE(clicks().empty());
    EXPECT_FALSE(ring().frameShown());
    h.director().changeScene("focus_test");
    h.runFrames(1);
    // Keys are still in use: the new screen shows its focus at once, on its first control.
    EXPECT_EQ(focused(), "a");
    EXPECT_TRUE(ring().frameShown());
    press("down");
    EXPECT_EQ(focused(), "e");
}

TEST(FocusKeys, NamesOfEveryDevice) {
    const std::map<std::string, FocusKey> kinds = {
        {"up", FocusKey::Previous},    {"left", FocusKey::Previous}, {"pad_up", FocusKey::Previous},    {"pad_left", FocusKey::Previous},
        {"down", FocusKey::Next},      {"right", FocusKey::Next},    {"tab", FocusKey::Next},           {"pad_down", FocusKey::Next},
        {"pad_right", FocusKey::Next}, {"return", FocusKey::Press},  {"keypad enter", FocusKey::Press}, {"space", FocusKey::Press},
        {"pad_a", FocusKey::Press},    {"back", FocusKey::Back},     {"pad_b", FocusKey::Back},         {"a", FocusKey::None},
        {"pad_x", FocusKey::None},     {"1", FocusKey::None}};
    // The letter a and pad_a differ: only the pad button presses, so typing a letter sets off
    // nothing.
    for (const auto& [name, kind] : kinds) EXPECT_EQ(focusKeyOf(name), kind) << name;
    const std::map<std::string, int> digits = {{"1", 1},        {"9", 9}, {"keypad 5", 5}, {"0", 0},
                                               {"keypad 0", 0}, {"a", 0}, {"10", 0},       {"", 0}};
    // 0 means that the key is no digit, so the keys 0 and keypad 0 give the same answer as a
    // letter. A name must be one digit, with or without the keypad prefix, which is why 10 gives 0
    // and not 1.
    for (const auto& [name, n] : digits) EXPECT_EQ(digitKeyOf(name), n) << name;
}

} // namespace
} // namespace tarvik
