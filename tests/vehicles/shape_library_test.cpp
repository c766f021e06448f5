// The vehicles' shape libraries: the data files hold exactly the fixtures, materials and
// filters the vehicles are built from, as convex clockwise polygons; the loader refuses
// damaged files with a reason.
#include <gtest/gtest.h>

#include <fstream>

#include "support/committed_data.h"
#include "shapes/shape_library.h"

namespace tarvik::test {
namespace {

// A row holds what every collision polygon of one library shares, one material and one filter, and
// apart from that the values of the mass box, which is the last fixture. The count includes that
// box: vehicle 1 with 9 fixtures has 8 collision polygons.
struct LibraryCase {
    int car;
    size_t fixtures;
    double density, friction, bounce;   // of the polygons
    engine::Filter polygons;
    double massDensity;
    engine::Filter mass;
    // Compared with a tolerance of 1, so whole numbers will do here; the picture size test further
    // down ties the box to the library's own image size within 0.01.
    double massWidth, massHeight;       // about
};

// Filter pairs are category, then mask. Mask 5 is 4 + 1, so vehicle 4's polygons accept categories
// 1 and 4; a mask of 0 accepts no category. Where the polygons have density 0 the mass box alone
// gives the body its weight; vehicle 6 is the exception, with density 2 on its polygons as well.
const LibraryCase kLibraries[] = {
    {1, 9, 0, 0, 0, {1, 0xFFFF}, 2, {0, 0}, 144, 46}, {2, 8, 0, 0, 0, {1, 0xFFFF}, 2, {1, 0xFFFF}, 164, 67},
    {3, 8, 0, 0, 0, {1, 0xFFFF}, 2, {0, 0}, 164, 67}, {4, 20, 0, 0, 0, {4, 5}, 20, {0, 0}, 99, 43},
    {5, 6, 0, 0, 0, {1, 0xFFFF}, 2, {0, 0}, 177, 55}, {6, 7, 2, 0, 0, {1, 0xFFFF}, 2, {0, 0}, 182, 53},
};

// Reports a failed load with EXPECT, because GoogleTest's ASSERT macros cannot be used in a
// function that returns a value. The caller then goes on with whatever the library holds, so a
// broken data file shows up as this failure first and as wrong counts after it.
ShapeLibrary load(int car) {
    ShapeLibrary lib;
    std::string error;
    EXPECT_TRUE(loadCarData(committedDataDir(), car, lib, error)) << error;
    return lib;
}

// Starts from an inverted box, so that the first point sets all four sides. An empty list leaves
// the box inverted, with a negative width and height.
engine::Bounds boundsOf(const std::vector<engine::Point>& pts) {
    engine::Bounds b{1e9, 1e9, -1e9, -1e9};
    for (auto p : pts) b.include(p);
    return b;
}

TEST(CarData, EachLibraryHasTheFixturesMaterialsAndFiltersOfItsVehicle) {
    for (const LibraryCase& c : kLibraries) {
        SCOPED_TRACE("cardata" + std::to_string(c.car));
        // The library is a temporary that is gone after this statement; from here on the set has
        // to stand on its own.
        const ShapeSet set = load(c.car).physicsData();
        ASSERT_EQ(set.data.size(), 1u) << "one shape, \"body\"";
        const auto& body = set.get("body");
        // Asserted rather than expected, since back() below is undefined on an empty list.
        ASSERT_EQ(body.size(), c.fixtures);
        // Leaves out the last fixture, the mass box. Written as i + 1 < size because size() - 1
        // would wrap round to a huge number for an empty list.
        for (size_t i = 0; i + 1 < body.size(); ++i) {
            const auto& f = body[i];
            EXPECT_EQ(f.density, c.density) << i;
            EXPECT_EQ(f.friction, c.friction) << i;
            EXPECT_EQ(f.bounce, c.bounce) << i;
            EXPECT_FALSE(f.isSensor) << i;
            EXPECT_EQ(f.filter.categoryBits, c.polygons.categoryBits) << i;
            EXPECT_EQ(f.filter.maskBits, c.polygons.maskBits) << i;
        }
        const auto& mass = body.back();
        EXPECT_TRUE(mass.isSensor) << "the mass box is last and a sensor";
        EXPECT_EQ(mass.density, c.massDensity);
        EXPECT_EQ(mass.filter.categoryBits, c.mass.categoryBits);
        EXPECT_EQ(mass.filter.maskBits, c.mass.maskBits);
        const engine::Bounds mb = boundsOf(mass.polygon);
        EXPECT_NEAR(mb.width(), c.massWidth, 1.0);
        EXPECT_NEAR(mb.height(), c.massHeight, 1.0);
        // The sum of the two edges is twice the centre, so a tolerance of 0.5 lets the box sit a
        // quarter of a pixel off.
        EXPECT_NEAR(mb.xMin + mb.xMax, 0, 0.5) << "centred on the body's picture";
        EXPECT_NEAR(mb.yMin + mb.yMax, 0, 0.5);
        // A second pass over the collision polygons, now that the box is known; the 1e-6 only
        // absorbs rounding where a polygon touches the box's side.
        for (size_t i = 0; i + 1 < body.size(); ++i) {
            const engine::Bounds b = boundsOf(body[i].polygon);
            EXPECT_TRUE(b.xMin >= mb.xMin - 1e-6 && b.xMax <= mb.xMax + 1e-6 && b.yMin >= mb.yMin - 1e-6 && b.yMax <= mb.yMax + 1e-6)
                << "polygon " << i << " lies within the mass box";
        }
    }
}

// Box2D takes at most 8 corners in a polygon by default, and fewer than 3 enclose no area. The
// mass box goes through the same checks, as the loop leaves no fixture out.
TEST(CarData, EveryPolygonIsConvexClockwiseWithThreeToEightCorners) {
    for (const LibraryCase& c : kLibraries) {
        const ShapeSet set = load(c.car).physicsData();
        for (const auto& f : set.get("body")) {
            EXPECT_GE(f.polygon.size(), 3u) << "cardata" << c.car;
            EXPECT_LE(f.polygon.size(), 8u) << "cardata" << c.car;
            EXPECT_TRUE(isConvexClockwise(f.polygon)) << "cardata" << c.car;
        }
    }
}

TEST(CarData, VehiclesTwoAndThreeShareTheirPolygonsAndDifferInTheMassBoxFilter) {
    // Plain auto copies the list; a reference would point into a temporary set that ends with the
    // statement.
    const auto two = load(2).physicsData().data.at("body");
    const auto three = load(3).physicsData().data.at("body");
    ASSERT_EQ(two.size(), three.size());
    for (size_t i = 0; i < two.size(); ++i) {
        ASSERT_EQ(two[i].polygon.size(), three[i].polygon.size());
        for (size_t k = 0; k < two[i].polygon.size(); ++k) {
            EXPECT_EQ(two[i].polygon[k].x, three[i].polygon[k].x);
            EXPECT_EQ(two[i].polygon[k].y, three[i].polygon[k].y);
        }
    }
    // By the table above, category 1 for vehicle 2 and 0 for vehicle 3.
    EXPECT_NE(two.back().filter.categoryBits, three.back().filter.categoryBits);
}

// Ties the two descriptions of a vehicle's size together: whoever changes the picture's size or
// scale in a library has to change the mass box with it, or this fails.
TEST(CarData, ThePicturesSizeIsTheMassBoxAtTheDisplayScale) {
    for (const LibraryCase& c : kLibraries) {
        const ShapeLibrary lib = load(c.car);
        const ShapeSet set = lib.physicsData();
        const engine::Bounds mb = boundsOf(set.get("body").back().polygon);
        EXPECT_NEAR(lib.imageWidth * lib.imageScale, mb.width(), 0.01) << c.car;
        EXPECT_NEAR(lib.imageHeight * lib.imageScale, mb.height(), 0.01) << c.car;
    }
}

TEST(PhysicsData, ScalesEveryCoordinateOfAFreshSet) {
    const ShapeLibrary lib = load(1);
    ShapeSet plain = lib.physicsData(), one = lib.physicsData(1), twice = lib.physicsData(2);
    const auto& p = plain.get("body");
    for (size_t i = 0; i < p.size(); ++i)
        for (size_t k = 0; k < p[i].polygon.size(); ++k) {
            // No argument means a scale of 1.
            EXPECT_EQ(one.get("body")[i].polygon[k].x, p[i].polygon[k].x);
            // Doubling is exact in binary floating point, so the comparison needs no tolerance.
            EXPECT_EQ(twice.get("body")[i].polygon[k].x, 2 * p[i].polygon[k].x);
            EXPECT_EQ(twice.get("body")[i].polygon[k].y, 2 * p[i].polygon[k].y);
            EXPECT_EQ(twice.get("body")[i].density, p[i].density) << "materials are not scaled";
        }
    // Two sets are independent: changing one leaves the next alone.
    plain.data["body"][0].polygon[0].x = 12345;
    // p refers to this same list, so its size drops too: 9 fixtures become 8, and the fresh set
    // below has to have p.size() + 1.
    plain.data["body"].pop_back();
    const ShapeSet fresh = lib.physicsData();
    EXPECT_NE(fresh.get("body")[0].polygon[0].x, 12345);
    EXPECT_EQ(fresh.get("body").size(), p.size() + 1);
    // An unknown name gives an empty list, not an error.
    EXPECT_TRUE(fresh.get("no such shape").empty());
}

TEST(ShapeLibraryFile, ADamagedLibraryIsRefusedWithItsReason) {
    // The valid fields shared by the rows that damage only the shape, so that nothing else can be
    // the cause of the refusal.
    const std::string fixture = R"("density": 1, "friction": 0, "bounce": 0, "filter": {"categoryBits": 1, "maskBits": 65535})";
    struct Case {
        const char* what;
        std::string text;
        const char* reason;  // part of the message
    };
    // Each row breaks one rule: five numbers make no whole pairs, the corner (5, 3) cuts a notch
    // into the square, 70000 is above the 16-bit maximum of 65535. The reason is only a part of
    // the message, so the rest of the wording may change freely.
    const Case cases[] = {
        {"not JSON", "{\"shapes\": ", "parse"},
        {"no shapes", "{}", "shapes"},
        {"shapes not a list", R"({"shapes": {"body": 3}})", "body"},
        {"odd coordinates", R"({"shapes": {"body": [{)" + fixture + R"(, "shape": [0, 0, 10, 0, 10]}]}})", "odd"},
        {"two corners", R"({"shapes": {"body": [{)" + fixture + R"(, "shape": [0, 0, 10, 0]}]}})", "3 to 8"},
        {"nine corners", R"({"shapes": {"body": [{)" + fixture + R"(, "shape": [0,0, 1,0, 2,1, 3,3, 3,5, 2,7, 1,8, 0,8, -1,4]}]}})",
         "3 to 8"},
        {"anticlockwise", R"({"shapes": {"body": [{)" + fixture + R"(, "shape": [0, 0, 0, 10, 10, 10, 10, 0]}]}})", "clockwise"},
        {"not convex", R"({"shapes": {"body": [{)" + fixture + R"(, "shape": [0, 0, 10, 0, 5, 3, 10, 10, 0, 10]}]}})", "convex"},
        {"no filter", R"({"shapes": {"body": [{"density": 1, "shape": [0, 0, 10, 0, 10, 10]}]}})", "filter"},
        {"mask too wide",
         R"({"shapes": {"body": [{"density": 1, "filter": {"categoryBits": 1, "maskBits": 70000}, "shape": [0, 0, 10, 0, 10, 10]}]}})",
         "16-bit"},
        {"negative density",
         R"({"shapes": {"body": [{"density": -1, "filter": {"categoryBits": 1, "maskBits": 1}, "shape": [0, 0, 10, 0, 10, 10]}]}})",
         "negative"},
        {"text for a number", R"({"shapes": {"body": [{)" + fixture + R"(, "shape": [0, 0, "x", 0, 10, 10]}]}})", "not a number"},
    };
    for (const Case& c : cases) {
        ShapeLibrary lib;
        // A marker to show that a refused text leaves the caller's library as it was.
        lib.name = "untouched";
        std::string error;
        EXPECT_FALSE(parseShapeLibrary(c.text, lib, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(lib.name, "untouched") << c.what;
    }
}

// The second fixture has no "part" and the first no "isSensor"; both are optional, and a missing
// flag reads as false. A friction of 10 is accepted, so values above 1 are not cut down.
TEST(ShapeLibraryFile, AGoodLibraryReadsWithOptionalSensorFlag) {
    const std::string text = R"({"library": "boxdata9", "shapes": {"a": [
        {"part": "plank", "density": 3, "friction": 10, "bounce": 0.5, "filter": {"categoryBits": 2, "maskBits": 1},
         "shape": [-5, -5, 5, -5, 5, 5, -5, 5]},
        {"density": 0, "friction": 0, "bounce": 0, "isSensor": true, "filter": {"categoryBits": 4, "maskBits": 5},
         "shape": [0, 0, 4, 4, 0, 4]}]}})";
    ShapeLibrary lib;
    std::string error;
    ASSERT_TRUE(parseShapeLibrary(text, lib, error)) << error;
    EXPECT_EQ(lib.name, "boxdata9");
    const ShapeSet set = lib.physicsData();
    const auto& a = set.get("a");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(lib.find("a")->fixtures[0].part, "plank");
    EXPECT_FALSE(a[0].isSensor);
    EXPECT_TRUE(a[1].isSensor);
    EXPECT_EQ(a[0].friction, 10);
    EXPECT_EQ(a[0].bounce, 0.5);
    EXPECT_EQ(a[1].filter.maskBits, 5);
}

