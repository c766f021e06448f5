// The garage: the row of garages and its recycling, the swipe, input while the row
// moves, the lock badge, the vehicle on show and the exit rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/corner_button.h"
#include "core/director.h"
#include "core/settings.h"
#include "engine/audio/recording_audio.h"
#include "engine/engine.h"
#include "scenes/garage.h"
#include "support/device_profiles.h"
#include "support/harness.h"

using tarvik::Garage;
using tarvik::test::Harness;
using tarvik::test::kDeviceProfiles;
using tarvik::test::onDevice;

namespace {

// Numbers copied out of the garage images, so a layout taken on entry stays as it was while the
// live images move and can be compared later.
struct Placed {
    double x, scale;
};

// Drives the scene as a player would, through touches at named objects, and reads the result from
// the scene, the settings and the audio log. gtest builds a new fixture, and with it a new
// harness, for each test.
struct GarageFixture : ::testing::Test {
    Harness h{{.scene = "garage"}};

    // Looks the scene up at each call because enter() replaces it, so a reference must not be kept
    // across enter(). With another scene current, or none, the cast gives null and the throw ends
    // the test.
    Garage& garage() {
        auto* g = dynamic_cast<Garage*>(h.director().currentScene());
        if (!g) throw std::runtime_error("the garage is not the current scene");
        return *g;
    }
    /// Owns `owned`, makes `current` the current vehicle and enters the garage afresh.
    void enter(int current, std::initializer_list<int> owned = {}) {
        // Ownership and the current vehicle are set before the scene change, as the garage shows
        // them on entry. This only adds vehicles: those unlocked by an earlier enter() in the same
        // test stay owned unless resetGame() is called first.
        for (int id : owned) h.settings().store.unlockCar(id);
        h.settings().store.setCar(current);
        // A failed ASSERT returns from this helper only, not from the test that called it.
        ASSERT_TRUE(h.director().changeScene("garage"));
        h.runMs(600);
    }
    void settle() { h.runMs(600); }
    // Counts the button sounds in the audio log since the log began, so a test takes the count
    // before its input and compares the difference.
    size_t taps() {
        auto& audio = dynamic_cast<engine::RecordingAudio&>(h.engine().audio());
        size_t n = 0;
        for (const auto& p : audio.log()) n += p.path.ends_with("sounds/button.wav");
        return n;
    }
    void tapNamed(const std::string& name) {
        auto obj = h.find(name);
        ASSERT_TRUE(obj) << name;
        auto c = h.centreOf(obj);
        h.tap(c.x, c.y);
    }
    /// A finger put down at x0 and lifted at x1, at height y.
    void swipe(double x0, double x1, double y) {
        // A frame runs after each phase, three in all. Tests that swipe while the row moves must
        // fit these frames into the move.
        h.touch(engine::TouchPhase::Began, x0, y);
        h.runFrames(1);
        h.touch(engine::TouchPhase::Moved, (x0 + x1) / 2, y);
        h.runFrames(1);
        h.touch(engine::TouchPhase::Ended, x1, y);
        h.runFrames(1);
    }
    // 300 in layout units, which lies within the swipe area's 125 to 435; dividing by hQ turns it
    // into a screen height.
    double midY() { return 300 / h.settings().profile.hQ; }
};

/// The garages that show on screen, left to right, with their x and scale.
std::vector<Placed> visibleRow(Garage& g, double screenWidth) {
    std::vector<Placed> out;
    for (const auto& img : g.row()) {
        // width() is the unscaled width, the same for all ten garages, so the scale has to be
        // multiplied in to find the right edge.
        const double w = img->width() * img->xScale;
        // A garage that only touches a screen edge counts as hidden. The one left of the current
        // garage has x = -w, so x + w is 0 and it is dropped; the tolerance keeps rounding from
        // letting it in.
        if (img->x < screenWidth - 1e-6 && img->x + w > 1e-6) out.push_back({img->x, img->xScale});
    }
    std::sort(out.begin(), out.end(), [](const Placed& a, const Placed& b) { return a.x < b.x; });
    return out;
}

// Compares place by place without names, since after a move a different garage may stand in the
// same place. The size check comes first because the loop indexes both lists by the length of
// `want`.
void expectSameLayout(const std::vector<Placed>& got, const std::vector<Placed>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-6) << i;
        EXPECT_NEAR(got[i].scale, want[i].scale, 1e-9) << i;
    }
}

} // namespace

