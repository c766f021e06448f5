// The layer machinery: expressions, the horizontal rules, self-scrolling with both wrap
// rules, drift and its guard, and the faults a table can have.
#include <gtest/gtest.h>

#include "support/harness.h"
#include "tracks/layer_expr.h"
#include "tracks/scenery_layers.h"

namespace tarvik {
namespace {

using nlohmann::json;

// Besides plain values, the cases fix the grouping: 3 - 2 - 1 is 0 and not 2, and 8/2/2 is 2 and
// not 8, so equal operators group from the left. "w_skyA" must be read as one name although "w" is
// a name too: 250 + 1.5 * 100 = 400.
TEST(LayerExpr, EvaluatesArithmeticWithNames) {
    auto names = [](const std::string& n) -> std::optional<double> {
        if (n == "H") return 640;
        if (n == "q") return 1.2;
        if (n == "w") return 100;
        if (n == "w_skyA") return 250;
        return std::nullopt;
    };
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"0", 0},         {"1600", 1600},     {"1600/q", 1600 / 1.2}, {"H - 50/q", 640 - 50 / 1.2}, {"w - 1", 99},
        {"-50", -50},     {"2*(H+10)", 1300}, {" H ", 640},           {"w_skyA + 1.5*w", 400},      {"-w/2", -50},
        {"3 - 2 - 1", 0}, {"8/2/2", 2},
    };
    for (const auto& c : cases) {
        auto r = evalExpr(c.text, names);
        EXPECT_TRUE(r.error.empty()) << c.text << ": " << r.error;
        EXPECT_DOUBLE_EQ(r.value, c.value) << c.text;
    }
}

// Covers empty text, a missing operand, brackets open or closed too often, division by zero, an
// unknown name, a stray character and two numbers in a row. The value must be exactly 0 each time:
// "2 3" may not give the 2 it has already read.
TEST(LayerExpr, MalformedTextGivesZeroAndSaysWhy) {
    auto names = [](const std::string& n) -> std::optional<double> {
        if (n == "H") return 640;
        return std::nullopt;
    };
    for (const char* text : {"", "H +", "(H", "H)", "1600/0", "X", "H $ 2", "2 3"}) {
        auto r = evalExpr(text, names);
        EXPECT_FALSE(r.error.empty()) << text;
        EXPECT_EQ(r.value, 0) << text;
    }
}

// The harness comes first because every other member is built from it. The sizes are read from the
// active profile, so the expected values below are formulas in H, D, q, S and O and not fixed
// pixels.
struct LayerFixture : ::testing::Test {
    test::Harness h;
    engine::GroupPtr group = h.engine().display().newGroup(&h.engine().display().stage());
    SceneryLayers layers{h.engine(), h.settings().profile, "media/play/race/test/"};
    double H = h.settings().profile.dHeight, D = h.settings().profile.dWidth, q = h.settings().profile.qBg, S = h.settings().profile.scaleQ,
           O = h.settings().profile.offsetQ;

    // Parses and builds a table that must be free of faults. An ASSERT here leaves only this
    // helper: the test itself goes on after a failure.
    void build(const std::string& text, engine::Group* into = nullptr) {
        std::string error;
        LayerDef layout = parseLayerDef(json::parse(text), "test", error);
        ASSERT_EQ(error, "");
        layers.build(into ? *into : *group, layout);
        ASSERT_TRUE(layers.errors().empty()) << layers.errors().front();
    }
    // The id must exist, as the object is used without a check for null.
    double x(const std::string& id) { return layers.object(id)->x; }
    double y(const std::string& id) { return layers.object(id)->y; }
};

