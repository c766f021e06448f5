// Category and mask filters: a box of one category dropped onto a static slab of
// another lands on it when the pair collides and falls through when it does not.
#include "physics_fixture.h"
#include "shapes/shape_set.h"

namespace tarvik::test {
namespace {

namespace c = tarvik::collision;

// One row of the table is one drop: the falling box gets the first filter, the slab the second,
// and collide says whether they should meet. Each row runs in a fresh world from the fixture, and
// its label goes into the failure messages.
struct FilterCase {
    const char* what;
    engine::Filter falling, slab;
    bool collide;
};

class FilterTable : public PhysicsWorld, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterTable, LandsOnlyWhenEachMaskHasTheOthersCategory) {
    const FilterCase& fc = GetParam();
    auto slab = box(0, 200, 400, 20, engine::BodyType::Static, fc.slab);
    auto falling = box(0, 100, 20, 20, engine::BodyType::Dynamic, fc.falling);
    int began = 0;
    falling.body->onCollision = [&](const engine::ContactEvent& e) {
        if (e.phase == engine::ContactEvent::Phase::Began) ++began;
    };
    // 90 steps cover both outcomes. Landing takes about 38; without a contact the box falls 90 *
    // 91 / 720 = 11.4 metres, about 455 pixels, to y 555, well past the 300 tested below.
    steps(90);
    if (fc.collide) {
        // The slab's top edge is at 200 - 10 = 190 and the box is 20 high, so its centre rests at
        // 180.
        EXPECT_NEAR(falling.object->y, 180, 1.0) << fc.what << ": rests on the slab";
        EXPECT_EQ(began, 1) << fc.what;
    } else {
        EXPECT_GT(falling.object->y, 300) << fc.what << ": falls through";
        EXPECT_EQ(began, 0) << fc.what;
    }
}

// The pairs the game relies on (the categories of shape_set.h).
INSTANTIATE_TEST_SUITE_P(
    GameCategories, FilterTable,
    ::testing::Values(FilterCase{"body on ground", c::kWorld, c::kWorld, true}, FilterCase{"wheel on ground", c::kWheel, c::kWorld, true},
                      FilterCase{"pivot on ground", c::kPivot, c::kWorld, true}, FilterCase{"limb on limb", c::kPivot, c::kPivot, true},
                      FilterCase{"wheel on its pivot", c::kWheel, c::kPivot, false},
                      FilterCase{"pivot on a wheel", c::kPivot, c::kWheel, false}, FilterCase{"wheel on wheel", c::kWheel, c::kWheel, true},
                      FilterCase{"wheel on a hazard sensor", c::kWheel, c::kHazardSensor, true},
                      FilterCase{"limb on a hazard sensor", c::kPivot, c::kHazardSensor, false},
                      FilterCase{"body on a hazard sensor", c::kWorld, c::kHazardSensor, false},
                      FilterCase{"light crate piece on ground", c::kCrateLight, c::kWorld, true},
                      FilterCase{"light crate piece on another", c::kCrateLight, c::kCrateLight, false},
                      FilterCase{"light crate piece on a wheel", c::kCrateLight, c::kWheel, false},
                      FilterCase{"light crate piece on a pivot", c::kCrateLight, c::kPivot, false},
                      FilterCase{"mass box on ground", c::kNothing, c::kWorld, false},
                      FilterCase{"body on a mass box", c::kWorld, c::kNothing, false}));

// The sensor has the default filter, as the solid ground of the contact tests does, so the sensor
// flag alone lets the box through.
TEST_F(PhysicsWorld, ASensorReportsTheContactButDoesNotHold) {
    auto sensor = box(0, 200, 400, 20, engine::BodyType::Static, {}, true);
    auto falling = box(0, 100, 20, 20);
    int began = 0, ended = 0;
    sensor.body->onCollision = [&](const engine::ContactEvent& e) {
        (e.phase == engine::ContactEvent::Phase::Began ? began : ended)++;
        EXPECT_EQ(e.self, sensor.body.get());
        EXPECT_EQ(e.other, falling.body.get());
    };
    // The box meets the sensor after falling 80 pixels and leaves it after 120, when its top edge
    // passes the sensor's lower edge at 210. That is at about steps 38 and 46, so 120 steps hold
    // both events.
    steps(120);
    EXPECT_GT(falling.object->y, 300);
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);
}

} // namespace
} // namespace tarvik::test
