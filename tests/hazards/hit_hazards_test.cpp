// The counted dangers of races 5, 6 and 7: the hits a run starts with, the least time
// between hits, the flash, the blinking and rising that decide when a danger can hurt,
// fire, filters used up by hits, and the label in both languages.
#include <gtest/gtest.h>

#include "hazard_rig.h"
#include "tracks/hazards/hit_hazards.h"

namespace tarvik::test {
namespace {

using Effect = HitHazard::Effect;

// Both indices go through at(), so a wrong one throws. The reference is to the hazard's own
// sensor, so a test that keeps it across frames sees the current picture and body.
const HazardSensor& sensor(HazardRig& r, size_t danger, size_t k) { return r.hazard<HitHazard>().dangers().at(danger).list.sensors.at(k); }
/// Puts the wheel on the centre of a danger's picture.
void touch(HazardRig& r, const HazardSensor& s) { r.wheelAt(s.sprite->x, s.sprite->y); }

struct StartCase {
    int race;
    std::vector<std::pair<int, int>> items;
    int hits;
};

// Race 6 starts from 3 hits and race 7 from 1. The mask adds one and the filters held with it one
// apiece, while mask and special filter together give 10. So race 7 with a mask and 3 filters has
// 1 + 1 + 3 = 5, and race 6 with a mask, 2 filters and the special one has 10, not 7.
TEST(HitHazards, StartWithTheHitsTheirGearGives) {
    const StartCase cases[] = {
        {5, {}, 3},
        {5, {{5, 1}, {6, 4}, {10, 1}}, 3},  // race 5 counts no gear
        {6, {}, 3},
        {6, {{6, 2}}, 3},                   // filters without a mask do nothing
        {6, {{5, 1}}, 4},
        {6, {{5, 1}, {6, 2}}, 6},
        {6, {{5, 1}, {6, 2}, {10, 1}}, 10},
        {6, {{10, 1}}, 3},                  // the special filter needs the mask
        {7, {}, 1},
        {7, {{5, 1}}, 2},
        {7, {{5, 1}, {6, 3}}, 5},
        {7, {{5, 1}, {10, 1}}, 10},
    };
    for (const auto& c : cases) {
        HazardRig r(c.race, c.items);
        EXPECT_EQ(r.hazard<HitHazard>().hits(), c.hits) << "race " << c.race << ", case of " << c.items.size() << " items";
        EXPECT_EQ(r.hazard<HitHazard>().label()->text(), "Hits before failure: " + std::to_string(c.hits));
    }
}

// The language goes in through the constructor because the rig must set it before the track is
// built. The second check shows that a hit rewrites the label in the same language.
TEST(HitHazards, TheLabelSpeaksRussian) {
    HazardRig r(6, {}, "rus");
    EXPECT_EQ(r.hazard<HitHazard>().label()->text(), "Попаданий до разрушения:3");
    touch(r, sensor(r, 0, 0));
    // A frame calls the track before its physics step, so the first frame's step makes the contact
    // and the second frame gives the track a call after it.
    r.frames(2);
    EXPECT_EQ(r.hazard<HitHazard>().label()->text(), "Попаданий до разрушения:2");
}

TEST(HitHazards, Race5CountsOneHitIn2000MsAndFlashesWhereItHit) {
    HazardRig r(5);
    auto& hz = r.hazard<HitHazard>();
    const auto& s = sensor(r, 0, 0);
    ASSERT_FALSE(hz.flash()->isVisible);
    touch(r, s);
    r.frames(2);
    EXPECT_EQ(hz.hits(), 2);
    EXPECT_TRUE(hz.flash()->isVisible);
    EXPECT_DOUBLE_EQ(hz.flash()->x, s.sprite->x - 30);
    EXPECT_DOUBLE_EQ(hz.flash()->y, s.sprite->y - 45);
    r.away();
    r.frames(2);
    EXPECT_FALSE(hz.flash()->isVisible) << "a contact that ends hides the flash";
    // Back within 2000 ms of the counted hit (also on another anomaly): not counted.
    touch(r, sensor(r, 0, 1));
    r.frames(2);
    EXPECT_EQ(hz.hits(), 2);
    r.away();
    r.runMs(2000);
    touch(r, sensor(r, 0, 0));
    r.frames(2);
    EXPECT_EQ(hz.hits(), 1);
    EXPECT_EQ(r.gameOvers, 0);
    r.away();
    r.runMs(2100);
    // Waits of 2000 and 2100 ms plus a few frames keep the run under 5000 ms; later the anomaly
    // would be hidden and the last touch would not count.
    ASSERT_TRUE(s.shown()) << "the test keeps to the first 5 s, while the anomalies show";
    touch(r, s);
    r.frames(2);
    EXPECT_EQ(hz.hits(), 0);
    EXPECT_EQ(r.gameOvers, 1);
    EXPECT_EQ(hz.lossCause(), "hits");
    EXPECT_EQ(hz.label()->text(), "Hits before failure: 1") << "the last hit ends the race, not the label";
}

TEST(HitHazards, BlinkingDangersAreHarmlessWhileHidden) {
    HazardRig r(5);
    auto& hz = r.hazard<HitHazard>();
    const auto& s = sensor(r, 0, 3);
    EXPECT_TRUE(s.shown() && s.body->isEnabled());
    r.runMs(5000);
    EXPECT_TRUE(s.shown()) << "switches only once more than 5000 ms have passed";
    r.frames(2);
    EXPECT_FALSE(s.shown());
    EXPECT_FALSE(s.body->isEnabled());
    touch(r, s);
    r.frames(10);
    EXPECT_EQ(hz.hits(), 3);
    r.away();
    r.runMs(5100);
    EXPECT_TRUE(s.shown() && s.body->isEnabled());
}

// Mask and two filters give 6 hits. Three smoke contacts take them to 3 while the filters go 2, 1,
// 0, 0: a hit still counts when no filter is left to use up. The waits of 2100 ms clear the least
// time between hits and still end before the smoke hides at 5000 ms.
TEST(HitHazards, Race6FireLosesAtOnceAndSmokeUsesFilters) {
    HazardRig r(6, {{5, 1}, {6, 2}});
    auto& hz = r.hazard<HitHazard>();
    ASSERT_EQ(hz.dangers().at(1).effect, Effect::Fire);
    EXPECT_EQ(hz.hits(), 6);
    touch(r, sensor(r, 0, 0));
    r.frames(2);
    EXPECT_EQ(hz.hits(), 5);
    EXPECT_EQ(r.settings().store.itemCount(Item::Filter), 1);
    r.away();
    r.runMs(2100);
    touch(r, sensor(r, 0, 1));
    r.frames(2);
    EXPECT_EQ(r.settings().store.itemCount(Item::Filter), 0);
    r.away();
    r.runMs(2100);
    touch(r, sensor(r, 0, 2));
    r.frames(2);
    EXPECT_EQ(hz.hits(), 3);
    EXPECT_EQ(r.settings().store.itemCount(Item::Filter), 0) << "no filter goes below none";
    EXPECT_EQ(r.gameOvers, 0);
    r.away();
    r.frames(2);
    // Only a few frames have passed since the last smoke hit, so the 2000 ms between hits does not
    // hold fire back.
    touch(r, sensor(r, 1, 0));
    r.frames(2);
    EXPECT_EQ(r.gameOvers, 1) << "fire loses with hits left";
    EXPECT_EQ(hz.lossCause(), "fire");
}

TEST(HitHazards, ASpecialFilterSavesTheFilters) {
    HazardRig r(6, {{5, 1}, {6, 2}, {10, 1}});
    touch(r, sensor(r, 0, 0));
    r.frames(2);
    EXPECT_EQ(r.hazard<HitHazard>().hits(), 9);
    EXPECT_EQ(r.settings().store.itemCount(Item::Filter), 2);
}

TEST(HitHazards, Race6FireHiddenDoesNotHurtAndBlinksOnItsOwnPeriod) {
    HazardRig r(6);
    r.runMs(5050);
    EXPECT_FALSE(sensor(r, 0, 0).shown()) << "smoke every 5000 ms";
    EXPECT_TRUE(sensor(r, 1, 0).shown()) << "fire every 7000 ms";
    // 5050 + 2000 ms passes the fire's 7000 ms, so it is now hidden and the wheel can rest on it
    // without losing.
    r.runMs(2000);
    ASSERT_FALSE(sensor(r, 1, 0).shown());
    touch(r, sensor(r, 1, 0));
    r.frames(10);
    EXPECT_EQ(r.gameOvers, 0);
}

TEST(HitHazards, Race7BubblesHurtOnlyAtTheTopAndEveryContactCounts) {
    HazardRig r(7, {{5, 1}, {6, 1}});
    auto& hz = r.hazard<HitHazard>();
    const auto& b = sensor(r, 0, 0);
    EXPECT_EQ(hz.hits(), 3);
    EXPECT_DOUBLE_EQ(b.sprite->y, r.H() + 100);
    EXPECT_FALSE(b.body->isEnabled()) << "a resting bubble cannot hurt";
    const double top = r.H() - 100 / r.settings().profile.hQ;
    // The wheel waits where the bubble will arrive, so the hit depends only on when the bubble's
    // body is enabled.
    r.wheelAt(b.sprite->x, top);
    r.runMs(5000 + 700);
    EXPECT_EQ(hz.hits(), 3) << "a rising bubble cannot hurt";
    EXPECT_LT(b.sprite->y, r.H());
    // At 5700 ms the bubble was still rising; by about 5850 ms it stands at the top and takes one
    // hit and the only filter.
    r.runMs(150);
    EXPECT_DOUBLE_EQ(b.sprite->y, top);
    EXPECT_TRUE(b.body->isEnabled());
    EXPECT_EQ(hz.hits(), 2) << "at the top it hurts";
    EXPECT_EQ(r.settings().store.itemCount(Item::Filter), 0);
    // No least time between hits: leaving and touching again at once costs another.
    r.away();
    r.frames(2);
    r.wheelAt(b.sprite->x, top);
    r.frames(2);
    EXPECT_EQ(hz.hits(), 1);
    r.away();
    r.runMs(800);  // played, faded, resting again
    EXPECT_DOUBLE_EQ(b.sprite->y, r.H() + 100);
    EXPECT_DOUBLE_EQ(b.sprite->alpha, 1);
    EXPECT_FALSE(b.body->isEnabled());
    EXPECT_EQ(r.gameOvers, 0);
}

TEST(HitHazards, DangersSayWhenTheyHurt) {
    HazardRig r(5);
    auto zones = r.hazard<HitHazard>().dangerZones();
    ASSERT_EQ(zones.size(), 10u);
    EXPECT_EQ(zones[0].hurtsInMs, 0);
    EXPECT_NEAR(zones[0].hurtsForMs, 5000, 20);
    r.runMs(5100);
    zones = r.hazard<HitHazard>().dangerZones();
    // The switch comes about one 17 ms frame after 5000 ms, so at 5100 ms the danger has been
    // hidden for about 83 ms: 5000 - 100 + 17 = 4917 ms until it hurts again.
    EXPECT_NEAR(zones[0].hurtsInMs, 5000 - 100 + 17, 20);
}

} // namespace
} // namespace tarvik::test
