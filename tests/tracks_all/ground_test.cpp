// The tables of races 2 to 10 and the ground made from their surface profiles: every
// table loads, the shape libraries have the materials of the game's shape table and
// polygons a physics world accepts, the segments meet without a step, and the terrain
// leaves the room the hazards of each race need.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tracks/grounddata.h"
#include "track_rig.h"

namespace tarvik::test {
namespace {

TrackTable tableOf(int race) {
    TrackTable t;
    std::string error;
    EXPECT_TRUE(loadTrackTable(trackTablePath(dataFolder(), race), t, error)) << error;
    return t;
}

// Twice the signed area in screen coordinates (y down): positive means clockwise on screen.
double clockwiseArea2(const std::vector<engine::Point>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return a;
}

bool convex(const std::vector<engine::Point>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        const auto& c = p[(i + 2) % p.size()];
        if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) < -1e-6) return false;
    }
    return true;
}

struct Material {
    int race;
    double density, friction, bounce;
};
// The materials of grounddata2 to grounddata10.
const Material kMaterials[] = {{2, 0.9, 0.7, 0}, {3, 0.9, 1, 0},   {4, 5, 0, 0},     {5, 0.9, 0.7, 0}, {6, 0.9, 0.7, 0},
                               {7, 0.5, 0.4, 0}, {8, 0.9, 0.9, 0}, {9, 0.9, 0.9, 0}, {10, 0.9, 0.9, 0}};

TEST(TrackTables, EveryTableLoadsAndNamesItsRace) {
    for (int race = 2; race <= 10; ++race) {
        TrackTable t = tableOf(race);
        EXPECT_EQ(t.race, race);
        EXPECT_TRUE(t.hasGround) << race;
        EXPECT_FALSE(t.bgHeightLayer.empty()) << race;
        EXPECT_FALSE(t.background.layers.empty()) << race;
        ASSERT_GE(t.ground.points.size(), 2u) << race;
        EXPECT_EQ(t.ground.points.front().x, 0) << race;
        EXPECT_EQ(t.ground.points.back().x, 6400) << race;
    }
}

TEST(GroundShapes, AreConvexClockwisePolygonsOfThreeToEightVerticesWithTheirMaterial) {
    for (const Material& m : kMaterials) {
        TrackTable t = tableOf(m.race);
        ShapeSet set = groundPhysicsData(t.ground);
        ASSERT_EQ(set.data.size(), m.race == 4 ? 5u : 4u) << m.race << ": the segments (and race 4's board)";
        for (int i = 1; i <= 4; ++i) {
            const auto& fixtures = set.get(std::to_string(i));
            const std::string what = "race " + std::to_string(m.race) + " shape " + std::to_string(i);
            if (m.race != 4) {
                EXPECT_GE(fixtures.size(), 12u) << what;
            }
            double left = 1e9, right = -1e9;
            for (const auto& f : fixtures) {
                ASSERT_GE(f.polygon.size(), 3u) << what;
                ASSERT_LE(f.polygon.size(), 8u) << what;
                EXPECT_GT(clockwiseArea2(f.polygon), 0) << what;
                EXPECT_TRUE(convex(f.polygon)) << what;
                EXPECT_DOUBLE_EQ(f.density, m.density) << what;
                EXPECT_DOUBLE_EQ(f.friction, m.friction) << what;
                EXPECT_DOUBLE_EQ(f.bounce, m.bounce) << what;
                EXPECT_FALSE(f.isSensor) << what;
                EXPECT_EQ(f.filter.categoryBits, 1) << what;
                EXPECT_EQ(f.filter.maskBits, 0xFFFF) << what;
                for (const auto& p : f.polygon) {
                    left = std::min(left, p.x);
                    right = std::max(right, p.x);
                    EXPECT_GE(p.y, -240.0) << what;
                    EXPECT_LE(p.y, 240.0) << what;
                }
            }
            EXPECT_NEAR(left, -800, 1) << what;
            EXPECT_NEAR(right, 800, 1) << what;
        }
    }
}

