// Race 2: the gas clock starts from what the player holds, a filter renews it while at
// least two are left afterwards, the gas ends the race, and every race 2 but the one on
// the way to the saw wears a filter when it ends. The vehicle stands at the start.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include "race_run.h"
#include "tracks/hazards/fallow.h"

namespace tarvik::test {
namespace {

struct GasCase {
    const char* name;
    int mask, filters, special;
    int quest;             ///< -1: none
    const char* firstText; ///< the clock at the start
    double lostAt;         ///< race seconds when the gas ends it
    int filtersAfter;      ///< after the race and its clean-up
};

const GasCase kCases[] = {
    {"Nothing", 0, 0, 0, -1, "00:15", 16, 0},
    {"MaskOnly", 1, 0, 0, -1, "00 20", 21, 0},
    {"MaskAndThreeFilters", 1, 3, 0, -1, "00 50", 102, 0},  // 2 left at 51 s, 1 at 102 s, the last by free
    {"MaskAndOneFilter", 1, 1, 0, -1, "00 50", 51, 0},
    {"FiltersWithoutMask", 0, 3, 0, -1, "00:15", 32, 0},
    {"MaskAndLastingFilter", 1, 2, 1, -1, "10 00", 601, 2},
    {"OnTheWayToTheSaw", 1, 3, 0, 4, "00 50", 102, 1},     // quest 4: free uses none
};

struct GasClock : ::testing::TestWithParam<GasCase> {};

TEST_P(GasClock, RunsFromTheAllowanceAndEndsTheRace) {
    const GasCase c = GetParam();
    Harness h{raceOptions(2, 1, kDevices[1], {"--items", itemsArg(c.mask, c.filters, c.special)})};
    h.settings().store.setQuest(c.quest);
    RaceScene* scene = raceScene(h);
    ASSERT_TRUE(scene);
    ASSERT_TRUE(h.ctx().countdown && h.ctx().countdown->label());
    EXPECT_EQ(h.ctx().countdown->label()->text(), c.firstText);
    std::vector<int> filtersSeen;
    const RaceEnd end = runRace(h, c.lostAt + 2, [&](RaceScene&) {
        const int n = itemCount(h, 6);
        if (filtersSeen.empty() || filtersSeen.back() != n) filtersSeen.push_back(n);
    });
    ASSERT_TRUE(end.ended);
    EXPECT_FALSE(end.won);
    EXPECT_EQ(end.cause, "gas");
    // The clock lasts the allowance plus a second per run; the loss comes 1 ms after.
    EXPECT_NEAR(end.seconds, c.lostAt, 0.05);
    EXPECT_EQ(itemCount(h, 6), c.filtersAfter);
    EXPECT_EQ(itemCount(h, 5), c.mask) << "the mask is never used up";
    EXPECT_EQ(itemCount(h, 10), c.special);
}

INSTANTIATE_TEST_SUITE_P(Race2, GasClock, ::testing::ValuesIn(kCases), [](const auto& i) { return std::string(i.param.name); });

TEST(GasClock, ARenewedClockStartsAgainFromTheAllowance) {
    Harness h{raceOptions(2, 1, kDevices[1], {"--items", itemsArg(1, 3, 0)})};
    auto& clock = *h.ctx().countdown;
    RaceScene* scene = raceScene(h);
    std::string before;
    while (itemCount(h, 6) == 3 && scene->raceSeconds() < 60) {
        before = clock.label()->text();
        h.runFrames(1);
    }
    EXPECT_NEAR(scene->raceSeconds(), 51, 0.02);
    EXPECT_EQ(before, "00 00");
    EXPECT_EQ(itemCount(h, 6), 2);
    EXPECT_EQ(clock.label()->text(), "00 50");
    EXPECT_TRUE(clock.isRunning());
    EXPECT_FALSE(scene->ended());
}

TEST(GasClock, LeavingOrWinningWearsAFilterUnlessTheSpecialOneIsHeld) {
    struct Case {
        const char* how;
        int filters, special, after;
    } cases[] = {
        {"left", 2, 0, 1},
        {"left", 2, 1, 2},
        {"won", 2, 0, 1},
        {"won", 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.how) + " with " + std::to_string(c.filters) + " filters, special " + std::to_string(c.special));
        std::vector<std::string> more = {"--items", itemsArg(1, c.filters, c.special)};
        if (std::string(c.how) == "won") more.push_back("--autopilot");
        Harness h{raceOptions(2, 1, kDevices[1], more)};
        ::testing::internal::CaptureStdout();
        RaceEnd end;
        if (std::string(c.how) == "left") {
            h.runFrames(30);
            raceScene(h)->release(Control::Leave);
            end.ended = raceScene(h)->ended();
        } else {
            end = runRace(h, 60);
        }
        ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(end.ended);
        EXPECT_EQ(end.won, std::string(c.how) == "won");
        EXPECT_EQ(itemCount(h, 6), c.after);
    }
}

TEST(GasClock, AnInventoryOfItsOwnLeavesTheSaveFileAlone) {
    std::filesystem::path db;
    {
        Harness h{raceOptions(2, 1, kDevices[1], {"--items", itemsArg(1, 3, 0)})};
        db = h.settings().store.databasePath();
        EXPECT_EQ(itemCount(h, 6), 3);
        h.runFrames(30);
        raceScene(h)->release(Control::Leave);
        runRace(h, 1);
        EXPECT_EQ(itemCount(h, 6), 2);
        // The file still holds the saved counts.
        sqlite3* file = nullptr;
        ASSERT_EQ(sqlite3_open_v2(db.c_str(), &file, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(file, "SELECT cnt FROM inventar WHERE id IN (5, 6) ORDER BY id", -1, &st, nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(st, 0), 0);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(st, 0), 0);
        sqlite3_finalize(st);
        sqlite3_close(file);
    }
}

TEST(HazeMarks, TenMarksInTheirBoxPulseBetweenFaintAndFull) {
    Harness h{raceOptions(2, 1, kDevices[0], {"--items", itemsArg(1, 0, 0)})};
    const auto& s = h.settings();
    auto marks = h.findImages("race/2/t2.png");
    ASSERT_EQ(marks.size(), static_cast<size_t>(kFallowMarks));
    for (const auto& m : marks) {
        EXPECT_GE(m->x, 150 - s.profile.dWidth / 2 - 0.5);
        EXPECT_LE(m->x, s.profile.dWidth / 2 + 0.5);
        EXPECT_GE(m->y, 150 - 0.5);
        EXPECT_LE(m->y, s.profile.dHeight / 2 + 0.5);
        EXPECT_GE(m->alpha, 0.1 - 1e-9);
        EXPECT_LT(m->alpha, 1) << "still rising to full";
    }
    // After its first tween (at most 1800 ms) every mark stays within 0.1 .. 1, and
    // each one reaches both ends within the next 4000 ms.
    h.runMs(1850);
    std::vector<bool> faint(marks.size()), full(marks.size());
    for (int f = 0; f < 60 * 4.2; ++f) {
        h.runFrames(1);
        for (size_t i = 0; i < marks.size(); ++i) {
            ASSERT_GE(marks[i]->alpha, 0.1 - 1e-9);
            ASSERT_LE(marks[i]->alpha, 1 + 1e-9);
            if (marks[i]->alpha < 0.12) faint[i] = true;
            if (marks[i]->alpha > 0.98) full[i] = true;
        }
    }
    for (size_t i = 0; i < marks.size(); ++i) EXPECT_TRUE(faint[i] && full[i]) << "mark " << i;
}

} // namespace
} // namespace tarvik::test
