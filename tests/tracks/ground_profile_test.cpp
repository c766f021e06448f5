// Race 1's table and the ground made from its surface profile: the collision polygons
// follow the drawn surface line, are convex and clockwise, and the segments meet.
#include <gtest/gtest.h>

#include <cmath>

#include "support/committed_data.h"
#include "shapes/shape_library.h"
#include "tracks/grounddata.h"
#include "tracks/track_table.h"

namespace tarvik {
namespace {

// EXPECT is used because an ASSERT can only return from a void function. When loading fails, the
// test is marked as failed but the caller still gets a table.
TrackTable race1() {
    TrackTable t;
    std::string error;
    EXPECT_TRUE(loadTrackTable(trackTablePath(test::committedDataDir(), 1), t, error)) << error;
    return t;
}

// Takes the cross product of each pair of neighbouring edges, wrapping round the end so that the
// closing corners count too. With y growing downwards, a clockwise turn is positive: (0,0), (1,0),
// (1,1) gives 1 * 1 - 0 * 0 = 1. The small tolerance lets points on a straight line pass in spite
// of rounding.
bool convex(const std::vector<engine::Point>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        const auto& c = p[(i + 2) % p.size()];
        double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (cross < -1e-6) return false;
    }
    return true;
}

TEST(Race1Table, NamesItsLayersAndItsGround) {
    TrackTable t = race1();
    EXPECT_EQ(t.race, 1);
    EXPECT_EQ(t.bgHeightLayer, "bg");
    ASSERT_EQ(t.background.layers.size(), 1u);
    EXPECT_EQ(t.background.layers[0].images[0].file, "bg.jpg");
    EXPECT_EQ(t.background.layers[0].move.kind, LayerMotion::Kind::Parallax);
    EXPECT_EQ(t.background.layers[0].move.k, 2);
    // The scale, the shift and the guard's limit below are kept as expression text; loading the
    // table does not work them out.
    EXPECT_EQ(t.front.scale, "S");
    EXPECT_EQ(t.front.shiftUp, "O");
    EXPECT_EQ(t.front.move.kind, LayerMotion::Kind::WorldLocked);
    ASSERT_EQ(t.front.layers.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t.front.layers[i].images[0].file, std::to_string(i + 1) + "tree.png");
    EXPECT_EQ(t.front.layers[4].images.size(), 4u);
    ASSERT_TRUE(t.front.layers[4].drift);
    EXPECT_EQ(*t.front.layers[4].drift, -40);  // sinks by R/40 while the car climbs
    ASSERT_TRUE(t.guard);
    EXPECT_EQ(t.guard->layer, "fg");
    EXPECT_EQ(t.guard->limit, "H + 30");
    EXPECT_FALSE(t.guard->strict);
    EXPECT_TRUE(t.hasGround);
    EXPECT_EQ(t.ground.points.front().x, 0);
    // 6400 is four segments of 1600, the width that the polygon tests below expect of each shape.
    EXPECT_EQ(t.ground.points.back().x, 6400);
}

// Shapes are named "1" to "4" and their coordinates are relative to the middle of a segment 1600
// wide and 480 high, hence x from -800 to 800 and y from -240 to 240.
TEST(GroundData, HasFourShapesOfADozenOrMoreConvexClockwisePolygons) {
    TrackTable t = race1();
    ShapeSet set = groundPhysicsData(t.ground);
    ASSERT_EQ(set.data.size(), 4u);
    for (int i = 1; i <= 4; ++i) {
        const auto& fixtures = set.get(std::to_string(i));
        EXPECT_GE(fixtures.size(), 12u) << "shape " << i;
        // The extremes start beyond any real coordinate, so the first point replaces both.
        double left = 1e9, right = -1e9;
        for (const auto& f : fixtures) {
            ASSERT_GE(f.polygon.size(), 3u);
            ASSERT_LE(f.polygon.size(), 8u);
            EXPECT_GT(clockwiseArea2(f.polygon), 0) << "shape " << i;
            EXPECT_TRUE(convex(f.polygon)) << "shape " << i;
            EXPECT_DOUBLE_EQ(f.density, 0.9);
            EXPECT_DOUBLE_EQ(f.friction, 0.7);
            EXPECT_DOUBLE_EQ(f.bounce, 0);
            EXPECT_FALSE(f.isSensor);
            EXPECT_EQ(f.filter.categoryBits, 1);
            EXPECT_EQ(f.filter.maskBits, 0xFFFF);
            for (const auto& p : f.polygon) {
                left = std::min(left, p.x);
                right = std::max(right, p.x);
                EXPECT_LE(p.y, 240.0);
                EXPECT_GE(p.y, -240.0);
            }
        }
        // The tolerance of 1 leaves room for the small inset at each end of a segment.
        EXPECT_NEAR(left, -800, 1);
        EXPECT_NEAR(right, 800, 1);
    }
    // A name that is not in the set gives an empty list, not an error.
    EXPECT_TRUE(set.get("5").empty());
}

// Each polygon lists its top points from left to right, then the bottom right and bottom left
// corners at y = 240. Walking the polygons in order must therefore meet every point of the surface
// line, with no gap between neighbours.
TEST(GroundData, PolygonsTileTheGroundBelowTheDrawnSurfaceLine) {
    TrackTable t = race1();
    for (int i = 1; i <= 4; ++i) {
        auto polys = t.ground.segmentPolygons(i);
        auto line = t.ground.segmentLine(i);
        // Consecutive polygons share their vertical edge; every surface point is a top vertex.
        double x = -800 + surface::kSeamInset;
        // Index of the surface point expected next. It runs on across all polygons of the segment.
        size_t next = 0;
        for (const auto& poly : polys) {
            ASSERT_NEAR(poly.front().x, x, 1e-9);
            // The last two vertices are the bottom corners, so a polygon of five has its top
            // points at k = 0, 1 and 2.
            for (size_t k = 0; k + 2 < poly.size(); ++k) {
                // The line is measured from the segment's top left corner and the polygons from
                // its middle, so (0, 240) on the line becomes (-800, 0).
                double lx = line[next].x - 800, ly = line[next].y - 240;
                // Only the two ends of the segment are moved inwards by the inset; the points
                // between keep their x.
                if (next == 0) lx += surface::kSeamInset;
                if (next + 1 == line.size()) lx -= surface::kSeamInset;
                EXPECT_NEAR(poly[k].x, lx, 1e-9);
                EXPECT_NEAR(poly[k].y, ly, 1e-9);
                // The index stays put on the last top point because the next polygon starts with
                // that same point.
                if (k + 3 < poly.size()) ++next;
            }
            EXPECT_DOUBLE_EQ(poly[poly.size() - 1].y, 240);
            EXPECT_DOUBLE_EQ(poly[poly.size() - 2].y, 240);
            // The third vertex from the end is the rightmost top point, which is where the next
            // polygon has to begin.
            x = poly[poly.size() - 3].x;
        }
        EXPECT_NEAR(x, 800 - surface::kSeamInset, 1e-9);
        // No surface point may be left over once the polygons have reached the right end.
        EXPECT_EQ(next + 1, line.size());
    }
}

TEST(GroundData, SegmentsMeetWithoutAStepAtTheirSeams) {
    TrackTable t = race1();
    // Four segments have three seams, so the loop stops before the last one.
    for (int i = 1; i < 4; ++i) {
        auto a = t.ground.segmentLine(i);
        auto b = t.ground.segmentLine(i + 1);
        EXPECT_DOUBLE_EQ(a.back().y, b.front().y) << "seam " << i;
        // and the slope carries on: the last step of one and the first of the next differ little
        double sa = a[a.size() - 1].y - a[a.size() - 2].y, sb = b[1].y - b[0].y;
        // These are height differences between neighbouring points, not divided by the distance in
        // x, so the limit of 2 is a height.
        EXPECT_NEAR(sa, sb, 2.0) << "seam " << i;
    }
}

TEST(GroundData, ScaleMultipliesEveryCoordinateAndEachCallIsFresh) {
    TrackTable t = race1();
    ShapeSet one = groundPhysicsData(t.ground);
    // The explicit scale of 1 must give the same x values as the default.
    ShapeSet again = groundPhysicsData(t.ground, 1);
    ShapeSet two = groundPhysicsData(t.ground, 2);
    for (int i = 1; i <= 4; ++i) {
        const auto& a = one.get(std::to_string(i));
        const auto& b = again.get(std::to_string(i));
        const auto& c = two.get(std::to_string(i));
        ASSERT_EQ(a.size(), c.size());
        for (size_t f = 0; f < a.size(); ++f)
            for (size_t k = 0; k < a[f].polygon.size(); ++k) {
                EXPECT_DOUBLE_EQ(a[f].polygon[k].x, b[f].polygon[k].x);
                EXPECT_DOUBLE_EQ(c[f].polygon[k].x, 2 * a[f].polygon[k].x);
                EXPECT_DOUBLE_EQ(c[f].polygon[k].y, 2 * a[f].polygon[k].y);
            }
    }
    // Emptying a shape in one set must leave the other set whole, which fails if the calls share
    // their data.
    one.data["1"].clear();
    EXPECT_FALSE(again.get("1").empty());
}

// The cases cover too few points, a point without a height, an x that does not increase, a step of
// 0 and a profile that is not an object. Each is known by a fragment of its message, so rewording
// a message can break this test.
TEST(GroundProfile, BadSurfacesAreRefusedWithAReason) {
    struct Case {
        const char* json;
        const char* says;
    } cases[] = {
        {R"({"surface": [[0, 100]]})", "at least two"},
        {R"({"surface": [[0, 100], [10]]})", "[x, height]"},
        {R"({"surface": [[0, 100], [0, 120]]})", "increasing x"},
        {R"({"surface": [[0, 100], [10, 120]], "step": 0})", "step"},
        {R"([1, 2])", "object"},
    };
    for (const auto& c : cases) {
        std::string error;
        surface::parseProfile(nlohmann::json::parse(c.json), error);
        EXPECT_NE(error.find(c.says), std::string::npos) << c.json << " -> " << error;
    }
}

TEST(TrackTableFile, DamagedOrMissingFilesSayWhichAndWhy) {
    TrackTable t;
    std::string error;
    EXPECT_FALSE(loadTrackTable("/nonexistent/track1.json", t, error));
    EXPECT_NE(error.find("/nonexistent/track1.json"), std::string::npos);
    // The string is reused, and clearing it keeps an earlier message from satisfying the next
    // check.
    error.clear();
    EXPECT_FALSE(parseTrackTable("{\"race\": 1, \"background\": ", "track1.json", t, error));
    EXPECT_NE(error.find("track1.json"), std::string::npos);
    error.clear();
    EXPECT_FALSE(parseTrackTable(R"({"race": 1, "background": {"layers": []}, "front": {"layers": []}})", "t.json", t, error));
    EXPECT_NE(error.find("bgHeight"), std::string::npos);
    error.clear();
    EXPECT_FALSE(parseTrackTable(R"({"race": 1, "background": {"layers": []}, "front": {"layers": []},
                                     "bgHeight": "bg", "ground": {"surface": []}})",
                                 "t.json", t, error));
    EXPECT_NE(error.find("surface"), std::string::npos);
    // A value of the wrong kind is a damaged table, not the end of the game.
    error.clear();
    EXPECT_FALSE(parseTrackTable(R"({"race": "one", "background": {"layers": []}})", "t.json", t, error));
    EXPECT_NE(error.find("t.json"), std::string::npos) << error;
    error.clear();
    // A number in place of a layer and a list in place of the front must both end in a plain
    // refusal, so only the result is checked.
    EXPECT_FALSE(parseTrackTable(R"({"race": 1, "background": {"layers": [7]}, "front": []})", "t.json", t, error));
}

