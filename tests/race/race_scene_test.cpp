// The race scene through the headless game: building, finish and fall per profile, the
// camera, tilting, the controls, the end of a race and its routing, and the teardown.
#include <gtest/gtest.h>

#include <cmath>

#include "core/corner_button.h"
#include "core/director.h"
#include "core/settings.h"
#include "engine/audio/recording_audio.h"
#include "race_fixture.h"
#include "tracks/countdown.h"

namespace tarvik::test {
namespace {

using State = RaceScene::State;

// Runs its tests once for each device profile. The members initialise in declaration order and
// both references are taken from h, so h has to stay first.
struct RaceOnDevice : ::testing::TestWithParam<Device> {
    Harness h{raceOptions(1, 1, GetParam())};
    RaceScene& scene = *raceScene(h);
    const Settings& s = h.settings();
};

TEST_P(RaceOnDevice, BuildsFourGroupsAndScalesAndShiftsTheWorld) {
    ASSERT_EQ(h.director().currentName(), "play");
    auto root = h.director().currentView;
    // The count is asserted before the children are indexed, since the checks below read child(0)
    // to child(3). The order is also the drawing order: background, world, front, HUD.
    ASSERT_EQ(root->numChildren(), 4u);
    EXPECT_EQ(root->child(0), scene.backgroundGroup());
    EXPECT_EQ(root->child(1), scene.worldGroup());
    EXPECT_EQ(root->child(2), scene.frontGroup());
    EXPECT_EQ(root->child(3), scene.hudGroup());
    // The zoom belongs to the world group, which is also moved up by offsetQ. Background and HUD
    // stay at scale 1, and the ground width below is in world units, before the zoom.
    EXPECT_DOUBLE_EQ(scene.worldGroup()->xScale, s.profile.scaleQ);
    EXPECT_DOUBLE_EQ(scene.worldGroup()->yScale, s.profile.scaleQ);
    EXPECT_DOUBLE_EQ(scene.worldGroup()->y, -s.profile.offsetQ);
    EXPECT_DOUBLE_EQ(scene.backgroundGroup()->xScale, 1);
    EXPECT_DOUBLE_EQ(scene.hudGroup()->xScale, 1);
    EXPECT_NEAR(scene.groundWidth(), 6400, 1e-6);
    EXPECT_EQ(scene.state(), State::Play);
    EXPECT_TRUE(h.engine().touch.multitouch());
}

TEST_P(RaceOnDevice, IsWonOnceTheBodyPassesTheEndOfTheGroundLessFiftyTimesTheZoom) {
    // A zoom of 1.5 puts the finish at 6400 - 75 = 6325. The body is set half a unit before it and
    // then half a unit past it, so a threshold that moves by more than that fails the test.
    const double finish = 6400 - 50 * s.profile.scaleQ;
    placeBody(scene, finish - 0.5, 300);
    h.runFrames(1);
    EXPECT_EQ(scene.state(), State::Play);
    placeBody(scene, finish + 0.5, 300);
    h.runFrames(1);
    EXPECT_EQ(scene.state(), State::IsWin);
    h.runFrames(1);  // the win runs a millisecond later
    EXPECT_TRUE(scene.ended());
    EXPECT_EQ(scene.ending(), RaceScene::Ending::Won);
}

TEST_P(RaceOnDevice, IsLostOnceTheBodyFallsOneHundredFiftyBelowTheScreen) {
    // The limit is compared with the body's y in world units, without the zoom: a profile 640 high
    // loses the race below 790.
    const double bottom = s.profile.dHeight + 150;
    placeBody(scene, 400, bottom - 0.5);
    h.runFrames(1);
    EXPECT_EQ(scene.state(), State::Play);
    placeBody(scene, 400, bottom + 0.5);
    h.runFrames(1);
    EXPECT_EQ(scene.state(), State::GameOver);
    // The fall is seen in one frame and the race ends in the next, the same two steps as a win.
    h.runFrames(1);
    EXPECT_TRUE(scene.ended());
    EXPECT_EQ(scene.ending(), RaceScene::Ending::Fell);
}

// The body is past the finish and below the fall limit at once, so the resulting state shows which
// test comes first. Swapping the two checks in the scene would turn this win into a loss.
TEST_P(RaceOnDevice, FinishIsTestedBeforeFall) {
    placeBody(scene, 6400, s.profile.dHeight + 400);
    h.runFrames(1);
    EXPECT_EQ(scene.state(), State::IsWin);
}

INSTANTIATE_TEST_SUITE_P(Profiles, RaceOnDevice, ::testing::ValuesIn(kDevices),
                         [](const auto& info) { return std::string(info.param.name); });

// The tests above work out their limits from the profile and would follow a changed zoom or height
// without complaint. The figures written out here pin the profile values themselves.
TEST(RaceThresholds, MatchTheProfilesFigures) {
    // The numbers a player of each profile meets: finish at 6325 with zoom 1.5, 6340 with
    // 1.2; lost below 790 on the first column.
    struct Case {
        Device device;
        double finish, fall;
    } cases[] = {{kDevices[0], 6325, 790}, {kDevices[1], 6340, 630}, {kDevices[2], 6315, 918}, {kDevices[3], 6322.5, 790}};
    // The third case, for example, needs a zoom of 1.7 (6400 - 85 = 6315) and a height of 768 (768
    // + 150 = 918).
    for (const auto& c : cases) {
        Harness h{raceOptions(1, 1, c.device)};
        EXPECT_DOUBLE_EQ(6400 - 50 * h.settings().profile.scaleQ, c.finish) << c.device.name;
        EXPECT_DOUBLE_EQ(h.settings().profile.dHeight + 150, c.fall) << c.device.name;
    }
}

// Fixture for the tests that need one device only: race 1 with the default profile. As above, h
// comes first because scene and s refer into it, and each test gets a new harness.
struct Race1 : ::testing::Test {
    Harness h{raceOptions(1, 1)};
    RaceScene& scene = *raceScene(h);
    const Settings& s = h.settings();
};

TEST_F(Race1, TheCameraWaitsTillTheBodyIsThreeHundredIntoTheScreenThenKeepsItThere) {
    h.runFrames(30);
    const double x = scene.car().carBody->x;
    // A precondition: the car at its start has to be less than 300 pixels into the screen, or the
    // unmoved camera checked next would prove nothing.
    ASSERT_LE(x * s.profile.scaleQ, 300);
    EXPECT_DOUBLE_EQ(scene.worldGroup()->x, 0);
    placeBody(scene, 1000, 300);
    double onScreen = 0;
    // The position on screen is sampled by a frame listener while the frame runs, so it pairs the
    // body with the camera of that same frame.
    auto listener = h.engine().clock.addFrameListener([&] { onScreen = h.centreOf(scene.car().carBody).x; });
    h.runFrames(1);
    h.engine().clock.removeFrameListener(listener);
    // With a zoom of 1.5 the body at 1000 lies 1500 pixels into the world, so the camera goes to
    // -1500 + 300 = -1200.
    EXPECT_NEAR(scene.worldGroup()->x, -(1000 * s.profile.scaleQ) + 300, 0.01);  // Box2D keeps floats
    // The body's centre is then 300 pixels from the left edge of the screen.
    EXPECT_NEAR(onScreen, 300, 0.01);
}

TEST_F(Race1, TheCameraAndTheTrackStopOnceTheWorldsRightEndIsOnScreen) {
    // The right end comes into view when -worldX + D >= 6400 * S.
    const double S = s.profile.scaleQ, D = s.profile.dWidth;
    // Solves -worldX + D = 6400 * S for the body, with worldX = -(x * S) + 300. If S is 1.5 and D
    // is 960, lastX is (9600 - 960 + 300) / 1.5 = 5960.
    const double lastX = (6400 * S - D + 300) / S;  // the body x that brings the end into view
    placeBody(scene, lastX + 1, 300);
    h.runFrames(1);
    const double cameraAtEnd = scene.worldGroup()->x;
    // The frame that brings the end into view still follows the body, so the camera comes to rest
    // S pixels beyond the exact edge, not clamped to it.
    EXPECT_NEAR(cameraAtEnd, -((lastX + 1) * S) + 300, 0.01);
    EXPECT_GE(-cameraAtEnd + D, 6400 * S);
    const double frontX = scene.frontGroup()->x;
    // Another 39 units would move a following camera clearly. The place must still lie before the
    // finish, or the last check for Play fails; with the figures above it is 6000 against 6325.
    placeBody(scene, lastX + 40, 300);
    h.runFrames(1);
    EXPECT_DOUBLE_EQ(scene.worldGroup()->x, cameraAtEnd);
    EXPECT_DOUBLE_EQ(scene.frontGroup()->x, frontX);  // processBackground no longer runs
    EXPECT_EQ(scene.state(), State::Play);
}

TEST_F(Race1, HoldingATiltButtonAddsTwentyDegreesPerSecondEachFrameUpToThreeHundred) {
    h.runMs(600);  // the overlay is gone, the car has settled
    placeBody(scene, 600, 100);
    std::vector<double> afterStep, afterTick;
    // Between frames the physics changes the turn (the wheels' joints, the ground); the
    // rule is checked against whatever the step left.
    auto hook = h.engine().addStepHook([&] { afterStep.push_back(scene.car().body->angularVelocity()); });
    // The tick value of a frame is compared with the step value of the frame before, because the
    // tilt is applied before the physics steps. The two lists therefore need one entry per frame
    // each.
    auto listener = h.engine().clock.addFrameListener([&] { afterTick.push_back(scene.car().body->angularVelocity()); });
    scene.press(Control::TiltRight);
    h.runFrames(20);
    scene.release(Control::TiltRight);
    scene.press(Control::TiltLeft);
    h.runFrames(40);
    scene.release(Control::TiltLeft);
    h.runFrames(5);
    h.engine().removeStepHook(hook);
    h.engine().clock.removeFrameListener(listener);
    // 20 frames to the right, 40 to the left and 5 with nothing held. The index ranges in the loop
    // below repeat these figures and have to change with them.
    ASSERT_EQ(afterTick.size(), 65u);
    // The first frame has no earlier step to compare with, so the body is taken to be without turn
    // after it was placed.
    double before = 0;
    for (size_t i = 0; i < afterTick.size(); ++i) {
        double expect = before;
        // The limit is tested before the addition, not after it: a turn of 290 still becomes 310,
        // while one of 300 or more is left as it is. The small tolerance absorbs float rounding at
        // the limit.
        if (i < 20 && before < 300 - 1e-3) expect = before + 20;
        // The mirror case for the left button. From frame 60 neither condition holds, so the tilt
        // must leave the turn alone: releasing the button does not brake the rotation.
        if (i >= 20 && i < 60 && before > -300 + 1e-3) expect = before - 20;
        EXPECT_NEAR(afterTick[i], expect, 1e-3) << "frame " << i;
        // Carries the turn the physics left behind into the next round, so an error in one frame
        // does not add up over the later ones.
        before = afterStep[i];
    }
}

TEST_F(Race1, FifteenFramesOfTiltFromRestReachThreeHundredAndHoldThere) {
    h.runMs(600);
    // With the physics' own turning taken out after each step, the tilt alone is seen.
    double kept = 0;
    // The listener stores the turn after the tilt has acted and this hook writes it back after the
    // step. What joints and ground contribute is thus dropped, and the tilt adds up undisturbed.
    auto hook = h.engine().addStepHook([&] { scene.car().body->setAngularVelocity(kept); });
    auto listener = h.engine().clock.addFrameListener([&] { kept = scene.car().body->angularVelocity(); });
    placeBody(scene, 600, 100);
    scene.press(Control::TiltRight);
    // 14 frames of 20 give 280, the fifteenth reaches 300, and ten more must not go beyond it.
    h.runFrames(14);
    EXPECT_NEAR(kept, 280, 1e-3);
    h.runFrames(1);
    EXPECT_NEAR(kept, 300, 1e-3);
    h.runFrames(10);
    EXPECT_NEAR(kept, 300, 1e-3);
    scene.release(Control::TiltRight);
    // The stored turn and the body are both set to zero, so that the hook cannot bring the old 300
    // back. Fifteen frames of -20 then end at -300.
    kept = 0;
    scene.car().body->setAngularVelocity(0);
    scene.press(Control::TiltLeft);
    h.runFrames(15);
    EXPECT_NEAR(kept, -300, 1e-3);
    h.runFrames(3);
    EXPECT_NEAR(kept, -300, 1e-3);
    h.engine().removeStepHook(hook);
    h.engine().clock.removeFrameListener(listener);
}

// The latest press decides the direction, and a release counts only if its direction is the
// current one. Without that check, lifting the left finger late would cancel a right tilt still
// being held.
TEST_F(Race1, ReleasingATiltButtonOnlyCentresItsOwnDirection) {
    scene.press(Control::TiltLeft);
    EXPECT_EQ(scene.tilt(), RaceScene::Tilt::Left);
    scene.press(Control::TiltRight);
    EXPECT_EQ(scene.tilt(), RaceScene::Tilt::Right);
    scene.release(Control::TiltLeft);
    EXPECT_EQ(scene.tilt(), RaceScene::Tilt::Right);
    scene.release(Control::TiltRight);
    EXPECT_EQ(scene.tilt(), RaceScene::Tilt::Center);
}

/// Records what the controls did to the vehicle.
struct PedalLog {
    std::vector<std::string> calls;
    // Puts recording wrappers in place of the car's two pedal functions and still passes every
    // call on, so the vehicle behaves as usual. The wrappers keep a pointer to this log, which
    // must therefore stay where it is while the car can call them.
    void attach(RaceCar& car) {
        // The originals are copied before they are replaced. A wrapper that looked up car.run at
        // call time would find itself and never return.
        auto run = car.run, stop = car.stop;
        car.run = [this, run](bool on) {
            calls.push_back(on ? "run+" : "run-");
            run(on);
        };
        car.stop = [this, stop](bool on) {
            calls.push_back(on ? "stop+" : "stop-");
            stop(on);
        };
    }
};

TEST_F(Race1, ControlsSitInTheCornersAndPressOnTouchAndReleaseOnLift) {
    // By now the loading overlay, which covers the first half second, is gone.
    h.runMs(600);
    auto gas = h.find("btnrun"), brake = h.find("btnstop"), left = h.find("btnleft"), right = h.find("btnright");
    ASSERT_TRUE(gas && brake && left && right);
    auto gb = gas->contentBounds(), bb = brake->contentBounds(), lb = left->contentBounds(), rb = right->contentBounds();
    // Gas fills the lower right corner and left tilt the lower left one. Their partners, brake and
    // right tilt, sit 10 pixels further in.
    EXPECT_NEAR(gb.xMax, s.profile.dWidth, 1e-6);
    EXPECT_NEAR(gb.yMax, s.profile.dHeight, 1e-6);
    EXPECT_NEAR(lb.xMin, 0, 1e-6);
    EXPECT_NEAR(lb.yMax, s.profile.dHeight, 1e-6);
    EXPECT_NEAR(rb.xMin - lb.xMax, 10, 1e-6);
    EXPECT_NEAR(gb.xMin - bb.xMax, 10, 1e-6);
    EXPECT_NEAR(bb.yMax, s.profile.dHeight, 1e-6);
    auto label = h.find("tobar");
    ASSERT_TRUE(label);
    const auto lb2 = label->contentBounds();
    EXPECT_NEAR(lb2.xMin, tarvik::kCornerMargin, 1e-6);
    EXPECT_NEAR(lb2.yMin, tarvik::kCornerMargin, 1e-6);
    auto bar = h.find("barButton");
    ASSERT_TRUE(bar);
    // The button is centred on its label, so the touch area follows the text if its bounds change.
    EXPECT_NEAR(bar->x, (lb2.xMin + lb2.xMax) / 2, 1e-9);
    EXPECT_NEAR(bar->y, (lb2.yMin + lb2.yMax) / 2, 1e-9);

    PedalLog log;
    log.attach(scene.car());
    auto c = h.centreOf(gas);
    h.touch(engine::TouchPhase::Began, c.x, c.y, 1);
    h.runFrames(1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"run+"}));
    auto t = h.centreOf(left);
    h.touch(engine::TouchPhase::Began, t.x, t.y, 2);  // a second finger at the same time
    h.runFrames(1);
    EXPECT_EQ(scene.tilt(), RaceScene::Tilt::Left);
    // Each finger is lifted under its own number, and each lift must release just the control that
    // finger was holding.
    h.touch(engine::TouchPhase::Ended, c.x, c.y, 1);
    h.touch(engine::TouchPhase::Ended, t.x, t.y, 2);
    h.runFrames(1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"run+", "run-"}));
    EXPECT_EQ(scene.tilt(), RaceScene::Tilt::Center);
}