TEST(GarageRow, StartsWithTheCurrentGarageAtTheLeftEdgeAndRecedesToTheRight) {
    for (const auto& p : kDeviceProfiles) {
        SCOPED_TRACE(p.device);
        Harness h(onDevice(p, "garage"));
        auto& s = h.settings();
        auto* g = dynamic_cast<Garage*>(h.director().currentScene());
        ASSERT_TRUE(g);
        auto row = g->row();
        ASSERT_EQ(row.size(), 10u);
        double right = 0;
        for (int i = 1; i <= 10; ++i) {
            auto& img = row[i - 1];
            EXPECT_EQ(img->name, "garage" + std::to_string(i));
            // The second garage has scale 1 and each further one 0.74 of the one before: 1.351 for
            // garage 1, then 1, 0.74, 0.5476 and so on.
            EXPECT_NEAR(img->xScale, std::pow(0.74, i - 2), 1e-12);
            EXPECT_EQ(img->yScale, img->xScale);
            EXPECT_NEAR(img->width(), 280 / s.profile.wQ, 1e-9);
            EXPECT_NEAR(img->height(), 423 / s.profile.hQ, 1e-9);
            EXPECT_NEAR(img->contentBounds().yMin, 150 / s.profile.hQ, 1e-9);  // one top edge for all
            const double w = img->width() * img->xScale;
            if (i == 1) EXPECT_NEAR(img->x, -w, 1e-9);  // just off the left edge
            else EXPECT_NEAR(img->x, right, 1e-9);      // at the right edge of the one before
            // Carries the right edge on to the next garage. In layout units garage 1 spans -378.4
            // to 0, garage 2 spans 0 to 280, garage 3 goes on to 487.2 and garage 4 to about
            // 640.5.
            right = img->x + w;
        }
        EXPECT_NEAR(row[1]->x, 0, 1e-12);  // the current garage
        EXPECT_EQ(row[1]->xScale, 1.0);
        // The row reaches past the right edge of the screen.
        EXPECT_GT(right, s.profile.dWidth);
    }
}

TEST(GarageRow, ThreeStepsOnAndThreeBackShowTheVehiclesInTurnWithTheSameRowOnScreen) {
    for (const auto& p : kDeviceProfiles) {
        SCOPED_TRACE(p.device);
        Harness h(onDevice(p, "garage"));
        h.runMs(600);
        auto* g = dynamic_cast<Garage*>(h.director().currentScene());
        ASSERT_TRUE(g);
        ASSERT_EQ(g->chosenIndex(), 1);
        const double width = h.settings().profile.dWidth;
        const auto entry = visibleRow(*g, width);
        ASSERT_GE(entry.size(), 7u);

        // Each entry is one move and the vehicle expected after it: from 1 up to 4, then back down
        // to 1.
        struct Step {
            bool next;
            int shows;
        } steps[] = {{true, 2}, {true, 3}, {true, 4}, {false, 3}, {false, 2}, {false, 1}};
        for (const auto& step : steps) {
            SCOPED_TRACE(step.shows);
            // The old vehicle is held here so that it can still be asked, after the move, whether
            // it was removed.
            auto before = g->vehicleGroup();
            if (step.next) g->next();
            else g->previous();
            // Checked before a frame has run: the call itself must mark the row as moving and hide
            // the vehicle and the doors.
            EXPECT_EQ(g->pending(), 10);
            EXPECT_FALSE(before->isVisible);  // hidden while the row moves
            EXPECT_FALSE(h.find("garageDoor1")->isVisible);
            h.runMs(600);
            EXPECT_EQ(g->pending(), 0);
            EXPECT_EQ(g->chosenIndex(), step.shows);
            EXPECT_EQ(g->vehicleModule(), "car" + std::to_string(step.shows));
            EXPECT_TRUE(before->isRemoved());  // rebuilt: only one vehicle at a time
            ASSERT_TRUE(g->vehicleGroup());
            EXPECT_TRUE(g->vehicleGroup()->isVisible);
            EXPECT_TRUE(h.find("garageDoor1")->isVisible);
            EXPECT_TRUE(h.find("garageDoor2")->isVisible);
            expectSameLayout(visibleRow(*g, width), entry);
            // The list stays sorted from left to right.
            auto row = g->row();
            EXPECT_TRUE(std::is_sorted(row.begin(), row.end(), [](auto& a, auto& b) { return a->x < b->x; }));
            EXPECT_EQ(row.size(), 10u);
        }
    }
}