// The y in "at" is the image's lower edge: a background placed at H ends at the bottom of the
// screen, so its yMax is H.
TEST_F(LayerFixture, ImagesArePlacedByTheirBottomLeftCornerAtTheirTableSize) {
    build(R"({"layers": [
        {"id": "bg", "image": "bg.jpg", "size": ["1600/q", "640/q"], "at": [0, "H"]},
        {"id": "low", "image": "a.png", "size": [100, 50], "at": [-50, "H - 50/q"]}]})");
    auto bg = std::dynamic_pointer_cast<engine::Image>(layers.object("bg"));
    ASSERT_TRUE(bg);
    EXPECT_DOUBLE_EQ(bg->width(), 1600 / q);
    EXPECT_DOUBLE_EQ(bg->height(), 640 / q);
    EXPECT_EQ(bg->path(), "media/play/race/test/bg.jpg");
    auto b = bg->contentBounds();
    EXPECT_NEAR(b.xMin, 0, 1e-9);
    EXPECT_NEAR(b.yMax, H, 1e-9);
    EXPECT_DOUBLE_EQ(x("low"), -50);
    EXPECT_DOUBLE_EQ(y("low"), H - 50 / q);
    EXPECT_DOUBLE_EQ(layers.height("bg"), 640 / q);
}

// The first image has no size and takes the layer's 1600, while the second brings its own 579,
// which makes 2179 together. The table position goes to the children, not to the group.
TEST_F(LayerFixture, ImagesSideBySideMakeAGroupAsWideAsTheirSum) {
    build(R"({"layers": [{"id": "sky", "images": ["sky1.png", {"file": "sky2.png", "size": [579, 350]}],
                          "size": [1600, 640], "at": [0, "H"]}]})");
    auto g = std::dynamic_pointer_cast<engine::Group>(layers.object("sky"));
    ASSERT_TRUE(g);
    ASSERT_EQ(g->numChildren(), 2u);
    EXPECT_DOUBLE_EQ(g->child(0)->x, 0);
    EXPECT_DOUBLE_EQ(g->child(1)->x, 1600);
    EXPECT_DOUBLE_EQ(g->child(1)->y, H);
    EXPECT_DOUBLE_EQ(layers.width("sky"), 2179);
    EXPECT_DOUBLE_EQ(g->x, 0);  // a group's own offset starts at (0, 0)
    EXPECT_DOUBLE_EQ(g->y, 0);
}

// With W = 6400 and X = -100, "par" stands at 10 - 100 * 1600 / 12800 = -2.5. A scaled rule
// multiplies by a reference length: the width of the layer named in "ref", or the layer's own
// width without one. The ref "base" means the layer's starting x, here D - 600, and not the width
// of 600, although the layer's id is "base" as well.
TEST_F(LayerFixture, HorizontalRulesFollowTheCamera) {
    build(R"({"layers": [
        {"id": "par", "image": "a.png", "size": [1600, 640], "at": [10, "H"], "move": {"parallax": 2}},
        {"id": "base", "image": "b.png", "size": [600, 640], "at": ["D - w", "H"], "move": {"scaled": 2, "ref": "base"}},
        {"id": "other", "image": "c.png", "size": [300, 640], "at": [0, "H"], "move": {"scaled": 4, "ref": "par"}},
        {"id": "own", "image": "d.png", "size": [500, 640], "at": [0, "H"], "move": {"scaled": 1.5}},
        {"id": "lin", "image": "e.png", "size": [100, 640], "at": [5, "H"], "move": {"linear": 3}},
        {"id": "lock", "image": "f.png", "size": [100, 640], "at": [0, "H"], "move": "worldLocked"}]})");
    const double W = 6400;
    // The positions depend on X alone and do not add up from call to call, so the camera can jump
    // between these values in one scene.
    for (double X : {0.0, -100.0, -1234.5, -2880.0}) {
        layers.process(W, X, 0);
        EXPECT_DOUBLE_EQ(x("par"), 10 + X * 1600 / (2 * W)) << X;
        EXPECT_DOUBLE_EQ(x("base"), (D - 600) + 2 * X * (D - 600) / W) << X;
        EXPECT_DOUBLE_EQ(x("other"), 4 * X * 1600 / W) << X;
        EXPECT_DOUBLE_EQ(x("own"), 1.5 * X * 500 / W) << X;
        EXPECT_DOUBLE_EQ(x("lin"), 5 + 3 * X) << X;
        EXPECT_DOUBLE_EQ(x("lock"), X * S * 2) << X;
    }
}

