// Race 9's electrified ground: dead for 1801 calls and live for 301, the label counting
// both phases in both languages, the flash where a part is struck and the loss 300 ms
// later, once, whatever the part does meanwhile.
#include <gtest/gtest.h>

#include "hazard_rig.h"
#include "tracks/hazards/short_circuit.h"

namespace tarvik::test {
namespace {

TEST(ShortCircuit, DeadFor1801CallsLiveFor301AndTheLabelCounts) {
    HazardRig r(9);
    auto& sc = r.hazard<ShortCircuit>();
    EXPECT_EQ(sc.label()->text(), "To short circuit remains: 30");
    EXPECT_FALSE(sc.stripBody()->isEnabled());
    r.frames(1);
    EXPECT_EQ(sc.label()->text(), "To short circuit remains: 29");
    r.frames(1799);
    EXPECT_EQ(sc.label()->text(), "To short circuit remains: 0");
    EXPECT_FALSE(sc.live());
    r.frames(1);  // call 1801
    EXPECT_TRUE(sc.live());
    EXPECT_TRUE(sc.stripBody()->isEnabled());
    EXPECT_EQ(sc.label()->text(), "Until the end of the short circuit remains: 5");
    r.frames(300);  // call 2101
    EXPECT_TRUE(sc.live());
    EXPECT_EQ(sc.label()->text(), "Until the end of the short circuit remains: 0");
    r.frames(1);
    EXPECT_FALSE(sc.live());
    EXPECT_FALSE(sc.stripBody()->isEnabled());
    EXPECT_EQ(sc.label()->text(), "To short circuit remains: 30");
}

TEST(ShortCircuit, TheLabelSpeaksRussian) {
    HazardRig r(9, {}, "rus");
    auto& sc = r.hazard<ShortCircuit>();
    r.frames(1);
    EXPECT_EQ(sc.label()->text(), "До замыкания осталось:29");
    r.frames(1800);
    EXPECT_EQ(sc.label()->text(), "До конца замыкания осталось:5");
}

TEST(ShortCircuit, TheDeadStripIsHarmless) {
    HazardRig r(9);
    r.wheelAt(1000, r.H() - 30);
    r.frames(600);
    EXPECT_EQ(r.gameOvers, 0);
    EXPECT_FALSE(r.hazard<ShortCircuit>().flash()->isVisible);
}

TEST(ShortCircuit, APartInTheStripWhenItGoesLiveIsStruckAndTheRaceLost300MsLater) {
    HazardRig r(9);
    auto& sc = r.hazard<ShortCircuit>();
    r.wheelAt(1000, r.H() - 30);
    r.frames(1801);
    r.frames(1);  // the contact is reported after the step that finds it
    ASSERT_EQ(sc.strikes(), 1);
    EXPECT_TRUE(sc.flash()->isVisible);
    const engine::Point part = r.wheelBody->position();
    EXPECT_NEAR(sc.flash()->x, part.x, 1);
    EXPECT_NEAR(sc.flash()->y, part.y - 30, 1);
    // Leaving at once hides the flash but does not save the race.
    r.away();
    r.frames(2);
    EXPECT_FALSE(sc.flash()->isVisible);
    EXPECT_EQ(r.gameOvers, 0);
    r.runMs(300);
    EXPECT_EQ(r.gameOvers, 1);
    EXPECT_EQ(sc.lossCause(), "short");
}

TEST(ShortCircuit, SeveralStrikesLoseOnce) {
    HazardRig r(9);
    auto& sc = r.hazard<ShortCircuit>();
    r.frames(1801);
    for (int i = 0; i < 3; ++i) {
        r.wheelAt(2000 + 300 * i, r.H() - 20);
        r.frames(2);
        r.away();
        r.frames(2);
    }
    EXPECT_EQ(sc.strikes(), 3);
    r.runMs(400);
    EXPECT_EQ(r.gameOvers, 1);
}

TEST(ShortCircuit, TheCountsStandStillWithoutTheTracksCalls) {
    HazardRig r(9);
    r.frames(100);
    for (int i = 0; i < 3000; ++i) r.physics->step();
    EXPECT_EQ(r.hazard<ShortCircuit>().counter(), 100);
    EXPECT_FALSE(r.hazard<ShortCircuit>().live());
}

} // namespace
} // namespace tarvik::test