TEST(GarageRow, ManyMovesEachWayKeepTheRowOnScreen) {
    Harness h(onDevice(kDeviceProfiles[1], "garage"));
    h.runMs(600);
    auto* g = dynamic_cast<Garage*>(h.director().currentScene());
    // The same cut-off of 960 is used for every layout in this test, so the comparisons leave out
    // garages by one rule.
    const auto entry = visibleRow(*g, 960);
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 5; ++i) {
            g->next();
            // Each move must have ended before the next call, because a step asked for while the
            // row moves is ignored.
            h.runMs(550);
        }
        EXPECT_EQ(g->chosenIndex(), 6);
        for (int i = 0; i < 5; ++i) {
            g->previous();
            h.runMs(550);
        }
        EXPECT_EQ(g->chosenIndex(), 1);
        // Compared with the layout on entry, not with the last round, so small errors that add up
        // over the 30 moves would show.
        expectSameLayout(visibleRow(*g, 960), entry);
    }
}

TEST_F(GarageFixture, TheArrowsStepThroughTheVehiclesAndStopAtBothEnds) {
    enter(1);
    const size_t t0 = taps();
    tapNamed("arrowPrevious");  // already on the first vehicle
    // A swipe to the right, +60, asks for the previous vehicle, which does not exist here. Like
    // the arrow it still sounds, hence two taps and no move.
    swipe(300, 360, midY());
    settle();
    EXPECT_EQ(garage().chosenIndex(), 1);
    EXPECT_EQ(garage().pending(), 0);
    EXPECT_EQ(taps(), t0 + 2);
    tapNamed("arrowNext");
    settle();
    EXPECT_EQ(garage().chosenIndex(), 2);

    enter(6);
    const size_t t1 = taps();
    tapNamed("arrowNext");  // already on the last vehicle
    swipe(360, 300, midY());
    settle();
    EXPECT_EQ(garage().chosenIndex(), 6);
    EXPECT_EQ(taps(), t1 + 2);
    tapNamed("arrowPrevious");
    settle();
    EXPECT_EQ(garage().chosenIndex(), 5);
}