TEST_F(Race1, SlidingFromGasOntoBrakeReleasesTheGasWithoutPressingTheBrake) {
    h.runMs(600);
    PedalLog log;
    log.attach(scene.car());
    auto g = h.centreOf(h.find("btnrun")), b = h.centreOf(h.find("btnstop"));
    // The touch begins on the gas, and its later moves are still handled by that pedal even though
    // they land on the brake.
    h.touch(engine::TouchPhase::Began, g.x, g.y);
    h.touch(engine::TouchPhase::Moved, b.x, b.y);
    // A second move outside the gas gives the second release in the log. Lifting the finger there
    // adds none.
    h.touch(engine::TouchPhase::Moved, b.x, b.y - 3);
    h.touch(engine::TouchPhase::Ended, b.x, b.y - 3);
    h.runFrames(1);
    // One release per move outside the gas pedal; nothing reaches the brake.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"run+", "run-", "run-"}));
}

TEST_F(Race1, CancelledTouchesLetGoOfPedalsAndTiltButNeverLeaveTheRace) {
    h.runMs(600);
    PedalLog log;
    log.attach(scene.car());
    auto g = h.centreOf(h.find("btnrun")), b = h.centreOf(h.find("btnstop"));
    // Despite its name, l is the centre of the right tilt button, hence the Tilt::Right expected
    // below.
    auto l = h.centreOf(h.find("btnright")), bar = h.centreOf(h.find("barButton"));
    h.touch(engine::TouchPhase::Began, g.x, g.y, 1);
    h.touch(engine::TouchPhase::Began, b.x, b.y, 2);
    h.touch(engine::TouchPhase::Began, l.x, l.y, 3);
    // Touching down on the bar button does not leave the race yet. The cancel that follows must
    // not be taken for a completed tap.
    h.touch(engine::TouchPhase::Began, bar.x, bar.y, 4);
    h.runFrames(1);
    EXPECT_EQ(scene.tilt(), RaceScene::Tilt::Right);
    // The window loses focus: the system cancels every touch.
    for (long finger : {1L, 2L, 3L, 4L}) h.touch(engine::TouchPhase::Cancelled, g.x, g.y, finger);
    // The cancels all carry the position of the gas pedal, so the controls have to be let go by
    // finger number and not by where the event lies.
    h.runFrames(5);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"run+", "stop+", "run-", "stop-"}));
    EXPECT_EQ(scene.tilt(), RaceScene::Tilt::Center);
    EXPECT_EQ(scene.state(), State::Play);
    EXPECT_FALSE(scene.ended());
}

