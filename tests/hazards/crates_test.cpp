// The crate stacks of race 8: a joint holds at its bounds and breaks just past them,
// stacks stand at rest with every joint, and a heavy blow takes them apart.
#include <gtest/gtest.h>

#include "engine/physics/box2d_physics.h"
#include "hazard_rig.h"
#include "tracks/hazards/crate_stacks.h"

namespace tarvik::test {
namespace {

/// A block as heavy as a vehicle (category 1, as vehicle bodies are) sent at the stacks at
/// 6 m/s, just clear of the lip of the run-up in front of them (188 above the bottom).
std::pair<engine::RectPtr, engine::BodyPtr> ramTheStacks(TrackRig& rig) {
    const double H = rig.settings().profile.dHeight;
    auto ram = rig.h.engine().display().newRect(rig.world.get(), 300, H - 215, 140, 46);
    auto body = rig.physics->addBody(ram, engine::BodyType::Dynamic, {engine::boxFixture(140, 46, 2, 0.5, 0)});
    body->setLinearVelocity({240, 0});
    return {ram, body};
}

TEST(CrateStacks, AJointBreaksOnlyPastItsBounds) {
    const engine::Point bounds{300, 650};
    const struct {
        engine::Point force;
        bool breaks;
    } cases[] = {
        {{300, 0}, false},   {{-300, 0}, false},   {{0, 650}, false},   {{0, -650}, false},   {{300, -650}, false},
        {{300.01, 0}, true}, {{-300.01, 0}, true}, {{0, 650.01}, true}, {{0, -650.01}, true}, {{0, 0}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(breaksJoint(c.force, bounds), c.breaks) << c.force.x << ", " << c.force.y;
}

TEST(CrateStacks, SevenStacksOfSeventeenPiecesStandWithAllTheirJoints) {
    for (const Device& device : {kIPhone, kAndroid, kIPad}) {
        TrackRig rig(8, device);
        rig.build();
        auto& crates = dynamic_cast<CrateStacks&>(*rig.table().hazard());
        ASSERT_EQ(crates.stacks().size(), 7u) << device.name;
        for (const auto& s : crates.stacks()) {
            EXPECT_EQ(s.pieces.size(), 17u);
            EXPECT_EQ(s.jn.size(), 21u);
        }
        // Every piece has its picture, with the two names that carry two dots.
        EXPECT_EQ(rig.h.findImages("box1/2.2..png").size(), 7u);
        EXPECT_EQ(rig.h.findImages("box1/2.4..png").size(), 7u);
        for (int f = 0; f < 600; ++f) {
            rig.track->processBackground(6400, 0, 0);
            rig.physics->step();
        }
        EXPECT_EQ(crates.intactJoints(), 7u * 21u) << device.name << ": ten seconds at rest";
        // The pieces have settled where they were built, not slid off.
        const auto& first = crates.stacks().front();
        EXPECT_NEAR(first.pieces.back()->x, 350 + 105, 6);
    }
}

TEST(CrateStacks, ABlowTakesAStackApart) {
    TrackRig rig(8, kIPhone);
    rig.build();
    auto& crates = dynamic_cast<CrateStacks&>(*rig.table().hazard());
    for (int f = 0; f < 60; ++f) {
        rig.track->processBackground(6400, 0, 0);
        rig.physics->step();
    }
    const auto ram = ramTheStacks(rig);
    for (int f = 0; f < 60; ++f) {
        rig.track->processBackground(6400, 0, 0);
        rig.physics->step();
    }
    EXPECT_LT(crates.intactJoints(), 7u * 21u) << "the blow breaks joints";
    const size_t left = crates.intactJoints();
    for (int f = 0; f < 60; ++f) {
        rig.track->processBackground(6400, 0, 0);
        rig.physics->step();
    }
    EXPECT_LE(crates.intactJoints(), left) << "a broken joint is never restored";
}

/// How many crate pieces Box2D holds asleep.
size_t sleepingPieces(const CrateStacks& crates) {
    size_t n = 0;
    for (const auto& s : crates.stacks())
        for (const auto& b : s.bodies) n += !static_cast<const engine::Box2dBody&>(*b).raw()->IsAwake();
    return n;
}

TEST(CrateStacks, APileLeftBehindTheScreenSleepsAndABlowStillTakesItApart) {
    TrackRig rig(8, kIPhone);
    rig.build();
    auto& crates = dynamic_cast<CrateStacks&>(*rig.table().hazard());
    // The camera far past the stacks (its left edge at 4000): nothing would ever sleep by
    // Box2D's own bounds, the pile trembles above them.
    int frames = 0;
    for (; frames < 600 && sleepingPieces(crates) < 7u * 17u; ++frames) {
        rig.track->processBackground(6400, -2000, 0);
        rig.physics->step();
    }
    EXPECT_EQ(sleepingPieces(crates), 7u * 17u) << "every piece sleeps";
    EXPECT_LT(frames, 300) << "within five seconds";
    EXPECT_EQ(crates.intactJoints(), 7u * 21u);
    const double x = crates.stacks().front().pieces.back()->x;
    for (int f = 0; f < 60; ++f) {
        rig.track->processBackground(6400, -2000, 0);
        rig.physics->step();
    }
    EXPECT_EQ(sleepingPieces(crates), 7u * 17u) << "nothing woke it";
    EXPECT_EQ(crates.stacks().front().pieces.back()->x, x) << "asleep, a piece stays put";
    const auto ram = ramTheStacks(rig);
    for (int f = 0; f < 60; ++f) {
        rig.track->processBackground(6400, -2000, 0);
        rig.physics->step();
    }
    EXPECT_LT(sleepingPieces(crates), 7u * 17u) << "the blow wakes the pile";
    EXPECT_LT(crates.intactJoints(), 7u * 21u) << "and breaks joints";
}

TEST(CrateStacks, JointsAreTestedOnlyOnTheTracksFrames) {
    TrackRig rig(8, kIPhone);
    rig.build();
    auto& crates = dynamic_cast<CrateStacks&>(*rig.table().hazard());
    const auto ram = ramTheStacks(rig);
    for (int f = 0; f < 60; ++f) rig.physics->step();  // no processBackground: the world's end is on screen
    EXPECT_EQ(crates.intactJoints(), 7u * 21u);
}

} // namespace
} // namespace tarvik::test