// The scale, shift and rule at the top of the table act on the group itself. The child with
// "parent" then takes a quarter of the group's x: at X = -400 the group is at -800 * S and the
// child at -200 * S. The vertical shift must survive process().
TEST_F(LayerFixture, ARootGroupTakesItsScaleShiftAndRuleAndChildrenFollowIt) {
    build(R"({"scale": "S", "shiftUp": "O", "move": "worldLocked", "layers": [
        {"id": "tree", "image": "1tree.png", "size": [1600, 480], "at": [0, "H"]},
        {"id": "fg2", "images": ["fg2.png"], "size": [960, 640], "at": [0, "H"], "move": {"parent": 0.25}}]})");
    EXPECT_DOUBLE_EQ(group->xScale, S);
    EXPECT_DOUBLE_EQ(group->yScale, S);
    EXPECT_DOUBLE_EQ(group->y, -O);
    layers.process(6400, -400, 0);
    EXPECT_DOUBLE_EQ(group->x, -400 * S * 2);
    EXPECT_DOUBLE_EQ(x("fg2"), group->x / 4);
    EXPECT_DOUBLE_EQ(group->y, -O);
}

TEST_F(LayerFixture, SelfScrollingWrapsToX0AtOrBelowMinusItsWidth) {
    build(R"({"layers": [
        {"id": "a", "image": "a.png", "size": [10, 10], "at": [0, "H"], "scroll": {"speed": 5, "x0": "D + 1"}},
        {"id": "b", "image": "b.png", "size": [10, 10], "at": [0, "H"], "scroll": {"speed": 5, "x0": "w - 1", "strict": true}}]})");
    // Both layers are 10 wide and move 5 a frame. In the second frame both reach -10: "a" wraps at
    // once to D + 1, while the strict "b" waits until it is past -10 and goes from -15 to w - 1 =
    // 9 in the third.
    const double expectA[] = {-5, D + 1, D - 4};
    const double expectB[] = {-5, -10, 9};
    for (int i = 0; i < 3; ++i) {
        layers.process(6400, 0, 0);  // the car stands still: scrolling goes on
        EXPECT_DOUBLE_EQ(x("a"), expectA[i]) << i;
        EXPECT_DOUBLE_EQ(x("b"), expectB[i]) << i;
    }
}

// Two pieces follow each other, and the one that has left the screen goes behind its partner by
// its width times "gap", which counts as 1 when it is not given. The result has to keep that
// distance whichever piece is moved first within a frame, or a seam would open between them.
TEST_F(LayerFixture, ChainedPiecesWrapBehindTheirPartner) {
    build(R"({"layers": [
        {"id": "A", "image": "r.png", "size": [100, 50], "at": [0, "H"],
         "scroll": {"speed": 40, "wrap": "chained", "partner": "B"}},
        {"id": "B", "image": "r.png", "size": [100, 50], "at": ["w", "H"],
         "scroll": {"speed": 40, "wrap": "chained", "partner": "A"}},
        {"id": "M", "image": "t.png", "size": [100, 50], "at": [0, "H"],
         "scroll": {"speed": 60, "wrap": "chained", "partner": "N", "gap": 1.5}},
        {"id": "N", "image": "t.png", "size": [100, 50], "at": ["1.5*w", "H"],
         "scroll": {"speed": 60, "wrap": "chained", "partner": "M", "gap": 1.5}}]})");
    // "w" in a position is the layer's own width, so B starts right behind A.
    EXPECT_DOUBLE_EQ(x("B"), 100);
    layers.process(6400, 0, 0);
    layers.process(6400, 0, 0);
    EXPECT_DOUBLE_EQ(x("A"), -80);
    layers.process(6400, 0, 0);  // A reaches -120 and goes right behind B, which moves to -20
    EXPECT_DOUBLE_EQ(x("B"), -20);
    // A is moved before B, when B still stands at 20. Its new place has to allow for the 40 that B
    // is about to move: 20 + 100 - 40 = 80.
    EXPECT_DOUBLE_EQ(x("A"), -20 + 100);
    // M reaches -120 on the second frame and goes 1.5 widths after N, which moves to 30.
    EXPECT_DOUBLE_EQ(x("M"), 30 + 150 - 60);
    // By the third frame M is at 120 and N at -30, still 1.5 widths apart.
    EXPECT_DOUBLE_EQ(x("M") - x("N"), 150);
    // B wraps later in the frame than A has moved: it joins A's new place.
    for (int i = 0; i < 3; ++i) layers.process(6400, 0, 0);
    // Three steps of 40 take A from 80 to -40, and B ends one width behind it at 60.
    EXPECT_DOUBLE_EQ(x("A"), -40);
    EXPECT_DOUBLE_EQ(x("B"), -40 + 100);
}