// The camera is put at D - 6400 * S, where -worldX + D equals 6400 * S exactly and following
// stops. The vehicle itself is not moved, so it keeps its speed for the comparison.
TEST_F(Race1, TheBrakeStillActsOnTheLastStretch) {
    h.runMs(600);
    auto g = h.centreOf(h.find("btnrun")), b = h.centreOf(h.find("btnstop"));
    h.touch(engine::TouchPhase::Began, g.x, g.y);
    h.runMs(1500);
    h.touch(engine::TouchPhase::Ended, g.x, g.y);
    // The camera at the world's right end, as on the last stretch: the scene leaves it there.
    scene.worldGroup()->x = s.profile.dWidth - 6400 * s.profile.scaleQ;
    // Each call runs the game on by ten frames, so measuring also moves the vehicle.
    auto speed = [&] {  // pixels per frame, over ten frames
        const double x0 = scene.car().carBody->x;
        h.runFrames(10);
        return (scene.car().carBody->x - x0) / 10;
    };
    // A vehicle that hardly moves would make the ratio below meaningless, so it must first do more
    // than one pixel per frame.
    const double rolling = speed();
    ASSERT_GT(rolling, 1) << "the vehicle is under way";
    h.touch(engine::TouchPhase::Began, b.x, b.y);
    h.runMs(1500);
    // The brake slows the vehicle and turns it back, as anywhere else on the track.
    EXPECT_LT(speed(), 0.2 * rolling);
    h.touch(engine::TouchPhase::Ended, b.x, b.y);
}