TEST(ShapeLibraryFile, AMissingFileNamesItsPath) {
    ShapeLibrary lib;
    std::string error;
    EXPECT_FALSE(loadCarData("/nonexistent/data", 7, lib, error));
    EXPECT_NE(error.find("cardata7.json"), std::string::npos) << error;
}

TEST(PolygonOrder, ClockwiseOnScreenIsPositiveArea) {
    struct Case {
        std::vector<engine::Point> pts;
        bool convexClockwise;
    };
    // In the fifth shape the turns disagree: at (10, 0) the cross product of the two edges is 40,
    // at (4, 4) it is -60. In the star they all agree, so checking the turns alone would let it
    // pass.
    const Case cases[] = {
        {{{0, 0}, {10, 0}, {10, 10}}, true},             // right, then down: clockwise with y down
        {{{0, 0}, {10, 10}, {10, 0}}, false},            // the other way round
        {{{0, 0}, {10, 0}, {20, 0}}, false},             // a line
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true},
        {{{0, 0}, {10, 0}, {4, 4}, {10, 10}, {0, 10}}, false},
        {{{0, -10}, {6, 8}, {-9, -3}, {9, -3}, {-6, 8}}, false},  // a star: right turns only, wound twice
    };
    for (const Case& c : cases) EXPECT_EQ(isConvexClockwise(c.pts), c.convexClockwise);
    // With y down a clockwise walk has a positive shoelace sum; for this triangle the three edges
    // add 0 + 100 + 0.
    EXPECT_GT(clockwiseArea2({{0, 0}, {10, 0}, {10, 10}}), 0);
}

} // namespace
} // namespace tarvik::test