// Each frame a layer moves by minus the rise divided by its drift. A rise of 40 lifts "bg" by 4
// and "bg2" by 2, while the negative divisor makes "sink" go down by 1. A layer without a drift
// does not move vertically.
TEST_F(LayerFixture, DriftFollowsTheRiseWhileTheGuardAllowsAndThenStopsForGood) {
    build(R"({"layers": [
        {"id": "bg", "image": "bg.png", "size": [100, 640], "at": [0, "H"], "drift": 10},
        {"id": "bg2", "image": "bg2.png", "size": [100, 640], "at": [0, "H"], "drift": 20},
        {"id": "sink", "image": "fg.png", "size": [100, 480], "at": [0, "H"], "drift": -40},
        {"id": "still", "image": "s.png", "size": [100, 480], "at": [0, "H"]}]})");
    // The guard watches "bg" alone, yet it stops the drift of every layer.
    layers.setGuard({"bg", "H + 50", true});
    layers.process(6400, 0, 0);  // no rise, no drift
    EXPECT_DOUBLE_EQ(y("bg"), H);
    layers.process(6400, 0, 40);  // climbing
    EXPECT_DOUBLE_EQ(y("bg"), H - 4);
    EXPECT_DOUBLE_EQ(y("bg2"), H - 2);
    EXPECT_DOUBLE_EQ(y("sink"), H + 1);
    EXPECT_DOUBLE_EQ(y("still"), H);
    // Each step lowers "bg" by 10, from H - 4 to H + 56. The guard looks at the position before
    // the step, so the last step may overshoot the limit of H + 50.
    for (int i = 0; i < 6; ++i) layers.process(6400, 0, -100);  // a long descent
    EXPECT_DOUBLE_EQ(y("bg"), H + 56);  // the sixth step started at H + 46, below the limit
    EXPECT_DOUBLE_EQ(y("sink"), H + 1 - 15);
    const double bg2 = y("bg2"), sink = y("sink");
    // A rise of 200 would bring "bg" back above the limit if it were applied. Nothing moves, so
    // passing the limit is final.
    layers.process(6400, 0, 200);
    layers.process(6400, 0, -200);
    EXPECT_DOUBLE_EQ(y("bg"), H + 56);
    EXPECT_DOUBLE_EQ(y("bg2"), bg2);
    EXPECT_DOUBLE_EQ(y("sink"), sink);
}

// The layer starts exactly at its limit. Without strict, equality still allows one step of 40 / 40
// = 1, which puts it at H + 31; past the limit, the second step is refused.
TEST_F(LayerFixture, AGuardAtItsLimitStillLetsLayersDriftUnlessStrict) {
    build(R"({"layers": [{"id": "g", "image": "g.png", "size": [10, 10], "at": [0, "H + 30"], "drift": -40}]})");
    layers.setGuard({"g", "H + 30", false});
    layers.process(6400, 0, 40);
    EXPECT_DOUBLE_EQ(y("g"), H + 31);
    layers.process(6400, 0, 40);
    EXPECT_DOUBLE_EQ(y("g"), H + 31);
}