// No frame is run between the keys, so each one has to take effect within the key call itself,
// even with the loading overlay still up.
TEST_F(Race1, KeysAndGamepadDriveTheSameControls) {
    PedalLog log;
    log.attach(scene.car());
    h.key("right");
    h.key("d");  // a second gas key while the first is held presses nothing more
    // The first gas key is let go while the second is held, so no release is logged until "d"
    // comes up too.
    h.key("right", false);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"run+"}));
    h.key("d", false);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"run+", "run-"}));
    h.key("pad_lt");
    h.key("pad_lt", false);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"run+", "run-", "stop+", "stop-"}));
    h.key("up");
    EXPECT_EQ(scene.tilt(), RaceScene::Tilt::Left);
    // The later tilt key wins over the one already held. When it is let go, the direction falls
    // back to the older key instead of to the centre, unlike the plain press and release calls.
    h.key("s");
    EXPECT_EQ(scene.tilt(), RaceScene::Tilt::Right);
    h.key("s", false);  // the other tilt key is still held
    EXPECT_EQ(scene.tilt(), RaceScene::Tilt::Left);
    h.key("up", false);
    EXPECT_EQ(scene.tilt(), RaceScene::Tilt::Center);
    h.key("pad_right");
    EXPECT_EQ(scene.tilt(), RaceScene::Tilt::Right);
    h.key("pad_right", false);
    h.key("e");
    EXPECT_EQ(scene.tilt(), RaceScene::Tilt::Right);
    h.key("e", false);
    h.key("pad_back");  // the gamepad's Back leaves; Escape pauses
    EXPECT_TRUE(scene.ended());
    EXPECT_EQ(scene.ending(), RaceScene::Ending::Left);
}

