// The ghost of the best run: kept when a race is won in a new best time, and driven
// beside the vehicle from its stored poses when the race is driven again.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/settings.h"
#include "engine/engine.h"
#include "race/ghost.h"
#include "race_fixture.h"
#include "store/preferences.h"

namespace tarvik::test {
namespace {

struct GhostFolder : ::testing::Test {
    std::filesystem::path docs = std::filesystem::temp_directory_path() / ("tarvik-ghost-" + std::to_string(::getpid()));
    void SetUp() override {
        std::filesystem::remove_all(docs);
        std::filesystem::create_directories(docs);
    }
    void TearDown() override { std::filesystem::remove_all(docs); }
    HarnessOptions options(std::vector<std::string> more = {}) {
        more.insert(more.end(), {"--data-dir", docs.string()});
        return raceOptions(1, 1, kDevices[0], more);
    }
    /// A won race 1 with the autopilot, which keeps its run as the best.
    void winOnce() {
        Harness h{options({"--autopilot"})};
        ::testing::internal::CaptureStdout();
        for (int i = 0; i < 60 * 60 && !h.engine().quitRequested(); ++i) h.runFrames(1);
        ASSERT_NE(::testing::internal::GetCapturedStdout().find("won in"), std::string::npos);
    }
};

TEST_F(GhostFolder, AWinKeepsItsRunAndTheNextRaceDrivesItsGhost) {
    winOnce();
    GhostRun run;
    ASSERT_TRUE(loadGhost(docs, 1, 1, run));
    EXPECT_EQ(run.parts, 4);  // the back layer, two wheels, the body
    EXPECT_GT(run.frames(), 60u * 10);
    EXPECT_TRUE(std::filesystem::exists(ghostTapePath(docs, 1, 1)));
    {
        std::ifstream tape(ghostTapePath(docs, 1, 1));
        std::string all((std::istreambuf_iterator<char>(tape)), {});
        EXPECT_NE(all.find("seed " + std::to_string(run.seed)), std::string::npos);
        EXPECT_NE(all.find(" press gas"), std::string::npos);
    }

    Harness h{options()};
    RaceScene* scene = raceScene(h);
    ASSERT_TRUE(scene);
    const GhostPlayer* ghost = scene->ghost();
    ASSERT_TRUE(ghost);
    EXPECT_DOUBLE_EQ(ghost->view()->alpha, GhostPlayer::kAlpha);
    // Behind the vehicle: before its first picture in the world group.
    const auto& world = *scene->worldGroup();
    EXPECT_LT(world.indexOf(ghost->view().get()), world.indexOf(scene->car().poseParts.front().get()));
    h.runFrames(120);
    const size_t f = ghost->frame() - 1;
    for (size_t i = 0; i < 4; ++i) {
        const Pose& want = run.poses[f * 4 + i];
        const auto& copy = ghost->view()->child(i);
        EXPECT_DOUBLE_EQ(copy->x, want.x) << i;
        EXPECT_DOUBLE_EQ(copy->y, want.y) << i;
        EXPECT_DOUBLE_EQ(copy->rotation, want.rotation) << i;
    }
    EXPECT_TRUE(ghost->view()->isVisible);
}

TEST_F(GhostFolder, SwitchedOffOrDamagedThereIsNoGhostAndNoHarm) {
    winOnce();
    {
        Harness h{options()};
        Preferences(h.settings().store.database()).setGhost(false);
    }
    {
        Harness h{options()};
        ASSERT_TRUE(raceScene(h));
        EXPECT_FALSE(raceScene(h)->ghost());
        Preferences(h.settings().store.database()).setGhost(true);
    }
    {
        std::ofstream damaged(ghostPath(docs, 1, 1), std::ios::trunc);
        damaged << "tarvik ghost 1\nseed 3\nparts 4\n1 2 3 4 5\n";  // not a whole frame
    }
    Harness h{options()};
    ASSERT_TRUE(raceScene(h));
    EXPECT_FALSE(raceScene(h)->ghost());
    h.runFrames(30);
    EXPECT_FALSE(raceScene(h)->ended());
}

} // namespace
} // namespace tarvik::test
