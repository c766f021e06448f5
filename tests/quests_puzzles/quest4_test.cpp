// The gear puzzle: the gas allowance from the protective gear, filters used at a time-out,
// on leaving and on completion, the hit squares of 50 pixels and the axles' circles of 25
// on every screen, the miss that keeps the selection, the final spin and the ten boards.
#include <gtest/gtest.h>

#include "core/corner_button.h"

#include <map>
#include <vector>

#include "engine/display/shape.h"
#include "core/focus_ring.h"
#include "quest_fixture.h"
#include "scenes/quest4.h"
#include "store/save_store.h"
#include "tracks/countdown.h"

namespace tarvik::questtest {
namespace {

constexpr int kGasMask = 5, kFilter = 6, kSpecialFilter = 10, kBoard = 12;

struct Point {
    double x, y;
};
// On the 960 x 640 layout, before division by gearQ.
constexpr Point kStarts[10] = {{767, 90},  {768, 328}, {769, 210}, {902, 200}, {900, 446},
                               {766, 554}, {901, 320}, {902, 82},  {902, 566}, {766, 445}};
constexpr Point kAxles[10] = {{106, 191}, {190, 319}, {96, 391},  {101, 497}, {255, 519},
                              {357, 456}, {460, 394}, {491, 338}, {401, 247}, {554, 226}};

class Quest4Test : public QuestFixture {
public:
    explicit Quest4Test(const Profile& p = kIPhone) : QuestFixture(p) { st().store.setQuest(4); }

