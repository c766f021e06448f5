// Race 4: the river is crossed on boards over hidden posts, built only while boards are
// held; pivoted boards turn within their limits (a limit of 0 holds them), the others
// lie loose. The segment pictures carry no body, and boards are never used up.
#include <gtest/gtest.h>

#include <cmath>

#include "tracks/hazards/bridge.h"
#include "tracks_all/track_rig.h"

namespace tarvik::test {
namespace {

BridgeHazard& bridgeOf(TrackRig& rig) {
    auto* b = dynamic_cast<BridgeHazard*>(rig.table().hazard());
    if (!b) throw std::runtime_error("race 4 has no bridge");
    return *b;
}

TEST(Bridge, NoBoardIsBuiltWithoutBoardsInTheInventory) {
    for (int held : {0, 1, 10}) {
        TrackRig rig(4);
        ASSERT_EQ(rig.error, "");
        rig.settings().store.setItemCount(12, held);
        rig.build();
        auto& bridge = bridgeOf(rig);
        EXPECT_EQ(bridge.boards().size(), held > 0 ? 13u : 0u) << held << " boards held";
        EXPECT_TRUE(rig.h.findImages("race/4/board.png").size() == bridge.boards().size());
        // The posts stand either way, and nothing else of the world has a body.
        size_t posts = 0;
        for (const auto& seg : bridge.posts()) posts += seg.size();
        EXPECT_EQ(posts, 9u);
        EXPECT_NEAR(bridge.posts()[0][0].body->position().x, 581, 1e-3);
        for (const auto& seg : rig.table().segments()) EXPECT_FALSE(seg.body) << "the pictures are scenery only";
        EXPECT_EQ(rig.physics->bodyCount(), 4 + 9 + bridge.boards().size()) << "anchors, posts and boards";
        EXPECT_EQ(rig.settings().store.inventory.at(12).cnt, held) << "boards are only read";
    }
}

TEST(Bridge, BoardsTurnWithinTheirLimitsOrLieLoose) {
    TrackRig rig(4);
    rig.settings().store.setItemCount(12, 10);
    rig.build();
    const double H = rig.settings().profile.dHeight;
    auto& bridge = bridgeOf(rig);
    struct Expect {
        double x, limit;
        bool pivoted;
    } expected[] = {
        {350, 0, true},   {885, 20, true},  {1475, 25, true}, {2040, 0, false}, {2490, 0, false}, {2760, 0, false}, {3220, 15, true},
        {3875, 14, true}, {4390, 0, false}, {4860, 25, true}, {5375, 0, false}, {5570, 20, true}, {6135, 0, true},
    };
    ASSERT_EQ(bridge.boards().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const auto& b = bridge.boards()[i];
        SCOPED_TRACE("board at " + std::to_string(expected[i].x));
        EXPECT_NEAR(b.body->position().x, expected[i].x, 1e-3);
        EXPECT_DOUBLE_EQ(b.view->width(), 516);
        EXPECT_DOUBLE_EQ(b.view->height(), 21);
        ASSERT_EQ(b.pivots.size(), expected[i].pivoted ? 1u : 0u);
        if (!expected[i].pivoted) continue;
        EXPECT_TRUE(b.pivots[0]->isLimitEnabled());
        EXPECT_NEAR(b.pivots[0]->lowerLimit(), -expected[i].limit, 1e-4);
        EXPECT_NEAR(b.pivots[0]->upperLimit(), expected[i].limit, 1e-4);
    }
    // A load far out on a pivoted board turns it to its limit and no further; a fixed
    // board does not turn; a loose board pushed along moves.
    auto& seesaw = bridge.boards()[1];
    auto& fixed = bridge.boards()[0];
    auto& loose = bridge.boards()[3];
    for (int f = 0; f < 240; ++f) {
        seesaw.body->applyForce({0, 4000}, {seesaw.body->position().x + 240, H - 90});
        fixed.body->applyForce({0, 4000}, {fixed.body->position().x + 240, H - 95});
        loose.body->applyForce({300, 0}, loose.body->position());
        rig.physics->step();
    }
    EXPECT_NEAR(seesaw.body->angle(), 20, 0.8);
    EXPECT_NEAR(fixed.body->angle(), 0, 1.5);
    EXPECT_GT(loose.body->position().x, 2040 + 20);
}

TEST(Bridge, TheBoardShapeIsOneFlatQuadrilateralOfTheWorld) {
    TrackRig rig(4);
    const auto& board = rig.table().shapes().get("board");
    ASSERT_EQ(board.size(), 1u);
    const auto& f = board[0];
    ASSERT_EQ(f.polygon.size(), 4u);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const auto& p : f.polygon) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    EXPECT_NEAR(maxX - minX, 511, 2);
    EXPECT_NEAR(maxY - minY, 20, 1);
    EXPECT_DOUBLE_EQ(f.density, 20);
    EXPECT_DOUBLE_EQ(f.friction, 1.5);
    EXPECT_DOUBLE_EQ(f.bounce, 0);
    EXPECT_EQ(f.filter.categoryBits, 1);
    EXPECT_EQ(f.filter.maskBits, 0xFFFF);
}

} // namespace
} // namespace tarvik::test
