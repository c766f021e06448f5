/*
 * Moves object fields over time on a hand-stepped clock and checks the values part way and at the
 * end. Each step advances the clock and then updates the tweens, so 60 frames make 1000 ms. A
 * tween waits out its delay, takes its start values, moves linearly and calls back once; removing
 * the object or cancelling the tween ends it early.
 */
#include <gtest/gtest.h>

#include "engine/display/shape.h"
#include "engine/time/tweens.h"

using namespace engine;

namespace {
struct TweenFixture : ::testing::Test {
    DispatchQueue dispatch;
    Clock clock{dispatch};
    Tweens tweens{clock, dispatch};
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock.advance();
            tweens.update();
        }
    }
};
} // namespace

TEST_F(TweenFixture, MovesEveryNamedFieldLinearlyAfterItsDelayThenCallsBackOnce) {
    auto r = std::make_shared<Rect>(10, 10);
    r->x = 0;
    r->alpha = 1;
    r->rotation = 0;
    int done = 0;
    TweenDef params;
    params.time = 1000;
    params.delay = 500;
    params.x = 100;
    params.alpha = 0;
    params.rotation = 90;
    params.onComplete = [&] { ++done; };
    tweens.to(r, params);
    frames(30);  // the delay
    EXPECT_DOUBLE_EQ(r->x, 0);
    frames(30);  // half way
    EXPECT_NEAR(r->x, 50, 1e-9);
    EXPECT_NEAR(r->alpha, 0.5, 1e-9);
    EXPECT_NEAR(r->rotation, 45, 1e-9);
    EXPECT_EQ(r->y, 0);  // untouched fields stay
    frames(30);
    // Frame 90 is 1500 ms, the delay plus the full time. The 30 frames after it show that the
    // callback is not repeated.
    EXPECT_DOUBLE_EQ(r->x, 100);
    EXPECT_EQ(done, 1);
    frames(30);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(tweens.active(), 0u);
}

TEST_F(TweenFixture, StartValuesAreTakenWhenTheDelayEnds) {
    auto r = std::make_shared<Rect>(10, 10);
    TweenDef params;
    params.time = 100;
    params.delay = 100;
    params.x = 10;
    tweens.to(r, params);
    r->x = 5;  // moved by the game during the delay
    // Six frames use up the 100 ms delay and three more are half of the 100 ms move: 5 + (10 - 5)
    // / 2 = 7.5. A start value taken at the call to to() would give 5 instead.
    frames(6);
    frames(3);
    EXPECT_NEAR(r->x, 7.5, 1e-9);
}

TEST_F(TweenFixture, ARemovedObjectEndsItsTweenWithoutCallingBack) {
    auto r = std::make_shared<Rect>(10, 10);
    bool called = false;
    TweenDef params;
    params.time = 100;
    params.x = 10;
    params.onComplete = [&] { called = true; };
    tweens.to(r, params);
    frames(2);
    r->removeSelf();
    // Far more than the 100 ms the tween had, so a tween still running would have completed and
    // called back.
    frames(20);
    EXPECT_FALSE(called);
    EXPECT_EQ(tweens.active(), 0u);
}

TEST_F(TweenFixture, CancelStopsWhereItIs) {
    auto r = std::make_shared<Rect>(10, 10);
    TweenDef params;
    params.time = 1000;
    params.x = 60;
    auto id = tweens.to(r, params);
    frames(30);
    tweens.cancel(id);
    frames(30);
    // Half of the 1000 ms had passed at the cancel, so x stays half way to 60.
    EXPECT_NEAR(r->x, 30, 1e-9);
}