    /// Gives the player `counts` of each item, then enters the puzzle.
    Quest4* enterPuzzle(const std::map<int, int>& counts = {}) {
        for (const auto& [id, n] : counts)
            for (int i = 0; i < n; ++i) st().store.addItem(id);
        return enter<Quest4>("quest4");
    }
    Quest4* puzzle() { return dynamic_cast<Quest4*>(h.director().currentScene()); }
    Countdown& clock() { return *h.ctx().countdown; }
    std::string clockText() { return clock().label() ? clock().label()->text() : std::string(); }
    int count(int id) { return st().store.inventory.at(id).cnt; }
    Point start(int i) { return {kStarts[i - 1].x / st().profile.gearQ, kStarts[i - 1].y / st().profile.gearQ}; }
    Point axle(int i) { return {kAxles[i - 1].x / st().profile.gearQ, kAxles[i - 1].y / st().profile.gearQ}; }
    void tapAt(Point p) { h.tap(p.x, p.y); }
    /// Touches gear i and later taps its axle.
    void place(int i) {
        tapAt(start(i));
        tapAt(axle(i));
    }
    void placeAll() {
        for (int i = 1; i <= 10; ++i) place(i);
    }
    /// Runs until the clock of `seconds` from entry has nearly run out, and a little past.
    void runToSecond(double seconds) { h.runMs(seconds * 1000 - h.engine().clock.now() + entered_); }
    void markEntry() { entered_ = h.engine().clock.now(); }

private:
    double entered_ = 0;
};

// ---- the gas clock -------------------------------------------------------------------

TEST(Quest4Gas, TheAllowanceComesFromTheProtectiveGearFirstMatchWinning) {
    struct Case {
        const char* what;
        std::map<int, int> counts;
        int minutes, seconds;
        const char* shown;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, 0, 10, "00 10"},
        {"filters without a mask", {{kFilter, 3}}, 0, 10, "00 10"},
        {"special filter without a mask", {{kSpecialFilter, 1}}, 0, 10, "00 10"},
        {"mask", {{kGasMask, 1}}, 0, 20, "00 20"},
        {"mask and a filter", {{kGasMask, 1}, {kFilter, 1}}, 0, 50, "00 50"},
        {"mask and three filters", {{kGasMask, 1}, {kFilter, 3}}, 0, 50, "00 50"},
        {"mask and special filter", {{kGasMask, 1}, {kSpecialFilter, 1}}, 10, 0, "10 00"},
        {"mask, special filter and filters", {{kGasMask, 1}, {kSpecialFilter, 1}, {kFilter, 2}}, 10, 0, "10 00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Quest4Test t;
        auto* q = t.enterPuzzle(c.counts);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->allowance(), (GasAllowance{c.minutes, c.seconds}));
        EXPECT_TRUE(t.clock().isRunning());
        EXPECT_EQ(t.clockText(), c.shown);
        // Its label hangs from the top edge.
        EXPECT_DOUBLE_EQ(t.clock().label()->contentBounds().yMin, 0);
    }
}

// The clock's label stands on the top edge clear of the bench of gears and of the back
// button on every screen, for the shortest and the longest allowance: in the middle of the
// top edge it covered gear 1 and gear 8, the gears the player reaches for first.
TEST(Quest4Gas, TheClockStaysClearOfTheGearsAndTheBackButtonOnEveryScreen) {
    const Profile profiles[] = {kAndroid, kIPhone, {"ipad", "iPad", 0}};
    const std::map<int, int> allowances[] = {{}, {{kGasMask, 1}, {kSpecialFilter, 1}}};
    auto overlap = [](const engine::Bounds& a, const engine::Bounds& b) {
        return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
    };
    for (const Profile& p : profiles) {
        for (const auto& counts : allowances) {
            Quest4Test t(p);
            ASSERT_NE(t.enterPuzzle(counts), nullptr);
            const auto clock = t.clock().label()->contentBounds();
            SCOPED_TRACE(std::string(p.name) + " \"" + t.clockText() + "\"");
            EXPECT_DOUBLE_EQ(clock.yMin, 0);
            EXPECT_GE(clock.xMin, 0);
            for (int i = 1; i <= 10; ++i) {
                auto gear = t.h.find("quest4_gear" + std::to_string(i));
                ASSERT_NE(gear, nullptr);
                EXPECT_FALSE(overlap(clock, gear->contentBounds())) << "gear " << i;
            }
            auto back = t.h.find("quest4_tobar");
            ASSERT_NE(back, nullptr);
            EXPECT_FALSE(overlap(clock, back->contentBounds())) << "the back button";
        }
    }
}

// A run of the clock lasts the allowance and one second more. At each run-out a filter is
// used (unless the special filter is held); while two or more are left after that, the
// clock runs again with the same allowance, else the attempt is lost and the bar opens.
TEST(Quest4Gas, TimeOutsUseFiltersRenewWhileTwoRemainAndOtherwiseEndTheAttempt) {
    struct Case {
        const char* what;
        std::map<int, int> counts;
        double period;                  ///< seconds a run lasts
        int periods;                    ///< runs before the attempt is lost
        std::vector<int> filtersAfter;  ///< filters held after each run-out
    };
    const std::vector<Case> cases = {
        {"mask and three filters", {{kGasMask, 1}, {kFilter, 3}}, 51, 2, {2, 1}},
        {"mask and two filters", {{kGasMask, 1}, {kFilter, 2}}, 51, 1, {1}},
        {"mask and one filter", {{kGasMask, 1}, {kFilter, 1}}, 51, 1, {0}},
        {"mask and special filter", {{kGasMask, 1}, {kSpecialFilter, 1}, {kFilter, 2}}, 601, 1, {2}},
        {"nothing", {}, 11, 1, {0}},
        {"four filters without a mask", {{kFilter, 4}}, 11, 3, {3, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Quest4Test t;
        ASSERT_NE(t.enterPuzzle(c.counts), nullptr);
        t.markEntry();
        const int filters = c.counts.count(kFilter) ? c.counts.at(kFilter) : 0;
        for (int p = 1; p <= c.periods; ++p) {
            SCOPED_TRACE(testing::Message() << "run " << p);
            t.runToSecond(c.period * p - 0.1);
            EXPECT_EQ(t.scene(), "quest4");
            EXPECT_EQ(t.count(kFilter), p == 1 ? filters : c.filtersAfter[static_cast<size_t>(p - 2)]);
            t.runToSecond(c.period * p + 0.05);
            EXPECT_EQ(t.count(kFilter), c.filtersAfter[static_cast<size_t>(p - 1)]);
            if (p < c.periods) {
                EXPECT_EQ(t.scene(), "quest4");
                EXPECT_TRUE(t.clock().isRunning());
                EXPECT_EQ(t.clock().min * 60 + t.clock().sec, c.period - 1) << "the clock runs again from the start";
            }
        }
        EXPECT_EQ(t.scene(), "bar");
        EXPECT_EQ(t.st().store.getQuest(), 4) << "a lost attempt leaves the quest running";
        EXPECT_EQ(t.count(kBoard), 0);
    }
}

// ---- touching gears and axles ----------------------------------------------------------

class Quest4Touch : public ::testing::TestWithParam<Profile> {};

// Only the middle 100 x 100 of a gear selects it, on every screen. Gear 8 lies at the top
// of the bench, where no other gear's middle reaches the points tried.
TEST_P(Quest4Touch, OnlyTheMiddle100PixelsOfAGearSelectIt) {
    Quest4Test t(GetParam());
    auto* q = t.enterPuzzle();
    ASSERT_NE(q, nullptr);
    struct Case {
        double dx, dy;
        bool selects;
    };
    const Case cases[] = {{50, 0, true},  {-50, 0, true},  {0, -50, true},  {50, -50, true},
                          {51, 0, false}, {-51, 0, false}, {0, -51, false}, {51, -50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.dx << ", " << c.dy);
        t.tapAt(t.start(3));  // another gear, so that a touch that selects nothing shows
        ASSERT_EQ(q->selectedGear(), 3);
        const int pushes = t.pushes();
        t.tapAt({t.start(8).x + c.dx, t.start(8).y + c.dy});
        EXPECT_EQ(q->selectedGear(), c.selects ? 8 : 3);
        EXPECT_EQ(t.pushes() - pushes, c.selects ? 1 : 0);
    }
}

// The axle's circle keeps its radius of 25 on every screen, while the layout is divided
// by gearQ: gears, axles and the background.
TEST_P(Quest4Touch, GearsAxlesAndBackgroundScaleByGearQWhileTheCirclesKeepTheirRadius) {
    Quest4Test t(GetParam());
    auto* q = t.enterPuzzle();
    ASSERT_NE(q, nullptr);
    const double gq = t.st().profile.gearQ;
    auto bg = t.h.find("quest4_bg");
    ASSERT_TRUE(bg);
    EXPECT_DOUBLE_EQ(bg->contentBounds().xMin, 0);
    EXPECT_DOUBLE_EQ(bg->contentBounds().yMin, 0);
    EXPECT_NEAR(bg->contentBounds().xMax, 1136 / gq, 1e-9);
    EXPECT_NEAR(bg->contentBounds().yMax, 768 / gq, 1e-9);
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE(i);
        auto gear = t.h.find("quest4_gear" + std::to_string(i));
        ASSERT_TRUE(gear);
        const auto c = t.h.centreOf(gear);
        EXPECT_NEAR(c.x, t.start(i).x, 1e-9);
        EXPECT_NEAR(c.y, t.start(i).y, 1e-9);
        EXPECT_NEAR(gear->contentBounds().xMax - gear->contentBounds().xMin, 192 / gq, 1e-9);
        auto circle = std::dynamic_pointer_cast<engine::Circle>(t.h.find("quest4_axle" + std::to_string(i)));
        ASSERT_TRUE(circle);
        EXPECT_EQ(circle->radius(), 25);
        EXPECT_NEAR(t.h.centreOf(circle).x, t.axle(i).x, 1e-9);
        EXPECT_NEAR(t.h.centreOf(circle).y, t.axle(i).y, 1e-9);
    }

    // A finger lifted 25 pixels from the axle is on its circle; 27 pixels away it is on
    // nothing, neither a placement nor a miss.
    t.tapAt(t.start(7));
    const int misses = t.misses();
    t.tapAt({t.axle(7).x + 27, t.axle(7).y});
    EXPECT_FALSE(q->isPlaced(7));
    EXPECT_EQ(t.misses(), misses);
    t.tapAt({t.axle(7).x + 25, t.axle(7).y});
    EXPECT_TRUE(q->isPlaced(7));
    const auto c = t.h.centreOf(t.h.find("quest4_gear7"));
    EXPECT_NEAR(c.x, t.axle(7).x, 1e-9);
    EXPECT_NEAR(c.y, t.axle(7).y, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Profiles, Quest4Touch, ::testing::Values(kAndroid, kIPhone),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Quest4, AWrongAxleIsAMissThatKeepsTheSelection) {
    Quest4Test t;
    auto* q = t.enterPuzzle();
    ASSERT_NE(q, nullptr);
    t.tapAt(t.axle(2));  // nothing selected yet
    EXPECT_EQ(t.misses(), 1);
    EXPECT_EQ(q->placedCount(), 0);

    t.tapAt(t.start(2));
    t.tapAt(t.axle(3));
    EXPECT_EQ(t.misses(), 2);
    EXPECT_EQ(q->selectedGear(), 2);
    EXPECT_FALSE(q->isPlaced(2));
    t.tapAt(t.axle(2));  // still selected: this places it
    EXPECT_TRUE(q->isPlaced(2));
    EXPECT_EQ(q->placedCount(), 1);

    // A placed gear takes no more touches: neither its new place nor its axle reacts.
    t.tapAt(t.start(5));
    const int sounds = t.pushes() + t.misses();
    t.tapAt(t.axle(2));
    EXPECT_EQ(q->selectedGear(), 5);
    EXPECT_EQ(t.pushes() + t.misses(), sounds) << "neither the placed gear nor its axle takes the touch";
}

// With keys alone: Tab walks the gears and the axles, Enter takes a gear and sets it; the
// ten set gears repair the saw as touches do.
TEST(Quest4, KeysAloneSetEveryGearAndRepairTheSaw) {
    Quest4Test t;
    auto* q = t.enterPuzzle({{kGasMask, 1}, {kSpecialFilter, 1}});
    ASSERT_NE(q, nullptr);
    t.h.runMs(520);
    for (int i = 1; i <= 10; ++i) {
        SCOPED_TRACE("gear " + std::to_string(i));
        ASSERT_NO_FATAL_FAILURE(pressByKeys(t.h, "quest4_gear" + std::to_string(i)));
        EXPECT_EQ(q->selectedGear(), i);
        ASSERT_NO_FATAL_FAILURE(pressByKeys(t.h, "quest4_axle" + std::to_string(i)));
        EXPECT_TRUE(q->isPlaced(i));
    }
    EXPECT_EQ(q->placedCount(), 10);
    const int sounds = t.pushes() + t.misses();
    ASSERT_NO_FATAL_FAILURE(pressByKeys(t.h, "quest4_axle3"));
    EXPECT_EQ(t.pushes() + t.misses(), sounds) << "a set gear's axle takes no more presses";
    t.h.runMs(2600);
    EXPECT_EQ(t.scene(), "bar");
    EXPECT_EQ(t.count(kBoard), 10);
}

TEST(Quest4, AGearIsSetByOneDragFromItsMiddleToItsAxle) {
    Quest4Test t;
    auto* q = t.enterPuzzle();
    ASSERT_NE(q, nullptr);
    t.drag(t.start(5).x, t.start(5).y, t.axle(5).x, t.axle(5).y);
    EXPECT_TRUE(q->isPlaced(5));
    EXPECT_EQ(t.pushes(), 2);
}

// ---- completion, the back button ----------------------------------------------------

TEST(Quest4, TenGearsSpinForTwoSecondsThenTheRepairGivesExactlyTenBoards) {
    struct Case {
        const char* what;
        std::map<int, int> counts;
        int filtersAfter;
    };
    const std::vector<Case> cases = {
        {"boards already held, no protection", {{kBoard, 3}}, 0},
        {"mask and two filters", {{kGasMask, 1}, {kFilter, 2}}, 1},
        {"mask, special filter and two filters", {{kGasMask, 1}, {kSpecialFilter, 1}, {kFilter, 2}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Quest4Test t;
        auto* q = t.enterPuzzle(c.counts);
        ASSERT_NE(q, nullptr);
        const int boards = t.count(kBoard);
        t.placeAll();
        EXPECT_EQ(q->placedCount(), 10);
        EXPECT_EQ(t.pushes(), 20);

        // Spinning: every gear turns towards two turns, odd ones clockwise; the back
        // button is not taken.
        t.h.runMs(1000);
        for (int i = 1; i <= 10; ++i) {
            const double r = t.h.find("quest4_gear" + std::to_string(i))->rotation;
            EXPECT_NEAR(r, i % 2 ? 360 : -360, 20) << "gear " << i;
        }
        t.tapObject("quest4_back");
        EXPECT_EQ(t.taps(), 0);
        EXPECT_EQ(t.scene(), "quest4");
        EXPECT_EQ(t.st().store.getQuest(), 4);

        t.h.runMs(1050);
        EXPECT_EQ(t.scene(), "bar");
        EXPECT_EQ(t.st().store.getQuest(), -1);
        EXPECT_EQ(t.count(kBoard), boards + 10);
        EXPECT_EQ(t.count(kFilter), c.filtersAfter);
        EXPECT_EQ(t.st().store.getDialogIdx(), "idx_16");

        SaveStore stored(t.h.documentsDir());
        stored.init();
        EXPECT_EQ(stored.game.quest, -1);
        EXPECT_EQ(stored.game.dialog, "idx_16");
        EXPECT_EQ(stored.inventory.at(kBoard).cnt, boards + 10);
    }
}

// Once the tenth gear is set the repair is done: a run-out that would fall in the spin
// neither ends the attempt nor uses a filter.
TEST(Quest4, TheClockStopsWhenTheTenthGearIsSetSoTheSpinAlwaysCompletes) {
    struct Case {
        const char* what;
        std::map<int, int> counts;
        double runOut;  ///< seconds from entry
        int filtersAfter;
    };
    const std::vector<Case> cases = {
        {"nothing", {}, 11, 0},
        {"mask and three filters", {{kGasMask, 1}, {kFilter, 3}}, 51, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Quest4Test t;
        auto* q = t.enterPuzzle(c.counts);
        ASSERT_NE(q, nullptr);
        t.markEntry();
        for (int i = 1; i <= 9; ++i) t.place(i);
        t.runToSecond(c.runOut - 1);
        t.place(10);
        ASSERT_EQ(q->placedCount(), 10);
        EXPECT_FALSE(t.clock().isRunning());
        t.h.runMs(2100);
        EXPECT_EQ(t.scene(), "bar");
        EXPECT_EQ(t.st().store.getQuest(), -1);
        EXPECT_EQ(t.count(kBoard), 10);
        EXPECT_EQ(t.count(kFilter), c.filtersAfter) << "only the repair's own filter";
    }
}

TEST(Quest4, TheBackButtonUsesAFilterIfAnyIsHeldAndLeavesAtOnce) {
    struct Case {
        const char* what;
        std::map<int, int> counts;
        int filtersAfter;
    };
    const std::vector<Case> cases = {
        {"no filter", {{kGasMask, 1}}, 0},
        {"two filters", {{kGasMask, 1}, {kFilter, 2}}, 1},
        {"two filters and the special filter", {{kGasMask, 1}, {kFilter, 2}, {kSpecialFilter, 1}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Quest4Test t;
        auto* q = t.enterPuzzle(c.counts);
        ASSERT_NE(q, nullptr);
        t.h.runMs(520);
        t.place(1);
        t.tapObject("quest4_back");
        EXPECT_EQ(t.taps(), 1);
        EXPECT_EQ(t.scene(), "bar");
        EXPECT_EQ(t.count(kFilter), c.filtersAfter);
        EXPECT_EQ(t.st().store.getQuest(), 4);
        EXPECT_FALSE(t.clock().isRunning()) << "the gas clock goes with the puzzle";

        // The next visit starts with every gear on the bench.
        q = t.enterPuzzle();
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->placedCount(), 0);
        EXPECT_FALSE(q->isPlaced(1));
    }
}

TEST(Quest4, TheCaptionIsInThePlayersLanguage) {
    for (const char* lng : {"eng", "rus"}) {
        SCOPED_TRACE(lng);
        Quest4Test t;
        t.st().store.setLang(lng);
        ASSERT_NE(t.enterPuzzle(), nullptr);
        auto caption = std::dynamic_pointer_cast<engine::Image>(t.h.find("quest4_tobar"));
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->path(), std::string("media/menu/") + lng + "/tobar.png");
        EXPECT_TRUE(caption->texture());
        // In the top-left corner, a margin inside the screen.
        EXPECT_DOUBLE_EQ(caption->contentBounds().xMin, tarvik::kCornerMargin);
        EXPECT_DOUBLE_EQ(caption->contentBounds().yMin, tarvik::kCornerMargin);
    }
}

} // namespace
} // namespace tarvik::questtest