TEST_F(GarageFixture, ASwipeMovesFromTenPixelsOn) {
    struct Case {
        // Finger travel in touch coordinates, not divided by wQ. The limit includes 10 itself: -9
        // stays on 3 while -10 goes on to 4, and -80 is still a single step.
        double dx;
        int shows;
    } cases[] = {{-9, 3}, {-10, 4}, {-80, 4}, {9, 3}, {10, 2}, {0, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        enter(3);
        swipe(480, 480 + c.dx, midY());
        settle();
        EXPECT_EQ(garage().chosenIndex(), c.shows);
    }
}

TEST_F(GarageFixture, ASwipeCountsOnlyWhenTheFingerIsLiftedOverTheArea) {
    enter(3);
    const double top = 125 / h.settings().profile.hQ, bottom = top + 310 / h.settings().profile.hQ;
    // Lifted above and below the area: the area never hears the end.
    h.touch(engine::TouchPhase::Began, 480, midY());
    h.runFrames(1);
    h.touch(engine::TouchPhase::Ended, 380, top - 5);
    h.runFrames(1);
    h.touch(engine::TouchPhase::Began, 480, midY());
    h.runFrames(1);
    h.touch(engine::TouchPhase::Ended, 580, bottom + 5);
    settle();
    EXPECT_EQ(garage().chosenIndex(), 3);
    // Begun outside the area and lifted over it: there is no start to measure from.
    h.touch(engine::TouchPhase::Began, 480, bottom + 5);
    h.runFrames(1);
    // Two earlier touches began at 480 inside the area and were never ended there. Measured from
    // them this lift would be -100 and lead to vehicle 4, so staying on 3 also shows that an old
    // start is not used.
    h.touch(engine::TouchPhase::Ended, 380, midY());
    settle();
    EXPECT_EQ(garage().chosenIndex(), 3);
    // The same swipe inside the area moves.
    swipe(480, 380, midY());
    settle();
    EXPECT_EQ(garage().chosenIndex(), 4);
}

TEST_F(GarageFixture, WhileTheRowMovesEveryControlOnlyTaps) {
    // Vehicle 3 is owned on purpose: if the exit worked during the move it would store 3, so a
    // stored 2 below proves that it was refused.
    enter(2, {2, 3});
    garage().next();
    h.runFrames(6);
    ASSERT_GT(garage().pending(), 0);
    const size_t t0 = taps();
    // These inputs run frames of their own and must all be done before the row arrives, or the
    // later ones would count.
    tapNamed("arrowNext");
    tapNamed("arrowPrevious");
    swipe(480, 380, midY());
    tapNamed("garageExit");
    EXPECT_EQ(taps(), t0 + 4);
    // The index already names the new vehicle while the row is still on its way; the four inputs
    // have not changed it.
    EXPECT_EQ(garage().chosenIndex(), 3);
    EXPECT_EQ(h.director().currentName(), "garage");
    EXPECT_EQ(h.settings().store.game.currentcar, 2);
    settle();
    EXPECT_EQ(garage().pending(), 0);
    EXPECT_EQ(garage().chosenIndex(), 3);
    garage().next();  // input counts again once the row stands still
    settle();
    EXPECT_EQ(garage().chosenIndex(), 4);
}

TEST_F(GarageFixture, ExitStoresTheShownVehicleOnlyWhenItIsOwned) {
    struct Case {
        const char* what;
        int current, steps;
        std::initializer_list<int> owned;
        int stored;
    } cases[] = {
        {"owned, another one", 1, 2, {1, 3}, 3},
        {"not owned", 1, 2, {1}, 1},
        {"the current one", 2, 0, {2}, 2},
        {"owned, stepped back to", 4, -2, {2}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the vehicles unlocked by the case before would still be owned, and "not
        // owned" would store 3 instead of keeping 1.
        h.settings().store.resetGame();
        enter(c.current, c.owned);
        for (int i = 0; i < std::abs(c.steps); ++i) {
            if (c.steps > 0) garage().next();
            else garage().previous();
            settle();
        }
        const size_t t0 = taps();
        testing::internal::CaptureStderr();
        tapNamed("garageExit");
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(taps(), t0 + 1);
        EXPECT_EQ(h.settings().store.game.currentcar, c.stored);
        EXPECT_EQ(h.settings().store.get().currentcar, c.stored);  // as written to data.db
        // The exit asks for the bar whether or not the vehicle is owned. Where no such scene is
        // registered, the message captured from stderr stands as proof of the request.
        if (tarvik::findScene("bar")) EXPECT_EQ(h.director().currentName(), "bar");
        else EXPECT_NE(err.find("no scene \"bar\""), std::string::npos) << err;
    }
}

TEST_F(GarageFixture, TheLockBadgeShowsOnEveryVehicleThatIsNotOwned) {
    enter(1, {1, 3});
    auto lock = h.find("carLock");
    ASSERT_TRUE(lock);
    EXPECT_FALSE(lock->isVisible);  // vehicle 1, owned
    // Indexed by v - 1. The loop starts at 2 because vehicle 1 was checked on entry.
    const bool lockedAt[] = {false, true, false, true, true, true};  // vehicles 1 to 6
    for (int v = 2; v <= 6; ++v) {
        garage().next();
        settle();
        EXPECT_EQ(lock->isVisible, lockedAt[v - 1]) << v;
        // Above the vehicle, under the swipe area.
        auto* layer = lock->parent();
        // The badge is one object for the whole visit, while the vehicle is rebuilt at each step,
        // so their order in the layer is tested anew each time.
        EXPECT_GT(layer->indexOf(lock.get()), layer->indexOf(garage().vehicleGroup().get())) << v;
        EXPECT_EQ(layer->indexOf(h.find("swipeArea").get()), static_cast<int>(layer->numChildren()) - 1) << v;
    }
    // On entry, too: the badge tells about the vehicle shown first.
    enter(2);
    // Found again by name, since `lock` belongs to the visit before. Vehicle 2 is current yet not
    // owned, so being current does not hide the badge.
    EXPECT_TRUE(h.find("carLock")->isVisible);
}

TEST_F(GarageFixture, TheVehicleRollsInWithSpinningWheelsAtThePreviewScale) {
    enter(1);
    auto& s = h.settings();
    garage().next();
    // The frame count is exact: the checks below need the vehicle at its start, before it has
    // begun to roll.
    h.runFrames(30);  // the row arrives in this frame and the vehicle is rebuilt
    ASSERT_EQ(garage().vehicleModule(), "car2");
    auto car = garage().vehicleGroup();
    ASSERT_TRUE(car);
    EXPECT_EQ(car->xScale, s.profile.scaleCarMenu);
    EXPECT_EQ(car->yScale, s.profile.scaleCarMenu);
    // It stands with its bottom-left corner at (500, 355) of the layout.
    EXPECT_NEAR(car->x, 500 / s.profile.wQ, 1e-9);
    EXPECT_NEAR(car->y, 355 / s.profile.hQ, 1e-9);
    auto pictures = std::dynamic_pointer_cast<engine::Group>(car->child(0));
    ASSERT_TRUE(pictures);
    ASSERT_GT(pictures->numChildren(), 0u);
    auto b = pictures->contentBounds();
    // The group's origin is the bottom-left corner of its pictures; y grows downwards, so yMax is
    // the bottom edge.
    EXPECT_NEAR(b.xMin, car->x, 1e-6);
    EXPECT_NEAR(b.yMax, car->y, 1e-6);
    auto wheel = [&](const char* name) { return pictures->findByName(name); };
    ASSERT_TRUE(wheel("wheelfront") && wheel("wheelrear"));
    EXPECT_EQ(wheel("wheelfront")->rotation, 0);
    // Then it rolls in to 590 while both wheels turn to 560 degrees.
    h.runMs(250);
    EXPECT_GT(car->x, 500 / s.profile.wQ);
    EXPECT_LT(car->x, 590 / s.profile.wQ);
    h.runMs(270);
    EXPECT_NEAR(car->x, 590 / s.profile.wQ, 1e-9);
    // 560 is one full turn and 200 degrees more; the rotation is not wrapped at 360.
    EXPECT_NEAR(wheel("wheelfront")->rotation, 560, 1e-9);
    EXPECT_NEAR(wheel("wheelrear")->rotation, 560, 1e-9);
}

TEST_F(GarageFixture, TheLightSwingsToAndFroAndStopsWithTheScene) {
    auto light = h.find("garageLight");
    ASSERT_TRUE(light);
    EXPECT_DOUBLE_EQ(light->anchorY, 0.0);
    // One frame after each turn it has only begun to swing back.
    h.runMs(1500);
    EXPECT_NEAR(light->rotation, 5, 0.01);
    h.runMs(1500);
    EXPECT_NEAR(light->rotation, -5, 0.01);
    h.runMs(1500);
    EXPECT_NEAR(light->rotation, 5, 0.01);
    const size_t tweens = h.engine().tweens.active();
    EXPECT_GE(tweens, 1u);
    h.director().changeScene("map");
    h.runFrames(3);
    EXPECT_TRUE(light->isRemoved());
    // Fewer, not none: the swing never ends by itself, so the count falls only if leaving the
    // scene cancels it.
    EXPECT_LT(h.engine().tweens.active(), tweens);
}

TEST_F(GarageFixture, LeavingWhileTheRowMovesLeavesNothingBehind) {
    enter(1);
    garage().next();
    h.runFrames(10);
    // Taken before the scene changes, because garage() throws once the map is current.
    auto row = garage().row();
    h.director().changeScene("map");
    // Longer than the rest of the move, so a step still waiting to finish would have had time to
    // build a vehicle in the scene that was left.
    h.runMs(700);
    for (auto& img : row) EXPECT_TRUE(img->isRemoved());
    EXPECT_FALSE(h.find("garageCar"));
    EXPECT_EQ(h.director().currentName(), "map");
}

TEST_F(GarageFixture, TheCaptionFollowsTheLanguage) {
    for (const char* lng : {"eng", "rus"}) {
        SCOPED_TRACE(lng);
        h.settings().store.setLang(lng);
        enter(1);
        auto caption = std::dynamic_pointer_cast<engine::Image>(h.find("selectCaption"));
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->path(), std::string("media/menu/") + lng + "/select.png");
        ASSERT_TRUE(caption->texture()) << "the caption's picture is missing";
        // In the top-left corner a margin inside, natural size: the same in both languages.
        auto b = caption->contentBounds();
        EXPECT_DOUBLE_EQ(b.xMin, tarvik::kCornerMargin);
        EXPECT_DOUBLE_EQ(b.yMin, tarvik::kCornerMargin);
        EXPECT_EQ(caption->width(), 160);
        EXPECT_EQ(caption->height(), 100);
    }
}
