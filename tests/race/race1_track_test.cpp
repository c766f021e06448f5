// Race 1's track inside a running race: the welded ground segments, the background's
// parallax, the world-locked front group and its drifting front layer.
#include <gtest/gtest.h>

#include <cmath>

#include "core/settings.h"
#include "race_fixture.h"
#include "tracks/table_track.h"

namespace tarvik::test {
namespace {

struct Race1Track : ::testing::TestWithParam<Device> {
    Harness h{raceOptions(1, 1, GetParam())};
    RaceScene& scene = *raceScene(h);
    const Settings& s = h.settings();
    TableTrack& track = *dynamic_cast<TableTrack*>(scene.track());
};

TEST_P(Race1Track, FourSegmentsHangOnTheirAnchorsAndStayPut) {
    const double H = s.profile.dHeight;
    ASSERT_EQ(track.segments().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const auto& seg = track.segments()[static_cast<size_t>(i)];
        SCOPED_TRACE("segment " + std::to_string(i + 1));
        EXPECT_EQ(seg.image->path(), "media/play/race/1/" + std::to_string(i + 1) + ".png");
        EXPECT_DOUBLE_EQ(seg.image->width(), 1600);
        EXPECT_DOUBLE_EQ(seg.image->height(), 480);
        EXPECT_EQ(seg.image->parent(), scene.worldGroup().get());
        // bottom-left corner at (1600 (i - 1), H), in world-group coordinates
        EXPECT_NEAR(seg.image->x - 800, 1600.0 * i, 1e-3);
        EXPECT_NEAR(seg.image->y + 240, H, 1e-3);
        EXPECT_EQ(seg.body->type(), engine::BodyType::Dynamic);
        EXPECT_EQ(seg.body->fixtureCount(), track.shapes().get(std::to_string(i + 1)).size());
        EXPECT_DOUBLE_EQ(seg.groundWeld->alpha, 0);
        EXPECT_DOUBLE_EQ(seg.groundWeld->width(), 10);
        EXPECT_NEAR(seg.groundWeld->x - 5, 1600.0 * i + 800, 1e-9);  // top-left corner at (.. + 800, -50)
        EXPECT_NEAR(seg.groundWeld->y - 5, -50, 1e-9);
        EXPECT_EQ(seg.anchorBody->type(), engine::BodyType::Static);
        ASSERT_TRUE(seg.levelJoint);
        EXPECT_EQ(seg.levelJoint->kind(), engine::JointKind::Weld);
    }
    EXPECT_NEAR(scene.groundWidth(), 6400, 1e-6);
    // Drive over them for a while: the welds hold every segment where it was built.
    scene.press(Control::Gas);
    h.runMs(8000);
    for (int i = 0; i < 4; ++i) {
        const auto& seg = track.segments()[static_cast<size_t>(i)];
        EXPECT_NEAR(seg.body->position().x, 1600.0 * i + 800, 0.05) << i;
        EXPECT_NEAR(seg.body->position().y, H - 240, 0.05) << i;
        EXPECT_NEAR(seg.body->angle(), 0, 0.01) << i;
    }
}

TEST_P(Race1Track, LayersFollowTheCameraAndTheClimb) {
    const double S = s.profile.scaleQ, H = s.profile.dHeight, W = 6400;
    auto bg = std::dynamic_pointer_cast<engine::Image>(track.layers().object("bg"));
    auto fg = track.layers().object("fg");
    ASSERT_TRUE(bg && fg);
    EXPECT_EQ(bg->path(), "media/play/race/1/bg.jpg");
    EXPECT_DOUBLE_EQ(bg->width(), 1600 / s.profile.qBg);
    EXPECT_DOUBLE_EQ(bg->height(), 640 / s.profile.qBg);
    EXPECT_DOUBLE_EQ(track.getBgHeight(), 640 / s.profile.qBg);
    EXPECT_DOUBLE_EQ(bg->y, H);
    EXPECT_EQ(bg->parent(), scene.backgroundGroup().get());
    EXPECT_DOUBLE_EQ(scene.frontGroup()->xScale, S);
    EXPECT_DOUBLE_EQ(scene.frontGroup()->y, -s.profile.offsetQ);
    EXPECT_EQ(fg->parent(), scene.frontGroup().get());
    auto front = scene.frontGroup();
    EXPECT_EQ(front->child(front->numChildren() - 1), fg);  // drawn over the trees
    scene.press(Control::Gas);
    // The body's y as the race's tick read it (the physics moves it after the tick).
    double bodyY = 0;
    auto listener = h.engine().clock.addFrameListener([&] { bodyY = scene.car().carBody->y; });
    h.runFrames(1);
    double prevY = bodyY, fgY = fg->y;
    int drifted = 0;
    for (int f = 0; f < 60 * 8; ++f) {
        h.runFrames(1);
        const double X = scene.worldGroup()->x / S / 2;
        ASSERT_NEAR(bg->x, X * bg->width() / (2 * W), 1e-9) << "frame " << f;
        ASSERT_NEAR(front->x, X * S * 2, 1e-9) << "frame " << f;  // keeps pace with the ground
        ASSERT_NEAR(front->x, scene.worldGroup()->x, 1e-9);
        const double rise = bodyY > 300 ? prevY - bodyY : 0;
        ASSERT_NEAR(fg->y - fgY, rise / 40, 1e-9) << "frame " << f;  // sinks while the car climbs
        drifted += rise != 0;
        prevY = bodyY;
        fgY = fg->y;
    }
    h.engine().clock.removeFrameListener(listener);
    // On the 480-high profile the body stays above y 300 on race 1, so nothing drifts there.
    if (H >= 640) EXPECT_GT(drifted, 60);
    else EXPECT_EQ(drifted, 0);
    EXPECT_LT(scene.worldGroup()->x, -300);  // the camera has moved on
}

INSTANTIATE_TEST_SUITE_P(Profiles, Race1Track, ::testing::ValuesIn(kDevices),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Race1TrackCar, RaceOneHasNoCompletionAndNoCleanUp) {
    Harness h{raceOptions(1, 1)};
    auto* scene = raceScene(h);
    ASSERT_TRUE(scene);
    EXPECT_FALSE(scene->track()->isComplete);
    EXPECT_FALSE(scene->track()->free);
}

} // namespace
} // namespace tarvik::test
