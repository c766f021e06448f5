// Contact events arrive after the step, when positions are copied and the world can be
// changed; removals asked for meanwhile wait for the last handler.
#include "engine/physics/box2d_physics.h"
#include "physics_fixture.h"

namespace tarvik::test {
namespace {

using Phase = engine::ContactEvent::Phase;

// The landing tests here share one drop: the crate's lower edge starts at y 110 and the ground's
// top edge is at 190, so it falls 80 pixels, or 2 metres, and touches after about 38 steps.
// Handlers collect what they hear, and the totals are compared once steps() returns. This test
// follows one contact from landing to separation.
TEST_F(PhysicsWorld, ContactsArriveAfterTheStepWithPositionsCopied) {
    auto ground = box(0, 200, 400, 20, engine::BodyType::Static);
    auto crate = box(0, 100, 20, 20);
    auto& world = static_cast<engine::Box2dPhysics&>(*physics).world();
    std::vector<Phase> seen;
    crate.body->onCollision = [&](const engine::ContactEvent& e) {
        seen.push_back(e.phase);
        // Box2D locks its world for the length of a step and does not allow bodies to be created
        // or destroyed until it ends, so a handler called from inside the step could not build
        // anything.
        EXPECT_FALSE(world.IsLocked()) << "delivered outside Box2D's step";
        EXPECT_EQ(crate.object->y, crate.body->position().y) << "positions are copied first";
        EXPECT_EQ(e.self, crate.body.get());
        EXPECT_EQ(e.other, ground.body.get());
        EXPECT_EQ(e.selfFixture, 0);
        // Building is allowed in a handler: the world is unlocked.
        if (e.phase == Phase::Began) box(300, 0, 5, 5);
    };
    steps(60);
    ASSERT_EQ(seen, std::vector<Phase>{Phase::Began});
    // Ground, crate and the small box the handler built once. That box starts at x 300, beyond the
    // ground's right edge at 200, so it falls past without touching it.
    EXPECT_EQ(physics->bodyCount(), 3u);
    crate.body->setPosition({0, -200});
    steps(2);
    EXPECT_EQ(seen, (std::vector<Phase>{Phase::Began, Phase::Ended}));
}

TEST_F(PhysicsWorld, BothBodiesHearTheContactWithSelfAndOtherSwapped) {
    auto ground = box(0, 200, 400, 20, engine::BodyType::Static);
    auto crate = box(0, 100, 20, 20);
    engine::Body *groundSelf = nullptr, *groundOther = nullptr;
    int crateHeard = 0;
    ground.body->onCollision = [&](const engine::ContactEvent& e) {
        groundSelf = e.self;
        groundOther = e.other;
    };
    crate.body->onCollision = [&](const engine::ContactEvent&) { ++crateHeard; };
    steps(60);
    EXPECT_EQ(groundSelf, ground.body.get());
    EXPECT_EQ(groundOther, crate.body.get());
    // One event in 60 steps: the handler counts without looking at the phase, so resting on the
    // ground must not repeat the event.
    EXPECT_EQ(crateHeard, 1);
}

TEST_F(PhysicsWorld, ARemovalInsideAHandlerWaitsForTheLastHandler) {
    auto ground = box(0, 200, 400, 20, engine::BodyType::Static);
    auto crate = box(0, 100, 20, 20);
    auto other = box(0, 40, 20, 20);  // lands on the crate a little later
    int groundHeard = 0;
    bool crateAliveInGroundHandler = false;
    crate.body->onCollision = [&](const engine::ContactEvent& e) {
        if (e.phase == Phase::Began && e.other == ground.body.get()) {
            physics->removeBody(crate.body.get());
            physics->removeBody(crate.body.get());  // twice is harmless
            EXPECT_FALSE(crate.body->isRemoved()) << "not while handlers run";
        }
    };
    ground.body->onCollision = [&](const engine::ContactEvent& e) {
        // Removing the crate also ends its contact with the ground, so Ended events have to be
        // left out of the count.
        if (e.phase != Phase::Began) return;
        ++groundHeard;
        crateAliveInGroundHandler = !e.other->isRemoved();
    };
    const size_t before = physics->bodyCount();
    // 45 steps end between two landings: the crate touches at about step 38, while the other box,
    // with 140 pixels to fall to the ground, needs about 50. The ground therefore hears one Began.
    steps(45);
    EXPECT_EQ(groundHeard, 1);
    EXPECT_TRUE(crateAliveInGroundHandler);
    EXPECT_TRUE(crate.body->isRemoved());
    EXPECT_EQ(physics->bodyCount(), before - 1);
    steps(60);  // the world goes on without it
    EXPECT_GT(other.object->y, 100);
}

TEST_F(PhysicsWorld, ABodyWhoseObjectWasRemovedIsDroppedAtTheNextStep) {
    auto anchor = box(0, 0, 10, 10, engine::BodyType::Static);
    auto crate = box(0, 30, 20, 20);
    engine::WeldJointDef def;
    auto weld = physics->newWeldJoint(*anchor.body, *crate.body, def);
    crate.object->removeSelf();
    EXPECT_FALSE(crate.body->isRemoved());
    // The step finds that the crate's object is gone and drops the body, which takes the weld with
    // it.
    steps(1);
    EXPECT_TRUE(crate.body->isRemoved());
    EXPECT_TRUE(weld->isRemoved());
    EXPECT_EQ(physics->bodyCount(), 1u);
    // The forgotten object is not moved any more.
    EXPECT_EQ(crate.object->y, 30);
}

TEST_F(PhysicsWorld, ARemovedBodyTellsItsFormerPartnerThatTheContactEnded) {
    auto ground = box(0, 200, 400, 20, engine::BodyType::Static);
    auto crate = box(0, 100, 20, 20);
    std::vector<Phase> seen;
    ground.body->onCollision = [&](const engine::ContactEvent& e) { seen.push_back(e.phase); };
    steps(60);
    physics->removeBody(crate.body.get());
    steps(1);
    EXPECT_EQ(seen, (std::vector<Phase>{Phase::Began, Phase::Ended}));
}

// Builds its own world instead of using the fixture, because the world has to be destroyed while
// the body and joint handles are still held. After that, setters are ignored and the getters read
// here answer 0.
TEST(PhysicsLifetime, BodiesAndJointsOutlivingTheirWorldDoNothing) {
    engine::DispatchQueue dispatch;
    auto physics = engine::makeBox2dPhysics(dispatch);
    auto a = std::make_shared<engine::Rect>(10, 10);
    auto b = std::make_shared<engine::Rect>(10, 10);
    auto ba = physics->addBody(a, engine::BodyType::Static, {engine::boxFixture(10, 10)});
    auto bb = physics->addBody(b, engine::BodyType::Dynamic, {engine::boxFixture(10, 10)});
    auto joint = physics->newPivotJoint(*ba, *bb, {});
    physics.reset();
    EXPECT_TRUE(bb->isRemoved());
    EXPECT_TRUE(joint->isRemoved());
    bb->setAngularVelocity(100);
    joint->setMotorSpeed(10);
    EXPECT_EQ(bb->angularVelocity(), 0);
    EXPECT_EQ(joint->motorSpeed(), 0);
}

} // namespace
} // namespace tarvik::test
