#include <gtest/gtest.h>

#include "engine/engine.h"
#include "support/harness.h"
#include "test_scenes.h"

using tarvik::test::Harness;
using tarvik::test::HarnessOptions;
using tarvik::test::sceneLog;

namespace {
HarnessOptions inA() { HarnessOptions o; o.scene = "test_a"; return o; }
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
    EXPECT_EQ(chosen, 1);
    EXPECT_FALSE(h.engine().alerts().isShowing());
    h.tap(20, 20);  // the scene answers again
    EXPECT_EQ(h.director().currentName(), "test_b");
}

TEST(Alerts, KeysChooseTheFirstOrTheLastButton) {
    struct Case { std::string key; int want; } cases[] = {{"return", 1}, {"back", 2}};
    for (const auto& c : cases) {
        Harness h(inA());
        int chosen = 0;
        h.engine().alerts().show("Title", "Message", {"Yes", "No"}, [&](int i) { chosen = i; });
        h.key("left");  // other keys do nothing while it shows
        EXPECT_TRUE(h.engine().alerts().isShowing());
        h.key(c.key);
        EXPECT_EQ(chosen, c.want) << c.key;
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
    alerts.show("Next", "Another alert takes its place", {"Ok"});
    EXPECT_EQ(dismissed, 2) << "a replaced alert was closed without a button";
    alerts.cancel();

    show();
    ASSERT_TRUE(h.tapObject("alert_button_2"));
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(dismissed, 2) << "a chosen button is not a dismissal";
}