TEST(TrackTableFile, WinsAndHazardsAreCheckedWhenRead) {
    // The head is an object left open, and each tail adds keys and closes it. The case with 1e300
    // repeats "race", so it depends on the later value being the one that is read.
    const std::string head = R"({"race": 2, "background": {"layers": []}, "front": {"layers": []}, "bgHeight": "bg", )";
    struct Case {
        const char* tail;
        const char* says;
    } bad[] = {
        {R"("win": 3})", "\"win\" is not an object"},
        {R"("win": {"dialog": 10}})", "\"dialog\""},
        {R"("win": {"unlock": 11}})", "\"unlock\""},
        {R"("win": {"unlock": "3"}})", "\"unlock\""},
        {R"("win": {"unlock": 4294967299}})", "\"unlock\""},  // 3 once cut to 32 bits
        {R"("race": 1e300})", "\"race\""},                     // too large for any whole number
        {R"("hazard": {"time": 40}})", "\"kind\""},
        {R"("hazard": "gas"})", "\"kind\""},
    };
    for (const auto& c : bad) {
        // A new table for each case keeps values read from one tail out of the next.
        TrackTable t;
        std::string error;
        EXPECT_FALSE(parseTrackTable(head + c.tail, "t.json", t, error)) << c.tail;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.tail << " -> " << error;
    }
    TrackTable t;
    std::string error;
    ASSERT_TRUE(
        parseTrackTable(head + R"("win": {"dialog": "idx_10", "unlock": 3}, "hazard": {"kind": "gas", "n": 1}})", "t.json", t, error))
        << error;
    EXPECT_EQ(t.win.dialogIdx, "idx_10");
    EXPECT_EQ(t.win.unlockRace, 3);
    EXPECT_EQ(t.hazardKind(), "gas");
    // The hazard keeps its own keys as JSON, so "n" can be read by name; the 0 is only the
    // fallback for a missing key.
    EXPECT_EQ(t.hazard.value("n", 0), 1);
}

} // namespace
} // namespace tarvik