TEST(LayerTable, FaultsAreNamedWithTheirPlace) {
    struct Case {
        const char* json;
        const char* says;
    } cases[] = {
        {R"({"layers": [{"id": "a", "image": "a.png"}]})", "has no size"},
        {R"({"layers": [{"id": "a", "image": "a.png", "size": [1, 1], "colour": 3}]})", "unknown key \"colour\""},
        {R"({"layers": [{"id": "a", "image": "a.png", "size": [1, 1], "move": {"parallax": 0}}]})", "parallax divisor of 0"},
        {R"({"layers": [{"id": "a", "image": "a.png", "size": [1, 1], "move": {"parallax": 2, "linear": 1}}]})", "exactly one rule"},
        {R"({"layers": [{"id": "a", "image": "a.png", "size": [1, 1], "scroll": {"speed": 1, "wrap": "chained"}}]})", "partner"},
        {R"({"layers": [{"id": "a", "image": "a.png", "size": [1, 1], "scroll": {"speed": 1}}]})", "x0"},
        {R"({"layers": [{"id": "a", "image": "a.png", "size": [1, 1], "drift": 0}]})", "divisor"},
        {R"({"layers": [{"id": "a", "image": "a.png", "size": [1], "at": [0, "H"]}]})", "\"size\" must be [w, h]"},
        {R"({"layers": [{"id": "a", "image": "a.png", "images": ["b.png"], "size": [1, 1]}]})", "not several"},
        {R"({"layers": [{"id": "a", "pick": {"from": ["b.png"]}, "size": [1, 1]}]})", "\"pick\" needs"},
        {R"({"layers": 3})", "must be a list"},
    };
    for (const auto& c : cases) {
        std::string error;
        // The returned layout is ignored, since a fault shows only in the error text.
        parseLayerDef(json::parse(c.json), "front", error);
        EXPECT_NE(error.find(c.says), std::string::npos) << c.json << " -> " << error;
        // Searching backwards from position 0 can only match at the start, so the message must
        // begin with the place given to the parser.
        EXPECT_EQ(error.rfind("front", 0), 0u) << error;
    }
}

// Parsing accepts the table because names are looked up only when the layers are built. "Q" is
// unknown although "q" is a name, so case matters. This calls layers.build directly because the
// fixture's helper insists on an empty error list.
TEST_F(LayerFixture, UnknownNamesInATableAreReportedAndReadAsZero) {
    std::string error;
    LayerDef layout = parseLayerDef(json::parse(R"({"layers": [{"id": "a", "image": "a.png", "size": ["Q", 10]}]})"), "test", error);
    ASSERT_EQ(error, "");
    layers.build(*group, layout);
    ASSERT_EQ(layers.errors().size(), 1u);
    EXPECT_NE(layers.errors()[0].find("unknown name 'Q'"), std::string::npos);
    EXPECT_EQ(layers.width("a"), 0);
}

// The table offers two images and asks for ten, so images repeat. The checks hold for any choice:
// each piece must have the size listed for its file and start where the one before it ends. After
// a first piece of 322 at -50, the second starts at 272.
TEST_F(LayerFixture, PickedImagesComeFromTheirListAtTheirOwnSizes) {
    build(R"({"layers": [{"id": "fg1", "pick": {"from": [{"file": "fg11.png", "size": [322, 640]},
                                                          {"file": "fg12.png", "size": [1600, 640]}], "count": 10},
                          "at": [-50, "H"]}]})");
    auto g = std::dynamic_pointer_cast<engine::Group>(layers.object("fg1"));
    ASSERT_TRUE(g);
    ASSERT_EQ(g->numChildren(), 10u);
    double expectX = -50;
    for (const auto& c : g->children()) {
        auto img = std::dynamic_pointer_cast<engine::Image>(c);
        ASSERT_TRUE(img);
        EXPECT_TRUE(img->path().ends_with("fg11.png") || img->path().ends_with("fg12.png"));
        EXPECT_DOUBLE_EQ(img->width(), img->path().ends_with("fg11.png") ? 322 : 1600);
        EXPECT_DOUBLE_EQ(img->x, expectX);
        expectX += img->width();
    }
}

} // namespace
} // namespace tarvik