TEST_F(Race1, GameOverEndsTheRaceAtOnceAndALaterOneIsNotHeard) {
    auto& countdown = *h.ctx().countdown;
    // The clock is started just so that the end of the race can be seen to stop it.
    countdown.newCountdown(scene.frontGroup().get(), 0, 0, {0, 30, nullptr});
    countdown.run();
    // The event is handled inside the dispatch: the race has ended before any further frame runs,
    // with multitouch off and the listener gone.
    h.engine().events.dispatchEvent("game_over");
    EXPECT_TRUE(scene.ended());
    EXPECT_EQ(scene.ending(), RaceScene::Ending::Hazard);
    EXPECT_FALSE(countdown.isRunning());
    EXPECT_FALSE(h.engine().touch.multitouch());
    EXPECT_EQ(h.engine().events.listenerCount("game_over"), 0u);
    // With the listener removed, a second event finds nobody and the ending stays as it was.
    h.engine().events.dispatchEvent("game_over");
    EXPECT_EQ(scene.ending(), RaceScene::Ending::Hazard);
    // The result card waits for the player; its last button leads to the bar.
    h.runFrames(2);
    EXPECT_EQ(h.director().currentName(), "play");
    ASSERT_TRUE(scene.card());
    scene.card()->choose(2);
    h.runFrames(2);
    EXPECT_EQ(h.director().currentName(), "bar");
}