TEST(GroundShapes, SegmentsMeetWithoutAStepOrABend) {
    for (int race = 2; race <= 10; ++race) {
        TrackTable t = tableOf(race);
        for (int i = 1; i < 4; ++i) {
            auto a = t.ground.segmentLine(i);
            auto b = t.ground.segmentLine(i + 1);
            EXPECT_DOUBLE_EQ(a.back().y, b.front().y) << "race " << race << " seam " << i;
            EXPECT_NEAR(a[a.size() - 1].y - a[a.size() - 2].y, b[1].y - b[0].y, 2.0) << "race " << race << " seam " << i;
        }
    }
}

// The steepest climb (going right) and the steepest descent between two surface samples
// 48 units apart.
double steepestClimb(const surface::Profile& g, double x0, double x1) {
    double worst = 0;
    for (double x = x0; x + 48 <= x1; x += 8) worst = std::max(worst, (g.heightAt(x + 48) - g.heightAt(x)) / 48);
    return worst;
}
double steepestDescent(const surface::Profile& g, double x0, double x1) {
    double worst = 0;
    for (double x = x0; x + 48 <= x1; x += 8) worst = std::max(worst, (g.heightAt(x) - g.heightAt(x + 48)) / 48);
    return worst;
}
double steepest(const surface::Profile& g, double x0, double x1) { return std::max(steepestClimb(g, x0, x1), steepestDescent(g, x0, x1)); }

TEST(Terrain, StaysInViewAndNeverTooSteepToClimb) {
    // Slippery mud (race 7) needs gentler climbs than grit and asphalt; descents may be
    // steep, they make the jumps.
    for (int race = 2; race <= 10; ++race) {
        if (race == 4) continue;  // river bed, never driven on
        TrackTable t = tableOf(race);
        EXPECT_LE(steepestClimb(t.ground, 0, 6400), race == 7 ? 0.3 : 0.45) << "race " << race;
        EXPECT_LE(steepestDescent(t.ground, 0, 6400), 0.9) << "race " << race;
        for (double x = 0; x <= 6400; x += 8) {
            EXPECT_GE(t.ground.heightAt(x), 25) << "race " << race << " at " << x;
            EXPECT_LE(t.ground.heightAt(x), 300) << "race " << race << " at " << x;
        }
        // The vehicle is dropped at x 100 to 250 from about 280 above the bottom.
        EXPECT_LE(t.ground.heightAt(250), 230) << "race " << race;
    }
}

TEST(Terrain, Race9DipsIntoTheBottom80UnitsAtLeastFourTimes) {
    TrackTable t = tableOf(9);
    int dips = 0;
    bool in = false;
    for (double x = 0; x <= 6400; x += 4) {
        const bool low = t.ground.heightAt(x) < 70;  // a wheel on it lies inside the strip
        if (low && !in) ++dips;
        in = low;
    }
    EXPECT_GE(dips, 4);
    EXPECT_GT(t.ground.heightAt(0), 80);  // the start is out of reach
}

// Hazard places (x, height of the sensor's centre above the bottom, its half height).
struct Hazard {
    int race;
    double x, y, halfH;
};
const Hazard kHazards[] = {
    {5, 434, 98, 20.5},    {5, 1503, 114, 20.5},  {5, 1903, 188, 20.5},  {5, 2215, 232, 20.5},  {5, 2849, 68, 20.5},
    {5, 3561, 186, 20.5},  {5, 4723, 114, 20.5},  {5, 4913, 172, 20.5},  {5, 5437, 58, 20.5},   {5, 6143, 108, 20.5},
    {6, 520, 240, 103.5},  {6, 1515, 125, 103.5}, {6, 2360, 270, 103.5}, {6, 3955, 255, 103.5}, {6, 4750, 215, 103.5},
    {6, 5520, 205, 103.5}, {6, 5910, 210, 103.5}, {6, 2860, 165, 128.5}, {6, 5210, 245, 128.5},
};

