// The flashlight's batteries: the clock measures one battery's light (one minute, or ten with
// the special flashlight), every period of light that has begun costs one battery however it
// ends, the alerts say exactly what is left, and no way out leaves a stopped clock behind.
#include "search_fixture.h"

namespace tarvik::searchtest {
namespace {

using Texts = std::vector<std::string>;

// The strings stand in the order in which the alert reports them: title, message, then the
// buttons. The comparison is exact, so the space that ends the message counts. The button order
// also gives the numbers used below: choose(1) accepts the next battery, choose(2) declines it.
Texts nextBattery(const std::string& lng, int left) {
    if (lng == "rus") return {"Хммм...", "Заменить батарейки? Осталось еще " + std::to_string(left) + " штук ", "Да", "Нет"};
    return {"Hmmm...", "Replace the batteries? Remaining " + std::to_string(left) + " pieces ", "Ok", "Cancel"};
}

// This alert has one button with the same label in both languages, so choose(1) is the only choice
// it offers.
Texts noBattery(const std::string& lng) {
    if (lng == "rus") return {"Ой...", "Батареек нет", "Ok"};
    return {"Oh...", "No battery", "Ok"};
}

// Runs each of its tests once per language. SetUp sets the language before a test enters a search,
// so the alerts built there can be compared with the texts of that language.
class Light : public SearchTest, public ::testing::WithParamInterface<const char*> {
protected:
    std::string lng() const { return GetParam(); }
    void SetUp() override { st().store.setLang(lng()); }
};

// Follows both batteries through one visit: the first runs out and raises the question, the second
// runs out and leads straight to the bar. The default quest of -1 keeps quest objects and the
// basement's free battery out of the count.
TEST_P(Light, TwoBatteriesGiveTwoMinutesAndTheLastOneEndsTheSearch) {
    for (const char* where : {"quest2", "quest3"}) {
        SCOPED_TRACE(where);
        carry({.batteries = 2});
        enter(where);
        EXPECT_EQ(search()->allowanceMinutes(), 1);
        EXPECT_DOUBLE_EQ(search()->lightScale(), 0.8);
        EXPECT_TRUE(clock().isRunning());
        EXPECT_EQ(clock().label()->text(), "01 00");

        // runSeconds adds 20 ms to each call, so the clock has run 59.52 s here and 61.04 s after
        // the next call. The alert must come between the two.
        runSeconds(59.5);
        EXPECT_FALSE(alerts().isShowing()) << "a battery lasts a minute and a second of 00 00";
        runSeconds(1.5);
        ASSERT_TRUE(alerts().isShowing());
        // The spent battery is already gone from the inventory when the question appears: 2 - 1 =
        // 1, the same number that the text names.
        EXPECT_EQ(alerts().texts(), nextBattery(lng(), 1));
        EXPECT_EQ(count(idOf(Item::Battery)), 1);
        EXPECT_FALSE(clock().isRunning());

        alerts().choose(1);
        EXPECT_TRUE(clock().isRunning()) << "the next battery goes in";
        EXPECT_EQ(clock().label()->text(), "01 00");
        runSeconds(61);
        EXPECT_FALSE(alerts().isShowing()) << "no battery left to ask about";
        EXPECT_EQ(count(idOf(Item::Battery)), 0);
        EXPECT_EQ(scene(), "bar");
    }
}

TEST_P(Light, TheSpecialFlashlightAloneGivesTenMinutesAndIsNeverUsedUp) {
    carry({.batteries = 0, .flashlight = true});
    enter("quest2");
    EXPECT_EQ(search()->allowanceMinutes(), 10);
    EXPECT_DOUBLE_EQ(search()->lightScale(), 1.2);
    EXPECT_DOUBLE_EQ(search()->searchLayer()->maskScaleX, 1.2);
    EXPECT_DOUBLE_EQ(search()->searchLayer()->maskScaleY, 1.2);
    EXPECT_EQ(clock().label()->text(), "10 00");
    // Ten minutes and the closing second of 00 00 make 601 s. This call reaches 599.02 s and the
    // next one 601.04 s, so the search must end between them.
    runSeconds(599);
    EXPECT_EQ(scene(), "quest2");
    runSeconds(2);
    EXPECT_FALSE(alerts().isShowing());
    EXPECT_EQ(scene(), "bar");
    EXPECT_EQ(count(idOf(Item::SpecialFlashlight)), 1);
}

// Batteries are spent even though the special flashlight alone would give light. Two periods run
// out, 3 to 2 to 1, and the refusal then costs nothing more.
TEST_P(Light, TheSpecialFlashlightWithBatteriesUsesOneBatteryPerTenMinutes) {
    carry({.batteries = 3, .flashlight = true});
    enter("quest3");
    runSeconds(601);
    ASSERT_TRUE(alerts().isShowing());
    EXPECT_EQ(alerts().texts(), nextBattery(lng(), 2));
    alerts().choose(1);
    EXPECT_EQ(clock().label()->text(), "10 00");
    runSeconds(601);
    ASSERT_TRUE(alerts().isShowing());
    EXPECT_EQ(alerts().texts(), nextBattery(lng(), 1));
    alerts().choose(2);
    // The choice only asks for the change of scene. The frames run after this check carry it out.
    EXPECT_EQ(scene(), "quest3") << "the way to the bar waits a frame";
    h.runFrames(2);
    EXPECT_EQ(scene(), "bar");
    EXPECT_EQ(count(idOf(Item::Battery)), 1) << "declining the next battery keeps it";
    EXPECT_FALSE(clock().isRunning());
}

TEST_P(Light, WithNoLightThereIsOnlyTheNoBatteryAlert) {
    for (const char* where : {"quest2", "quest3"}) {
        SCOPED_TRACE(where);
        carry({.batteries = 0});
        enter(where, false);
        ASSERT_TRUE(alerts().isShowing());
        EXPECT_EQ(alerts().texts(), noBattery(lng()));
        EXPECT_EQ(h.find("search_layer"), nullptr) << "nothing else is built";
        EXPECT_EQ(h.find("loader"), nullptr);
        // Far longer than the 520 ms in which a normal visit gets rid of its loading overlay and
        // starts its clock, so a delayed start would show here.
        h.runMs(2000);
        EXPECT_EQ(scene(), where) << "the alert is the only way out";
        ASSERT_TRUE(h.tapObject("alert_button_1"));
        h.runFrames(1);
        EXPECT_EQ(scene(), "bar");
        EXPECT_EQ(count(idOf(Item::Battery)), 0);
    }
}

// Each case pairs what is carried in with the batteries left after ten seconds of light. A begun
// period costs a whole battery, so 2 becomes 1 and 1 becomes 0. With none carried, the count stays
// at 0 and the special flashlight is kept.
TEST_P(Light, LeavingByTheBackButtonCostsTheBatteryOfThePeriodOnly) {
    struct Case {
        Carried carried;
        int batteriesAfter;
    } cases[] = {{{.batteries = 2}, 1}, {{.batteries = 0, .flashlight = true}, 0}, {{.batteries = 1, .flashlight = true}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.carried.batteries);
        carry(c.carried);
        enter("quest2");
        runSeconds(10);
        ASSERT_TRUE(h.tapObject("search_back"));
        EXPECT_EQ(scene(), "bar") << "the back button leaves at once";
        EXPECT_EQ(count(idOf(Item::Battery)), c.batteriesAfter);
        EXPECT_EQ(count(idOf(Item::SpecialFlashlight)), c.carried.flashlight ? 1 : 0);
        EXPECT_FALSE(clock().isRunning());
    }
}

// Covers both alerts, since each must lead out even when no button was chosen. Otherwise the
// player would stay in a search without light.
TEST_P(Light, AnAlertClosedWithoutAButtonTakesThePlayerToTheBar) {
    carry({.batteries = 2});
    enter("quest3");
    runSeconds(61);
    ASSERT_TRUE(alerts().isShowing());
    alerts().cancel();  // as the platform would, without a button
    h.runFrames(2);
    EXPECT_EQ(scene(), "bar");
    EXPECT_EQ(count(idOf(Item::Battery)), 1) << "the spent battery only";

    carry({.batteries = 0});
    enter("quest2", false);
    ASSERT_TRUE(alerts().isShowing());
    alerts().cancel();
    h.runFrames(2);
    EXPECT_EQ(scene(), "bar");
}

INSTANTIATE_TEST_SUITE_P(Languages, Light, ::testing::Values("eng", "rus"), [](const auto& info) { return std::string(info.param); });

TEST_F(SearchTest, ASearchLeftWhileItsAlertShowsTakesTheAlertAlongAndNothingFollows) {
    carry({.batteries = 2});
    enter("quest2");
    runSeconds(61);
    ASSERT_TRUE(alerts().isShowing());
    // The director is called directly, past the alert's own buttons, so the alert is still open
    // when its scene goes.
    ASSERT_TRUE(h.director().changeScene("search_test_start"));
    h.runFrames(3);
    EXPECT_FALSE(alerts().isShowing());
    EXPECT_EQ(scene(), "search_test_start") << "the closed alert's way out belongs to a scene that is gone";
    // The one battery was taken when the clock ran out. Closing the alert with the scene takes no
    // second one.
    EXPECT_EQ(count(idOf(Item::Battery)), 1);
}

// Leaves twice through the director, first before the clock has started and then while it runs. In
// both cases the clock must be still afterwards.
TEST_F(SearchTest, TheClockStopsWithTheSceneAndItsLateRunOutFindsNothing) {
    carry({.batteries = 2});
    enter("quest3", false);
    // Left during the loading: the timer that would start the clock finds no scene.
    ASSERT_TRUE(h.director().changeScene("search_test_start"));
    h.runMs(1000);
    EXPECT_FALSE(clock().isRunning());
    EXPECT_EQ(h.find("loader"), nullptr) << "the loading overlay still goes";
    enter("quest3");
    ASSERT_TRUE(clock().isRunning());
    ASSERT_TRUE(h.director().changeScene("search_test_start"));
    h.runFrames(1);
    EXPECT_FALSE(clock().isRunning());
    // Twice the length of one battery's light, so a clock that had outlived its scene would have
    // run out by now.
    runSeconds(120);
    EXPECT_FALSE(alerts().isShowing());
    // Neither visit took a battery. The charge comes with the run-out, the back button or the
    // found object, and a direct change of scene is none of these.
    EXPECT_EQ(count(idOf(Item::Battery)), 2);
}

} // namespace
} // namespace tarvik::searchtest
