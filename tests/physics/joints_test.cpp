// Pivots, pistons and welds in the game's units: which way a motor turns on screen,
// that limits and welds hold, and what a loaded joint reports.
#include <cmath>

#include "physics_fixture.h"

namespace tarvik::test {
namespace {

TEST_F(PhysicsWorld, APositivePivotMotorTurnsTheSecondBodyClockwiseOnScreen) {
    physics->setGravity({0, 0});
    struct Case {
        bool wheelSecond;
        double expectedRotation;  // of the wheel after one second at 90 deg/s
    };
    for (Case c : {Case{true, 90}, Case{false, -90}}) {
        auto anchor = box(0, 0, 10, 10, engine::BodyType::Static);
        auto wheel = disc(0, 0, 20);
        engine::PivotJointDef def;
        def.anchor = {0, 0};
        def.enableMotor = true;
        def.motorSpeed = 90;
        def.maxMotorTorque = 1000;
        auto joint =
            c.wheelSecond ? physics->newPivotJoint(*anchor.body, *wheel.body, def) : physics->newPivotJoint(*wheel.body, *anchor.body, def);
        steps(60);
        // Positive rotation of a display object is clockwise on screen.
        EXPECT_NEAR(wheel.object->rotation, c.expectedRotation, 2.0) << "wheel second: " << c.wheelSecond;
        EXPECT_NEAR(joint->jointSpeed(), 90, 0.5);
        EXPECT_NEAR(joint->motorSpeed(), 90, 1e-3);
        EXPECT_TRUE(joint->isMotorEnabled());
        EXPECT_DOUBLE_EQ(joint->maxMotorTorque(), 1000);
        // Drawn with that rotation, the wheel's top point has moved right (clockwise) or left.
        auto top = engine::Affine::objectTransform(0, 0, wheel.object->rotation, 1, 1).apply({0, -20});
        EXPECT_EQ(top.x > 15, c.wheelSecond);
        EXPECT_EQ(top.x < -15, !c.wheelSecond);
        physics->removeJoint(joint.get());
        EXPECT_TRUE(joint->isRemoved());
        physics->removeBody(anchor.body.get());
        physics->removeBody(wheel.body.get());
    }
    EXPECT_EQ(physics->bodyCount(), 0u);
    EXPECT_EQ(physics->jointCount(), 0u);
}

TEST_F(PhysicsWorld, PivotLimitsBoundTheSecondBodysTurn) {
    auto anchor = box(0, 0, 10, 10, engine::BodyType::Static);
    auto arm = box(30, 0, 60, 6);  // hangs to the right: gravity turns it clockwise
    engine::PivotJointDef def;
    def.anchor = {0, 0};
    def.enableLimit = true;
    def.lowerAngle = -10;
    def.upperAngle = 25;
    auto joint = physics->newPivotJoint(*anchor.body, *arm.body, def);
    steps(120);
    EXPECT_NEAR(joint->jointAngle(), 25, 1.0);
    EXPECT_NEAR(arm.object->rotation, 25, 1.0);
    EXPECT_TRUE(joint->isLimitEnabled());
    EXPECT_NEAR(joint->lowerLimit(), -10, 1e-4);
    EXPECT_NEAR(joint->upperLimit(), 25, 1e-4);
}

TEST_F(PhysicsWorld, PistonLimitsHoldTheTravelInPixels) {
    auto top = box(0, 0, 20, 20, engine::BodyType::Static);
    auto hanging = box(0, 30, 20, 20);
    engine::PistonJointDef def;
    def.anchor = {0, 30};
    def.axis = {0, -10};  // straight up, not unit length
    def.enableLimit = true;
    auto piston = physics->newPistonJoint(*top.body, *hanging.body, def);
    EXPECT_NEAR(piston->lowerLimit(), 0, 1e-6);
    EXPECT_NEAR(piston->upperLimit(), 0, 1e-6);
    steps(60);
    EXPECT_NEAR(hanging.object->y, 30, 0.1) << "limits (0, 0) lock the piston";

    struct Case {
        double lower, upper, expectedY;
    };
    // Gravity pulls the second body down, i.e. to the lower end of the upward axis.
    for (Case c : {Case{-4, 0, 34}, Case{-1, 2, 31}, Case{0, 2, 30}, Case{-6, -6, 36}}) {
        piston->setLimits(c.lower, c.upper);
        steps(60);
        EXPECT_NEAR(hanging.object->y, c.expectedY, 0.3) << c.lower << ", " << c.upper;
        EXPECT_NEAR(piston->translation(), 30 - c.expectedY, 0.3);
        EXPECT_NEAR(hanging.object->x, 0, 0.05) << "no sideways travel";
        EXPECT_NEAR(hanging.object->rotation, 0, 0.05) << "a piston keeps the angle";
    }
    piston->setLimits(3, -3);  // given in the wrong order
    EXPECT_NEAR(piston->lowerLimit(), -3, 1e-5);
    EXPECT_NEAR(piston->upperLimit(), 3, 1e-5);
}

TEST_F(PhysicsWorld, AWeldHoldsPositionAndAngle) {
    auto wall = box(0, 0, 20, 20, engine::BodyType::Static);
    auto plank = box(60, 0, 100, 10, engine::BodyType::Dynamic, {}, false, 5);
    engine::WeldJointDef def;
    def.anchor = {10, 0};
    auto weld = physics->newWeldJoint(*wall.body, *plank.body, def);
    steps(180);
    EXPECT_NEAR(plank.object->x, 60, 0.5);
    EXPECT_NEAR(plank.object->y, 0, 0.5);
    EXPECT_NEAR(plank.object->rotation, 0, 0.5);
    EXPECT_EQ(weld->kind(), engine::JointKind::Weld);
    EXPECT_GT(std::abs(weld->reactionTorque()), 1.0) << "the plank's weight twists the weld";
}

TEST_F(PhysicsWorld, ALoadedJointReportsTheForceOnItsSecondBody) {
    auto hook = box(0, 0, 10, 10, engine::BodyType::Static);
    auto load = box(0, 40, 40, 40);  // 1 m x 1 m, density 1: 1 kg
    engine::PivotJointDef def;
    def.anchor = {0, 0};
    auto joint = physics->newPivotJoint(*hook.body, *load.body, def);
    steps(120);
    // Holding 1 kg against gravity 10: the joint pulls the load up (negative y) with 10 N.
    EXPECT_NEAR(joint->reactionForce().y, -load.body->mass() * 10, 0.2);
    EXPECT_NEAR(joint->reactionForce().x, 0, 0.2);
    EXPECT_NEAR(load.body->mass(), 1.0, 1e-4);
}

TEST_F(PhysicsWorld, RemovingABodyRemovesItsJoints) {
    auto a = box(0, 0, 10, 10, engine::BodyType::Static);
    auto b = box(0, 20, 10, 10);
    engine::WeldJointDef def;
    auto weld = physics->newWeldJoint(*a.body, *b.body, def);
    EXPECT_EQ(physics->jointCount(), 1u);
    physics->removeBody(b.body.get());
    EXPECT_TRUE(weld->isRemoved());
    EXPECT_EQ(physics->jointCount(), 0u);
    EXPECT_EQ(weld->reactionForce().y, 0);
    // A joint to a removed body is made removed rather than crashing.
    auto late = physics->newWeldJoint(*a.body, *b.body, def);
    EXPECT_TRUE(late->isRemoved());
}

} // namespace
} // namespace tarvik::test