TEST(Terrain, HazardsOfRaces5And6AreNotBuriedAndHaveLevelGroundToWaitOn) {
    for (const Hazard& h : kHazards) {
        TrackTable t = tableOf(h.race);
        const std::string what = "race " + std::to_string(h.race) + " hazard at " + std::to_string(h.x);
        const double ground = t.ground.heightAt(h.x);
        EXPECT_LT(ground, h.y + h.halfH - 10) << what;  // a wheel can reach it, it is not under the ground
        EXPECT_GT(ground, h.y - h.halfH - 60) << what;  // and it is not out of sight far above the track
        EXPECT_LE(steepest(t.ground, h.x - 160, h.x), 0.3) << what;  // a place to stop before it
    }
}

TEST(Terrain, Race7BubblesRiseOutOfLowPools) {
    TrackTable t = tableOf(7);
    for (double x : {1400.0, 2520.0, 4180.0, 4580.0, 5080.0, 5645.0}) {
        // A risen bubble's centre stands 100/hQ above the bottom (75 to 120 on the
        // profiles), 115 high: a wheel of radius 20 on the pool's floor meets it.
        EXPECT_LT(t.ground.heightAt(x), 75 + 57 - 20) << x;
        EXPECT_LE(steepest(t.ground, x - 100, x + 100), 0.2) << x;
    }
}

TEST(Terrain, Race8IsLevelUnderTheCrateStacks) {
    TrackTable t = tableOf(8);
    for (double x = 400; x <= 860; x += 20) EXPECT_NEAR(t.ground.heightAt(x), 146, 3) << x;
}

TEST(GroundSegments, AreWeldedInPlaceAndCarryTheirShapes) {
    Harness game;
    for (int race = 2; race <= 10; ++race) {
        if (race == 4) continue;
        TrackRig rig(game, race);
        ASSERT_TRUE(rig.track) << rig.error;
        rig.build();
        const auto& segments = rig.table().segments();
        ASSERT_EQ(segments.size(), 4u) << race;
        for (const auto& seg : segments) {  // a segment, its anchor and their weld (hazards add bodies of their own)
            ASSERT_TRUE(seg.body && seg.anchorBody && seg.levelJoint) << race;
            EXPECT_FALSE(seg.levelJoint->isRemoved()) << race;
        }
        for (int i = 0; i < 60; ++i) rig.physics->step();
        const double H = rig.settings().profile.dHeight;
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(segments[i].image->path(), "media/play/race/" + std::to_string(race) + "/" + std::to_string(i + 1) + ".png");
            EXPECT_NEAR(segments[i].image->x, 1600 * i + 800, 0.5) << race;
            EXPECT_NEAR(segments[i].image->y, H - 240, 0.5) << race;
        }
    }
}

TEST(GroundSegments, Race4ShowsItsPicturesBehindEverythingWithoutBodies) {
    TrackRig rig(4);
    ASSERT_TRUE(rig.track) << rig.error;
    rig.build();
    const auto& segments = rig.table().segments();
    ASSERT_EQ(segments.size(), 4u);
    // The four anchors and the bridge's nine posts (no boards held), nothing on the pictures.
    EXPECT_EQ(rig.physics->bodyCount(), 13u);
    EXPECT_EQ(rig.physics->jointCount(), 0u);
    const double H = rig.settings().profile.dHeight;
    for (int i = 0; i < 4; ++i) {
        const auto& seg = segments[static_cast<size_t>(i)];
        EXPECT_FALSE(seg.body);
        EXPECT_TRUE(seg.anchorBody);
        EXPECT_NEAR(seg.image->x, 1600 * i + 800, 1e-9);
        EXPECT_NEAR(seg.image->y, H - 240, 1e-9);
        EXPECT_NEAR(seg.groundWeld->x, 1600 * i + 805, 1e-9);
        EXPECT_NEAR(seg.groundWeld->y, -45, 1e-9);
        EXPECT_DOUBLE_EQ(seg.groundWeld->alpha, 0);
    }
    // Behind every other object of the world group.
    for (size_t k = 0; k < 4; ++k) EXPECT_TRUE(rig.world->child(k)->name.rfind("segment", 0) == 0) << rig.world->child(k)->name;
}

} // namespace
} // namespace tarvik::test
