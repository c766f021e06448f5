// Every moving layer of races 2 to 10 as the scenery tables say: where it stands after N
// frames for a given camera X and rise R, on a profile with qBg < 1 and one with qBg > 1.
// The expected places are worked out here from the rules (parallax x = base + X*w/(k*W),
// self-scrolling with its wraps, drift -R/d under the guard), not read from the tables.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>

#include "track_rig.h"

namespace tarvik::test {
namespace {

constexpr double W = 6400;

struct P {
    double H, D, q, S, O;
};

/// Drift under a guard: each frame, while the guard layer's y is within its limit, the
/// layer moves by dy and the guard layer by guardDy.
double drifted(double y, double dy, int frames, double guardY, double guardDy, double limit, bool strict = false) {
    for (int i = 0; i < frames; ++i) {
        if (strict ? !(guardY < limit) : !(guardY <= limit)) break;
        y += dy;
        guardY += guardDy;
    }
    return y;
}

/// A piece that scrolls left by v a frame and wraps to a fixed x0.
double scrolled(double x, double v, int frames, double w, double x0) {
    for (int i = 0; i < frames; ++i) {
        x -= v;
        if (x <= -w) x = x0;
    }
    return x;
}

/// A chained pair: a piece that wraps goes right after its partner, gap times the
/// partner's width beyond the partner's place at the end of the frame.
struct Pair {
    double a, b;
};
Pair chained(double a, double b, double v, int frames, double w, double gap = 1, bool strict = false) {
    auto past = [&](double x) { return strict ? x < -w : x <= -w; };
    for (int i = 0; i < frames; ++i) {
        a -= v;
        b -= v;
        if (past(a)) a = b + gap * w;
        else if (past(b)) b = a + gap * w;
    }
    return {a, b};
}

using Place = std::function<double(const P&, int n, double X, double R)>;

struct LayerCase {
    int race;
    const char* layer;
    int frames;
    double X, R;
    Place x, y;
};

Place at(double v) {
    return [v](const P&, int, double, double) { return v; };
}

const LayerCase kCases[] = {
    // Race 2: the sky pair at parallax 1, bg2 and bg with drift; the guard on bg is strict.
    {2, "sky", 1, -1000, 0, [](const P& p, int, double X, double) { return X * (3200 / p.q) / W; }, at(0)},
    {2, "bg2", 5, -1000, 4, [](const P& p, int, double X, double) { return X * (1368 / p.q) / (3 * W); },
     [](const P& p, int n, double, double R) { return p.H - n * R / 20; }},
    {2, "bg", 5, -1000, 4, [](const P& p, int, double X, double) { return X * (1600 / p.q) / (2 * W); },
     [](const P& p, int n, double, double R) { return p.H - n * R / 10; }},
    {2, "bg", 8, -2500, -100, [](const P& p, int, double X, double) { return X * (1600 / p.q) / (2 * W); },
     [](const P& p, int, double, double) { return p.H + 50; }},  // stopped on reaching H + 50
    {2, "bg2", 8, -2500, -100, [](const P& p, int, double X, double) { return X * (1368 / p.q) / (3 * W); },
     [](const P& p, int, double, double) { return p.H + 25; }},

    // Race 3: bg still, two sky pieces wrapping to w - 1, bg2 twice at two depths.
    {3, "bg", 6, -1000, 6, at(0), [](const P& p, int n, double, double R) { return p.H - n * R / 60; }},
    {3, "skyA", 10, -1000, 0, at(-10), [](const P& p, int, double, double) { return p.H; }},
    {3, "skyA", 2600, 0, 0, [](const P& p, int n, double, double) { double w = 1487 / p.q; return scrolled(0, 1, n, w, w - 1); }, nullptr},
    {3, "skyB", 2600, 0, 0, [](const P& p, int n, double, double) { double w = 1487 / p.q; return scrolled(w, 1, n, w, w - 1); }, nullptr},
    {3, "bg2A", 7, -1800, 3, [](const P& p, int, double X, double) { return -50 + X * (1692 / p.q) / (4 * W); },
     [](const P& p, int n, double, double R) { return p.H - 50 / p.q - n * R / 30; }},
    {3, "bg2B", 7, -1800, 3, [](const P& p, int, double X, double) { return X * (1692 / p.q) / (2 * W); },
     [](const P& p, int n, double, double R) { return p.H - n * R / 20; }},
    {3, "bg2B", 300, -1800, -30, nullptr,
     [](const P& p, int n, double, double R) { return drifted(p.H, -R / 20, n, p.H - 50 / p.q, -R / 30, p.H + 30); }},
    {3, "fg", 3, -1234, 50, [](const P& p, int, double X, double) { return X * p.S * 2; },
     [](const P& p, int, double, double) { return -p.O / p.S; }},

    // Race 4: river pieces chained at 4 a frame, three clouds wrapping beyond the right
    // edge, bg2 sliding right, bg1 at twice its share; nothing drifts.
    {4, "sky", 9, -1500, 40, at(0), [](const P& p, int, double, double) { return 640 / p.q; }},
    {4, "bg3", 9, -1500, 40, at(0), [](const P& p, int, double, double) { return p.H; }},
    {4, "riverA", 700, 0, 0, [](const P& p, int n, double, double) { double w = 1556 / p.q; return chained(0, w, 4, n, w).a; }, nullptr},
    {4, "riverB", 700, 0, 0, [](const P& p, int n, double, double) { double w = 1556 / p.q; return chained(0, w, 4, n, w).b; }, nullptr},
    {4, "sky1", 3000, 0, 0, [](const P& p, int n, double, double) { return scrolled(0, 0.5, n, 523 / p.q, p.D + 1); }, nullptr},
    {4, "sky2", 3000, 0, 0, [](const P& p, int n, double, double) { return scrolled(0, 1, n, 993 / p.q, p.D + 2); }, nullptr},
    {4, "sky3", 3000, 0, 0, [](const P& p, int n, double, double) { return scrolled(0, 1.5, n, 498 / p.q, p.D + 3); }, nullptr},
    {4, "bg2", 1, -2000, 0, [](const P& p, int, double X, double) { double b = p.D - 1600 / p.q; return b + 2 * X * b / W; },
     [](const P& p, int, double, double) { return p.H; }},
    {4, "bg1", 1, -2000, 0, [](const P& p, int, double X, double) { return 2 * X * (515 / p.q) / W; }, nullptr},

    // Race 5: two cloud groups chained, bg and the bg2 pair with drift.
    {5, "cloudA", 2500, 0, 0, [](const P& p, int n, double, double) { double w = 2179 / p.q; return chained(0, w, 1, n, w).a; }, at(0)},
    {5, "cloudB", 2500, 0, 0, [](const P& p, int n, double, double) { double w = 2179 / p.q; return chained(0, w, 1, n, w).b; }, at(0)},
    {5, "bg", 4, -900, 10, [](const P& p, int, double X, double) { return X * (1600 / p.q) / (4 * W); },
     [](const P& p, int n, double, double R) { return p.H - n * R / 50; }},
    {5, "bg2", 4, -900, 10, [](const P& p, int, double X, double) { return X * (3384 / p.q) / (2 * W); },
     [](const P&, int n, double, double R) { return -n * R / 30; }},
    {5, "bg2", 12, -900, -3000, nullptr,
     [](const P& p, int n, double, double R) { return drifted(0, -R / 30, n, 0, -R / 30, p.H + 30); }},

    // Race 6: the sky, three cloud groups whose pieces wrap strictly below -w, bg, the
    // bg2 pair at parallax 1, and the front layer group at 3 X drifting by R/5.
    {6, "sky", 3, -1700, 30, [](const P& p, int, double X, double) { return X * (1600 / p.q) / (4 * W); },
     [](const P& p, int, double, double) { return p.H; }},
    {6, "c1a", 1500, 0, 0, [](const P& p, int n, double, double) { double w = 1600 / p.q; return chained(0, w, 1, n, w, 1, true).a; },
     [](const P& p, int, double, double) { return p.H - 100 / p.S; }},
    {6, "c1b", 1500, 0, 0, [](const P& p, int n, double, double) { double w = 1600 / p.q; return chained(0, w, 1, n, w, 1, true).b; }, nullptr},
    {6, "c2a", 1500, 0, 0, [](const P& p, int n, double, double) { double w = 1600 / p.q; return chained(0, w, 2, n, w, 1, true).a; },
     [](const P& p, int, double, double) { return p.H + 50 / p.S; }},
    {6, "c3b", 1500, 0, 0, [](const P& p, int n, double, double) { double w = 1600 / p.q; return chained(0, w, 3, n, w, 1, true).b; },
     [](const P& p, int, double, double) { return p.H + 200 / p.S; }},
    {6, "bg", 5, -1700, 20, [](const P& p, int, double X, double) { return X * (1600 / p.q) / (4 * W); },
     [](const P& p, int n, double, double R) { return p.H - n * R / 50; }},
    {6, "bg2", 5, -1700, 20, [](const P& p, int, double X, double) { return X * (3200 / p.q) / W; },
     [](const P&, int n, double, double R) { return -n * R / 20; }},
    {6, "fg", 5, -1700, 20, [](const P&, int, double X, double) { return 3 * X; },
     [](const P& p, int n, double, double R) { return -p.O - n * R / 5; }},
    {6, "fg", 40, -1700, -400, nullptr,
     [](const P& p, int n, double, double R) { return drifted(-p.O, -R / 5, n, 0, -R / 20, p.H + 200); }},

    // Race 7: the sky, a chained cloud pair, bg, the two reed groups paced by the width of
    // reeds2, two mud strips whose pieces keep 1.5 widths apart, water and the front reeds.
    {7, "sky", 2, -1100, 0, [](const P& p, int, double X, double) { return X * (1600 / p.q) / (4 * W); },
     [](const P& p, int, double, double) { return 640 / p.q; }},
    {7, "sky1B", 1700, 0, 0, [](const P& p, int n, double, double) { double w = 1600 / p.q; return chained(0, w, 1, n, w).b; }, nullptr},
    {7, "bg", 6, -1100, 5, [](const P& p, int, double X, double) { return X * (1600 / p.q) / (4 * W); },
     [](const P& p, int n, double, double R) { return p.H - n * R / 50; }},
    {7, "reeds2", 6, -1100, 5, [](const P& p, int, double X, double) { return 2 * X * (2130 / p.q) / W; },
     [](const P&, int n, double, double R) { return -n * R / 20; }},
    {7, "reeds1", 6, -1100, 5, [](const P& p, int, double X, double) { return 4 * X * (2130 / p.q) / W; },
     [](const P&, int n, double, double R) { return -n * R / 20; }},
    {7, "mud1a", 900, 0, 0, [](const P& p, int n, double, double) { double w = 1149 / p.q; return chained(0, 1.5 * w, 3, n, w, 1.5).a; },
     [](const P& p, int, double, double) { return 420 / p.q; }},
    {7, "mud1b", 900, 0, 0, [](const P& p, int n, double, double) { double w = 1149 / p.q; return chained(0, 1.5 * w, 3, n, w, 1.5).b; }, nullptr},
    {7, "mud2a", 900, 0, 0, [](const P& p, int n, double, double) { double w = 1149 / p.q; return chained(0, 1.5 * w, 6, n, w, 1.5).a; },
     [](const P& p, int, double, double) { return 570 / p.q; }},
    {7, "mud2b", 900, 0, 0, [](const P& p, int n, double, double) { double w = 1149 / p.q; return chained(0, 1.5 * w, 6, n, w, 1.5).b; }, nullptr},
    {7, "waterB", 800, 0, 0, [](const P& p, int n, double, double) { double w = 1600 / p.q; return chained(0, w, 4, n, w).b; },
     [](const P& p, int, double, double) { return p.H; }},
    {7, "fg", 2, -1100, 0, [](const P&, int, double X, double) { return 1.5 * X; }, at(0)},

    // Race 8: the sky pair at 2 a frame, bg1 and bg2 drifting, the bg3 pair at 1.5 times
    // its share; the guard is bg2 itself.
    {8, "skyB", 1000, 0, 0, [](const P& p, int n, double, double) { double w = 1600 / p.q; return chained(0, w, 2, n, w).b; },
     [](const P& p, int, double, double) { return 640 / p.q; }},
    {8, "bg1", 3, -2200, 15, [](const P& p, int, double X, double) { return X * (1600 / p.q) / (2 * W); },
     [](const P& p, int n, double, double R) { return p.H - n * R / 50; }},
    {8, "bg2", 3, -2200, 15, [](const P& p, int, double X, double) { return X * (1600 / p.q) / W; },
     [](const P& p, int n, double, double R) { return p.H - n * R / 30; }},
    {8, "bg3", 3, -2200, 15, [](const P& p, int, double X, double) { return 1.5 * X * (3200 / p.q) / W; },
     [](const P&, int n, double, double R) { return -n * R / 20; }},
    {8, "bg1", 10, -2200, -300, nullptr,
     [](const P& p, int n, double, double R) { return drifted(p.H, -R / 50, n, p.H, -R / 30, p.H + 30); }},

    // Race 9: four layers at parallax 2 whose widths make them faster towards the front.
    {9, "bg1", 2, -2600, 25, [](const P& p, int, double X, double) { return X * (1600 / p.q) / (2 * W); },
     [](const P& p, int, double, double) { return 640 / p.q; }},
    {9, "bg2", 2, -2600, 25, [](const P& p, int, double X, double) { return X * (3200 / p.q) / (2 * W); },
     [](const P&, int n, double, double R) { return -n * R / 30; }},
    {9, "bg3", 2, -2600, 25, [](const P& p, int, double X, double) { return X * (4800 / p.q) / (2 * W); },
     [](const P&, int n, double, double R) { return -n * R / 20; }},
    {9, "bg4", 2, -2600, 25, [](const P& p, int, double X, double) { return X * (6400 / p.q) / (2 * W); },
     [](const P&, int n, double, double R) { return -n * R / 10; }},
    {9, "fg", 2, -2600, 25, [](const P& p, int, double X, double) { return X * p.S * 2; }, at(0)},

    // Race 10: bg1 still but drifting, bg2, three sky pieces at 1, 2 and 3 a frame
    // wrapping beyond the right edge, the bg3 pair.
    {10, "bg1", 4, -2000, 10, at(0), [](const P& p, int n, double, double R) { return p.H - n * R / 50; }},
    {10, "bg2", 4, -2000, 10, [](const P& p, int, double X, double) { return X * (1596 / p.q) / (2 * W); },
     [](const P& p, int n, double, double R) { return p.H - n * R / 40; }},
    {10, "sky1", 2000, 0, 0, [](const P& p, int n, double, double) { return scrolled(0, 1, n, 1600 / p.q, p.D + 10); }, nullptr},
    {10, "sky2", 2000, 0, 0, [](const P& p, int n, double, double) { double w = 1600 / p.q; return scrolled(w / 2, 2, n, w, p.D + 10); }, nullptr},
    {10, "sky3", 2000, 0, 0, [](const P& p, int n, double, double) { double w = 1600 / p.q; return scrolled(w, 3, n, w, p.D + 10); },
     [](const P& p, int, double, double) { return 640 / p.q; }},
    {10, "bg3", 4, -2000, 10, [](const P& p, int, double X, double) { return X * (2130 / p.q) / (2 * W); },
     [](const P&, int n, double, double R) { return -n * R / 10; }},
    {10, "fg2", 3, -2000, 10, [](const P& p, int, double X, double) { return X * p.S * 2 / 4; }, at(0)},
};

struct LayerRules : ::testing::TestWithParam<Device> {};

TEST_P(LayerRules, EveryMovingLayerStandsWhereItsRuleSays) {
    Harness game(deviceOptions(GetParam()));
    // One built track per race held for the whole test keeps its pictures loaded.
    std::vector<std::unique_ptr<TrackRig>> keep;
    for (int race = 2; race <= 10; ++race) {
        keep.push_back(std::make_unique<TrackRig>(game, race));
        keep.back()->build();
    }
    for (const LayerCase& c : kCases) {
        // A fresh track for every case: the layers start from their places.
        TrackRig rig(game, c.race);
        ASSERT_TRUE(rig.track) << rig.error;
        rig.build();
        ASSERT_TRUE(rig.table().layers().errors().empty()) << rig.table().layers().errors().front();
        const Settings& s = rig.settings();
        const P p{s.profile.dHeight, s.profile.dWidth, s.profile.qBg, s.profile.scaleQ, s.profile.offsetQ};
        auto obj = rig.layer(c.layer);
        ASSERT_TRUE(obj) << "race " << c.race << " has no layer " << c.layer;
        for (int i = 0; i < c.frames; ++i) rig.track->processBackground(W, c.X, c.R);
        const std::string what = "race " + std::to_string(c.race) + " " + c.layer + " after " + std::to_string(c.frames) + " frames at X " +
                                 std::to_string(c.X) + ", R " + std::to_string(c.R);
        if (c.x) {
            EXPECT_NEAR(obj->x, c.x(p, c.frames, c.X, c.R), 1e-6) << what;
        }
        if (c.y) {
            EXPECT_NEAR(obj->y, c.y(p, c.frames, c.X, c.R), 1e-6) << what;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, LayerRules, ::testing::Values(kAndroid, kIPad),
                         [](const auto& info) { return std::string(info.param.name); });

// The front groups: their own scale, shift and pace (the layers inside are above).
struct FrontCase {
    int race;
    bool scaled;
    bool shifted;
    bool worldLocked;
};
const FrontCase kFronts[] = {
    {2, true, false, false},  {3, true, false, false}, {4, true, true, true},  {5, false, false, false}, {6, false, false, false},
    {7, false, false, false}, {8, true, true, true},   {9, true, true, false}, {10, true, true, true},
};

TEST(FrontGroups, TakeTheirScaleShiftAndPaceFromTheirTable) {
    Harness game;
    for (const FrontCase& c : kFronts) {
        TrackRig rig(game, c.race);
        ASSERT_TRUE(rig.track) << rig.error;
        rig.build();
        const Settings& s = rig.settings();
        const std::string what = "race " + std::to_string(c.race);
        EXPECT_DOUBLE_EQ(rig.front->xScale, c.scaled ? s.profile.scaleQ : 1) << what;
        EXPECT_DOUBLE_EQ(rig.front->yScale, c.scaled ? s.profile.scaleQ : 1) << what;
        EXPECT_DOUBLE_EQ(rig.front->y, c.shifted ? -s.profile.offsetQ : 0) << what;
        rig.track->processBackground(W, -800, 0);
        EXPECT_DOUBLE_EQ(rig.front->x, c.worldLocked ? -800 * s.profile.scaleQ * 2 : 0) << what;
    }
}

// Scaled sub-groups of the fronts without a scale of their own (races 5 and 6).
TEST(FrontGroups, TreeAndFrontLayerGroupsCarryTheWorldsZoomAndShift) {
    Harness game;
    for (auto [race, id] : {std::pair{5, "trees"}, std::pair{6, "fg"}}) {
        TrackRig rig(game, race);
        rig.build();
        auto g = rig.layer(id);
        ASSERT_TRUE(g);
        EXPECT_DOUBLE_EQ(g->xScale, rig.settings().profile.scaleQ) << race;
        EXPECT_DOUBLE_EQ(g->y, -rig.settings().profile.offsetQ) << race;
    }
}

TEST(FrontGroups, Race10DrawsItsTenPiecesFromTheShortAndTheLongOne) {
    TrackRig rig(10);
    rig.build();
    auto fg1 = std::dynamic_pointer_cast<engine::Group>(rig.layer("fg1"));
    auto fg2 = std::dynamic_pointer_cast<engine::Group>(rig.layer("fg2"));
    ASSERT_TRUE(fg1 && fg2);
    ASSERT_EQ(fg1->numChildren(), 10u);
    double left = -50;
    for (const auto& c : fg1->children()) {
        auto img = std::dynamic_pointer_cast<engine::Image>(c);
        ASSERT_TRUE(img);
        const bool shortOne = img->path().ends_with("/fg11.png");
        EXPECT_TRUE(shortOne || img->path().ends_with("/fg12.png")) << img->path();
        EXPECT_DOUBLE_EQ(img->width(), shortOne ? 322 : 1600);
        EXPECT_DOUBLE_EQ(img->height(), 640);
        EXPECT_DOUBLE_EQ(img->x, left);
        left += img->width();
    }
    ASSERT_EQ(fg2->numChildren(), 12u);
    EXPECT_DOUBLE_EQ(fg2->child(11)->x, 11 * 960);
}

TEST(FrontGroups, Race7DrawsTenReedClumpsAtRandom) {
    TrackRig rig(7);
    rig.build();
    auto fg = std::dynamic_pointer_cast<engine::Group>(rig.layer("fg"));
    ASSERT_TRUE(fg);
    ASSERT_EQ(fg->numChildren(), 10u);
    const double w = 782 / rig.settings().profile.qBg;
    for (size_t i = 0; i < fg->numChildren(); ++i) {
        auto img = std::dynamic_pointer_cast<engine::Image>(fg->child(i));
        ASSERT_TRUE(img);
        EXPECT_TRUE(std::regex_search(img->path(), std::regex("/race/7/fg[1-4]\\.png$"))) << img->path();
        EXPECT_NEAR(img->x, static_cast<double>(i) * w, 1e-9);
    }
}

TEST(DriftGuards, WatchTheLayersTheirTablesName) {
    const std::pair<int, const char*> guards[] = {{2, "bg"},     {3, "bg2A"}, {5, "bg2"}, {6, "bg2"},
                                                  {7, "reeds2"}, {8, "bg2"},  {9, "bg3"}, {10, "bg2"}};
    Harness game;
    for (auto [race, layer] : guards) {
        TrackRig rig(game, race);
        ASSERT_TRUE(rig.table().table().guard) << race;
        EXPECT_EQ(rig.table().table().guard->layer, layer) << race;
        EXPECT_EQ(rig.table().table().guard->strict, race == 2) << race;
    }
    TrackRig four(game, 4);
    EXPECT_FALSE(four.table().table().guard);
}

TEST(BgHeight, IsTheHeightOfTheDesignatedLayer) {
    struct Case {
        int race;
        double height;  // design height, divided by qBg in the game
    } cases[] = {{2, 640}, {3, 640}, {4, 640}, {5, 640}, {6, 640}, {7, 640}, {8, 640}, {9, 640}, {10, 640}};
    Harness game;
    for (const auto& c : cases) {
        TrackRig rig(game, c.race);
        rig.track->newBackground(*rig.background);
        EXPECT_NEAR(rig.track->getBgHeight(), c.height / rig.settings().profile.qBg, 1e-9) << c.race;
    }
}

} // namespace
} // namespace tarvik::test