TEST_F(Race1, GameOverAfterTheFinishIsNotHeard) {
    placeBody(scene, 6400, 300);
    h.runFrames(1);
    // The finish is seen but the race has not ended yet. This is the gap in which a hazard could
    // otherwise overwrite the win.
    ASSERT_EQ(scene.state(), State::IsWin);
    h.engine().events.dispatchEvent("game_over");  // within the millisecond before the win
    h.runFrames(1);
    EXPECT_EQ(scene.ending(), RaceScene::Ending::Won);
}

TEST_F(Race1, TheBarButtonLeavesAsLostStopsTheClockAndGoesToTheBar) {
    auto& countdown = *h.ctx().countdown;
    countdown.newCountdown(scene.frontGroup().get(), 0, 0, {1, 0, nullptr});
    countdown.run();
    // A weak pointer does not keep the world alive, so its expiry shows when the last owner lets
    // go.
    std::weak_ptr<engine::Physics> world = scene.physicsHandle();
    ASSERT_TRUE(h.tapObject("barButton"));
    EXPECT_FALSE(countdown.isRunning());
    h.runFrames(2);
    EXPECT_EQ(h.director().currentName(), "bar");
    // The world steps on for 300 ms after the teardown, then it is released.
    EXPECT_FALSE(world.expired());
    // 320 ms goes just past the 300 ms the world is still stepped for.
    h.runMs(320);
    EXPECT_TRUE(world.expired());
    EXPECT_EQ(h.engine().events.listenerCount("game_over"), 0u);
}

