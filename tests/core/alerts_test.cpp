/*
 * Checks modal alerts through the engine's alert object, with touches and keys sent by a harness
 * that starts in test_a. An alert reports a choice to one callback and a close without a choice to
 * another, and the tests keep these two outcomes apart. The scene log is shared by the whole
 * process and starting a scene writes to it, so it is cleared before it is read.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/harness.h"
#include "test_scenes.h"

using tarvik::test::Harness;
using tarvik::test::HarnessOptions;
using tarvik::test::sceneLog;

namespace {
HarnessOptions inA() {
    HarnessOptions o;
    o.scene = "test_a";
    return o;
}
} // namespace

TEST(Alerts, AModalAlertTakesEveryTouchUntilAButtonIsChosen) {
    Harness h(inA());
    int chosen = 0;
    h.engine().alerts().show("Tarvik", "Connect to Internet.", {"OK"}, [&](int i) { chosen = i; });
    EXPECT_EQ(h.engine().alerts().texts(), (std::vector<std::string>{"Tarvik", "Connect to Internet.", "OK"}));
    sceneLog().clear();
    h.tap(20, 20);  // on the scene's own touch area, under the alert
    EXPECT_TRUE(sceneLog().empty());
    EXPECT_TRUE(h.engine().alerts().isShowing());
    ASSERT_TRUE(h.tapObject("alert_button_1"));
    // Buttons count from 1, which leaves 0 free to mean that none was chosen.
    EXPECT_EQ(chosen, 1);
    EXPECT_FALSE(h.engine().alerts().isShowing());
    h.tap(20, 20);  // the scene answers again
    // The same point now leads to test_b, so the empty log above came from the alert blocking the
    // touch, not from a tap that missed.
    EXPECT_EQ(h.director().currentName(), "test_b");
}

TEST(Alerts, KeysMoveTheFocusAndChooseOrGoBack) {
    // Keys pressed in turn, and the button they choose (0: the alert still shows).
    struct Case {
        std::vector<std::string> keys;
        int want;
    } cases[] = {
        {{"a", "return"}, 1},            // the focus starts on the first button; other keys do nothing
        {{"back"}, 3},                   // back is the last button
        {{"pad_b"}, 3},
        {{"right", "space"}, 2},
        {{"down", "down", "return"}, 3},
        {{"left", "pad_a"}, 3},          // wraps to the last
        {{"right", "right", "right", "return"}, 1},
        {{"pad_right", "keypad enter"}, 2},
    };
    for (const auto& c : cases) {
        // A new harness for each case puts the focus back on the first button; three times right
        // then goes 2, 3 and round to 1.
        Harness h(inA());
        int chosen = 0;
        h.engine().alerts().show("Title", "Message", {"Yes", "No", "Later"}, [&](int i) { chosen = i; });
        for (const auto& k : c.keys) {
            h.key(k, true);
            h.key(k, false);
        }
        EXPECT_EQ(chosen, c.want) << ::testing::PrintToString(c.keys);
        EXPECT_FALSE(h.engine().alerts().isShowing());
    }
}

TEST(Alerts, AnAlertClosedWithoutAButtonTellsOnlyItsDismissal) {
    Harness h(inA());
    auto& alerts = h.engine().alerts();
    int chosen = 0, dismissed = 0;
    auto show = [&] { alerts.show("T", "M", {"Ok", "Cancel"}, [&](int i) { chosen = i; }, [&] { ++dismissed; }); };

    show();
    alerts.cancel();
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(chosen, 0);
    alerts.cancel();  // nothing shows any more
    EXPECT_EQ(dismissed, 1);

    show();
    // The old alert's dismissal runs here and takes the count from 1 to 2. The new alert has no
    // callbacks, so cancelling it leaves the count at 2, the value the last check relies on.
    alerts.show("Next", "Another alert takes its place", {"Ok"});
    EXPECT_EQ(dismissed, 2) << "a replaced alert was closed without a button";
    alerts.cancel();

    show();
    ASSERT_TRUE(h.tapObject("alert_button_2"));
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(dismissed, 2) << "a chosen button is not a dismissal";
}

TEST(Alerts, TheFocusFrameSitsOnTheButtonInFocusOnceKeysAreUsed) {
    Harness h(inA());
    h.engine().alerts().show("Title", "Message", {"Yes", "No"});
    h.runFrames(1);
    auto frame = h.app().context().focus.frame();
    // The frame may still be null before the first key, so a null pointer passes here as well as a
    // hidden frame.
    EXPECT_FALSE(frame && frame->isVisible) << "no frame before a key";
    h.key("right");
    h.runFrames(1);
    frame = h.app().context().focus.frame();
    ASSERT_TRUE(frame && frame->isVisible);
    auto no = h.find("alert_button_2")->contentBounds();
    auto f = frame->contentBounds();
    EXPECT_LT(f.xMin, no.xMin);
    EXPECT_GT(f.xMax, no.xMax);
    EXPECT_LT(f.yMin, no.yMin);
    EXPECT_GT(f.yMax, no.yMax);
    EXPECT_LT(f.width(), no.width() + 40) << "it frames that button alone";
}
