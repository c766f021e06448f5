// The bridge speaks pixels and degrees; Box2D underneath speaks metres and radians.
#include <cmath>

#include "engine/physics/box2d_physics.h"
#include "physics_fixture.h"

namespace tarvik::test {
namespace {

using engine::Box2dPhysics;

// Compares the raw Box2D body with the bridge's own answers for the same placement. The scale is
// 40 pixels to a metre, and neither the y axis nor the angle changes sign: an object at (80, 40)
// turned 90 degrees becomes a body at (2, 1) with angle pi / 2. The bodies are static and the
// world is not stepped, so the values are those of the placement itself.
TEST_F(PhysicsWorld, PlacesTheBodyWhereItsObjectIsInMetresAndRadians) {
    struct Case {
        double x, y, rotation;
    };
    const Case cases[] = {{0, 0, 0}, {80, 40, 90}, {-120, 400, -45}, {6400, -20, 180}};
    for (const Case& c : cases) {
        auto r = std::make_shared<engine::Rect>(10, 10);
        r->x = c.x;
        r->y = c.y;
        r->rotation = c.rotation;
        group->insert(r);
        auto body = physics->addBody(r, engine::BodyType::Static, {engine::boxFixture(10, 10)});
        auto* raw = static_cast<engine::Box2dBody&>(*body).raw();
        EXPECT_NEAR(raw->GetPosition().x, c.x / 40.0, 1e-5) << c.x;
        EXPECT_NEAR(raw->GetPosition().y, c.y / 40.0, 1e-5) << c.y;
        EXPECT_NEAR(raw->GetAngle(), c.rotation * M_PI / 180.0, 1e-6) << c.rotation;
        EXPECT_NEAR(body->position().x, c.x, 1e-3);
        EXPECT_NEAR(body->position().y, c.y, 1e-3);
        EXPECT_NEAR(body->angle(), c.rotation, 1e-4);
    }
}

// 40 pixels a second is 1 metre a second, and 180 degrees a second is pi radians a second. Speeds
// are set through the bridge, checked on the raw body, then read back through the bridge.
TEST_F(PhysicsWorld, SpeedsAreConvertedBothWays) {
    auto t = box(0, 0, 20, 20);
    auto* raw = static_cast<engine::Box2dBody&>(*t.body).raw();
    t.body->setLinearVelocity({40, -80});
    EXPECT_NEAR(raw->GetLinearVelocity().x, 1.0, 1e-6);
    EXPECT_NEAR(raw->GetLinearVelocity().y, -2.0, 1e-6);
    t.body->setAngularVelocity(180);
    EXPECT_NEAR(raw->GetAngularVelocity(), M_PI, 1e-5);
    EXPECT_NEAR(t.body->angularVelocity(), 180, 1e-3);
    EXPECT_NEAR(t.body->linearVelocity().y, -80, 1e-3);
}

TEST_F(PhysicsWorld, ABodyFallsTheDistanceOfSixtyStepsOfGravityTen) {
    auto t = box(100, 0, 20, 20);
    steps(60);
    // Box2D integrates velocity first: after n steps y = g dt^2 n (n + 1) / 2 metres.
    const double dt = 1.0 / 60.0, expected = 10.0 * dt * dt * 60 * 61 / 2 * 40.0;
    // The expected fall is 5.083 metres or 203.3 pixels, against 200 for the continuous formula g
    // t^2 / 2, so a tolerance of 0.05 tells the two apart.
    EXPECT_NEAR(t.body->position().y, expected, 0.05);
    EXPECT_NEAR(t.object->y, expected, 0.05) << "the display object follows the body";
    EXPECT_NEAR(t.object->x, 100, 1e-3);
    EXPECT_NEAR(t.body->linearVelocity().y, 10.0 * 40.0, 0.01) << "one second of fall: 10 m/s";
}

TEST_F(PhysicsWorld, NothingMovesWhilePaused) {
    auto t = box(0, 0, 20, 20);
    physics->pause();
    steps(30);
    EXPECT_EQ(t.object->y, 0);
    physics->start();
    steps(1);
    EXPECT_GT(t.object->y, 0);
}

TEST_F(PhysicsWorld, AStaticBodyStaysPut) {
    auto t = box(50, 50, 20, 20, engine::BodyType::Static);
    steps(60);
    EXPECT_EQ(t.object->y, 50);
    // Box2D gives a static body mass 0, whatever the density of its fixture.
    EXPECT_EQ(t.body->mass(), 0);
}

TEST_F(PhysicsWorld, MassIsDensityTimesAreaInSquareMetres) {
    auto t = box(0, 0, 80, 40, engine::BodyType::Dynamic, {}, false, 2.5);  // 2 m x 1 m
    EXPECT_NEAR(t.body->mass(), 5.0, 1e-4);
}

TEST(Box2dPolygon, AcceptsWhatBox2dAcceptsAndSaysWhyNot) {
    struct Case {
        const char* what;
        std::vector<engine::Point> points;
        size_t corners;  // 0: refused
    };
    const Case cases[] = {
        {"triangle", {{0, 0}, {40, 0}, {0, 40}}, 3},
        {"counter-clockwise square", {{0, 0}, {0, 40}, {40, 40}, {40, 0}}, 4},
        {"dent is hulled", {{0, 0}, {40, 0}, {20, 10}, {40, 40}, {0, 40}}, 4},
        {"duplicate corner merged", {{0, 0}, {40, 0}, {40, 0.001}, {40, 40}}, 3},
        {"collinear", {{0, 0}, {20, 0}, {40, 0}}, 0},
        {"two points", {{0, 0}, {40, 0}}, 0},
        {"all equal", {{5, 5}, {5, 5}, {5, 5}}, 0},
        {"nine corners", {}, 0},
        {"not a number", {{0, 0}, {NAN, 0}, {0, 40}}, 0},
    };
    for (const Case& c : cases) {
        // A copy, because the rows are const and the nine-cornered one gets its points here. Nine
        // is one more than the eight vertices Box2D allows in a polygon by default.
        auto pts = c.points;
        if (std::string(c.what) == "nine corners")
            for (int i = 0; i < 9; ++i) pts.push_back({100 * std::cos(i * 2 * M_PI / 9), 100 * std::sin(i * 2 * M_PI / 9)});
        const char* why = "";
        auto hull = engine::box2dPolygon(pts, why);
        // A refused polygon comes back empty, so the winding loop below does not run for it.
        EXPECT_EQ(hull.size(), c.corners) << c.what;
        if (c.corners == 0) {
            EXPECT_STRNE(why, "") << c.what;
        }
        // Box2D's own frame wants counter-clockwise order: positive cross products.
        for (size_t i = 0; i < hull.size(); ++i) {
            const auto& a = hull[i];
            const auto& b = hull[(i + 1) % hull.size()];
            const auto& d = hull[(i + 2) % hull.size()];
            // The triangle row is already in this order: (40, 0) x (-40, 40) = 1600. The square is
            // listed the other way round and must come out reversed. The strict comparison also
            // rules out three corners in a line.
            EXPECT_GT(b2Cross(b - a, d - b), 0) << c.what;
        }
    }
}

TEST_F(PhysicsWorld, ABadFixtureIsSkippedAndTheOthersAreMade) {
    auto r = std::make_shared<engine::Rect>(10, 10);
    group->insert(r);
    engine::FixtureDef line;
    line.polygon = {{0, 0}, {10, 0}, {20, 0}};
    engine::FixtureDef noRadius;
    // The first fixture has no area and the last has neither polygon nor radius, so the body is
    // made with the box alone.
    auto body = physics->addBody(r, engine::BodyType::Dynamic, {line, engine::boxFixture(10, 10), noRadius});
    EXPECT_EQ(body->fixtureCount(), 1u);
    EXPECT_FALSE(body->isRemoved());
}

} // namespace
} // namespace tarvik::test