TEST_F(Race1, TheOverlayCoversTheFirstHalfSecondThenTheEngineStarts) {
    auto* audio = dynamic_cast<engine::RecordingAudio*>(&h.engine().audio());
    ASSERT_TRUE(audio);
    // Searches the whole log, so it tells whether a sound was ever started, not whether it is
    // still playing.
    auto played = [&](const std::string& path) {
        for (const auto& e : audio->log())
            if (e.path == path) return true;
        return false;
    };
    EXPECT_TRUE(h.find("loader"));
    EXPECT_TRUE(played("media/sounds/race/run1.mp3"));
    EXPECT_FALSE(played("media/sounds/car_start.mp3"));
    // 460 ms is still inside the half second; another 60 make 520, just past it. The start sound
    // must come with the overlay's removal and not before.
    h.runMs(460);
    EXPECT_TRUE(h.find("loader"));
    h.runMs(60);
    EXPECT_FALSE(h.find("loader"));
    EXPECT_TRUE(played("media/sounds/car_start.mp3"));
}

TEST_F(Race1, TheMusicPlaysOnChannelOneUntilTheSceneIsLeft) {
    auto* audio = dynamic_cast<engine::RecordingAudio*>(&h.engine().audio());
    ASSERT_TRUE(audio);
    const auto* music = audio->playing(1);
    ASSERT_TRUE(music);
    EXPECT_EQ(music->path, "media/sounds/race/run1.mp3");
    EXPECT_TRUE(music->stream);
    EXPECT_EQ(music->loops, -1);
    ASSERT_TRUE(h.tapObject("barButton"));
    h.runFrames(2);
    // Looks through the log instead of at channel 1, because another sound may have taken the
    // channel over by now. A log entry keeps its stop frame either way.
    for (const auto& p : audio->log())
        if (p.path == "media/sounds/race/run1.mp3") {
            EXPECT_TRUE(p.stopFrame) << "the race music still plays";
        }
}

