// Rest bounds of our own: a body that trembles just above Box2D's sleep bounds never
// sleeps by itself; with looser bounds it is put to sleep after half a second under them,
// unless a body without bounds (a vehicle) is in its island or near it.
#include "engine/physics/box2d_physics.h"
#include "physics_fixture.h"

namespace tarvik::test {
namespace {

class RestBounds : public PhysicsWorld {
protected:
    void SetUp() override {
        PhysicsWorld::SetUp();
        physics->setGravity({0, 0});
    }
    static bool awake(const Thing& t) { return static_cast<engine::Box2dBody&>(*t.body).raw()->IsAwake(); }
    /// Shakes `t` at +-speed px/s each step for up to `n` steps; the step it fell asleep
    /// (1-based), or 0 when it stayed awake.
    int tremble(const Thing& t, double speed, int n) {
        for (int i = 1; i <= n; ++i) {
            t.body->setLinearVelocity({i % 2 ? speed : -speed, 0});
            physics->step();
            if (!awake(t)) return i;
        }
        return 0;
    }
};

TEST_F(RestBounds, APieceTremblingUnderItsBoundsSleepsAfterHalfASecond) {
    const struct {
        double bound;  ///< px/s; below 0: none
        double speed;
        bool sleeps;
    } cases[] = {
        {-1, 2, false},                             // Box2D alone: 2 px/s is above its 0.4
        {engine::kBox2dRestSpeed, 2, false},        // Box2D's own bounds change nothing
        {8, 2, true},
        {8, 8, true},
        {8, 8.5, false},
    };
    for (const auto& c : cases) {
        auto piece = box(0, 0, 20, 20);
        if (c.bound >= 0) piece.body->setRestBounds(c.bound, 12);
        const int fell = tremble(piece, c.speed, 120);
        EXPECT_EQ(fell != 0, c.sleeps) << c.bound << " px/s bound, " << c.speed << " px/s";
        if (c.sleeps) {
            EXPECT_GE(fell, engine::kRestSteps) << "half a second under its bounds";
            EXPECT_LT(fell, engine::kRestSteps + static_cast<int>(engine::Box2dPhysics::kRestSearchEvery)) << "and soon after";
        }
        physics->removeBody(piece.body.get());
    }
}

TEST_F(RestBounds, AVehicleInTheIslandOrNearKeepsItAwake) {
    const struct {
        double vehicleX;  ///< where a body without bounds floats, awake
        bool welded;      ///< joined to the piece (one island)
        bool sleeps;
    } cases[] = {
        {1000, false, true},                                          // far away
        {engine::kRestClearance + 30, false, true},                   // just clear
        {engine::kRestClearance - 30, false, false},                  // within the clearance
        {40, true, false},                                            // in its island
    };
    for (const auto& c : cases) {
        auto piece = box(0, 0, 20, 20);
        piece.body->setRestBounds(8, 12);
        auto vehicle = box(c.vehicleX, 0, 20, 20);
        engine::JointPtr weld;
        if (c.welded) weld = physics->newWeldJoint(*piece.body, *vehicle.body, {{20, 0}});
        int fell = 0;
        for (int i = 1; i <= 120 && !fell; ++i) {
            piece.body->setLinearVelocity({i % 2 ? 2.0 : -2.0, 0});
            vehicle.body->setLinearVelocity({0, i % 2 ? 30.0 : -30.0});
            physics->step();
            if (!awake(piece)) fell = i;
        }
        EXPECT_EQ(fell != 0, c.sleeps) << "vehicle at " << c.vehicleX << (c.welded ? ", welded" : "");
        if (weld) physics->removeJoint(weld.get());
        physics->removeBody(piece.body.get());
        physics->removeBody(vehicle.body.get());
    }
}

TEST_F(RestBounds, ASleepingPileWakesWhenStruckAndCountsAgain) {
    auto piece = box(0, 0, 20, 20);
    piece.body->setRestBounds(8, 12);
    ASSERT_NE(tremble(piece, 2, 120), 0);
    steps(30);
    EXPECT_FALSE(awake(piece)) << "nothing touched it";
    auto ball = box(-100, 0, 10, 10);
    ball.body->setLinearVelocity({600, 0});
    bool woke = false;
    for (int i = 0; i < 30 && !woke; ++i) {
        physics->step();
        woke = awake(piece);
    }
    EXPECT_TRUE(woke) << "struck by a body in motion";
    EXPECT_GT(piece.body->linearVelocity().x, 8) << "and moves on from the blow";
}

} // namespace
} // namespace tarvik::test