TEST_F(Race1, LeavingStopsTheClockThenCallsTheTracksCleanUpOnceBeforeTheSwitch) {
    auto& countdown = *h.ctx().countdown;
    countdown.newCountdown(scene.frontGroup().get(), 0, 0, {1, 0, nullptr});
    countdown.run();
    int freed = 0;
    bool clockStoppedFirst = false;
    std::string sceneAtFree;
    // Takes the place of the track's own clean-up and notes what holds at the moment of the call.
    // The order of clock, clean-up and switch can be seen only from in here.
    scene.track()->free = [&] {
        ++freed;
        clockStoppedFirst = !countdown.isRunning();
        sceneAtFree = h.director().currentName();
    };
    ASSERT_TRUE(h.tapObject("barButton"));
    // The clean-up has run within the tap itself. The frames further down carry out the switch,
    // which must not call it a second time.
    EXPECT_EQ(freed, 1);
    EXPECT_TRUE(clockStoppedFirst);
    EXPECT_EQ(sceneAtFree, "play");
    h.runFrames(3);
    EXPECT_EQ(freed, 1);
}

TEST_F(Race1, AWinWritesTheTracksProgressBeforeTheRaceEnds) {
    std::vector<std::string> order;
    // Notes whether the race had already ended when progress was due, so a wrong order shows up as
    // a different text in the list.
    scene.track()->isComplete = [&] { order.push_back(scene.ended() ? "complete after end" : "complete"); };
    scene.track()->free = [&] { order.push_back("free"); };
    placeBody(scene, 6400, 300);
    // One frame sees the finish, the second carries out the win.
    h.runFrames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"complete", "free"}));
    EXPECT_EQ(scene.ending(), RaceScene::Ending::Won);
}

// Here no button, win or loss has ended the race before the scene is left, so leaving has to do
// the same clean-up by itself, and once only.
TEST_F(Race1, ASwitchFromElsewhereEndsTheRaceOnTheWayOut) {
    int freed = 0;
    scene.track()->free = [&] { ++freed; };
    h.director().changeScene("bar");
    h.runFrames(1);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(h.director().currentName(), "bar");
    EXPECT_FALSE(h.engine().touch.multitouch());
    EXPECT_EQ(h.engine().events.listenerCount("game_over"), 0u);
}

TEST_F(Race1, TheApplicationsExitEndsTheRun) {
    h.engine().events.dispatchEvent("applicationExit");
    EXPECT_TRUE(h.engine().quitRequested());
}

// Race 1 leads to quest2 and race 10 to the intro, whatever the quest. Race 2 leads to quest4 with
// quest 4 alone; the remaining cases go to the bar.
TEST(RaceRouting, AWinLeadsWhereTheStorySays) {
    struct Case {
        int race, quest;
        const char* scene;
    } cases[] = {
        {1, -1, "quest2"}, {1, 2, "quest2"}, {2, 4, "quest4"},  {2, -1, "bar"},   {2, 3, "bar"},
        {3, 4, "bar"},     {9, -1, "bar"},   {10, -1, "intro"}, {10, 4, "intro"},
    };
    for (const auto& c : cases) EXPECT_EQ(RaceScene::sceneAfterWin(c.race, c.quest), c.scene) << c.race << "/" << c.quest;
}

TEST(RaceRouting, WinningTheLastRaceOpensTheIntroFromTheResultCard) {
    Harness h{raceOptions(10, 1)};
    RaceScene* scene = raceScene(h);
    ASSERT_TRUE(scene);
    placeBody(*scene, 6400, 300);
    h.runFrames(1);  // the finish is seen
    EXPECT_EQ(h.director().currentName(), "play");
    h.runFrames(1);  // the win: progress written, race ended, the result card shows
    EXPECT_EQ(h.director().currentName(), "play");
    ASSERT_TRUE(scene->card());
    h.key("return");  // "Go on"
    h.runFrames(1);  // the switch
    EXPECT_EQ(h.director().currentName(), "intro");
}

TEST(RaceRouting, ARaceWhoseTableIsMissingGoesBackToTheBarWithoutCrashing) {
    // Declared before the harness so that it is in place when the race loads, and destroyed after
    // it.
    EmptyDataFolder empty;
    Harness h{raceOptions(1, 1)};
    h.runFrames(3);
    EXPECT_EQ(h.director().currentName(), "bar");
}

} // namespace
} // namespace tarvik::test
