// Each story action's effect on the saved game: in memory and in the file, with a save
// hash that still matches, one row per case. And the conditions the script asks.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "story_fixture.h"

namespace tarvik::storytest {
namespace {

/// The part of the saved game that story actions touch.
struct Stock {
    // The default equals the coupons a new game starts with, so a row that leaves money out makes
    // give() pass a change of 0.
    int money = 100;
    int quest = -1;
    std::map<int, int> items;  ///< id -> count; ids not named hold 0
    std::set<int> cars;        ///< unlocked vehicles
};

// Brings a new game to the stock of a row. Items and vehicles are only added, so a second call on
// the same game would pile up on what the first one gave.
void give(Settings& s, const Stock& stock) {
    // changeMoney takes a difference, not a total: to reach 600 from the starting 100 it is passed
    // 500.
    s.store.changeMoney(stock.money - s.store.game.money);
    s.store.setQuest(stock.quest);
    for (auto [id, n] : stock.items)
        for (int i = 0; i < n; ++i) s.store.addItem(id);
    for (int id : stock.cars) s.store.unlockCar(id);
}

// One row: the stock before, the action, and the whole stock afterwards. `after` is not a
// difference, so it has to repeat whatever is still held: the bought battery's row names
// flashlight 7 again, and a field left out is expected at its default.
struct ActionCase {
    const char* name;
    Stock before;
    std::function<void(StoryActions&)> act;
    Stock after;
    const char* dialog = nullptr;  ///< the saved index afterwards; nullptr: unchanged
    const char* held = nullptr;    ///< the held story index afterwards; nullptr: unchanged
};

// GoogleTest prints a failing row through this operator, found because it shares the namespace of
// the type. Without it the report would show raw bytes instead of the name.
std::ostream& operator<<(std::ostream& os, const ActionCase& c) { return os << c.name; }

// Rows without a money value start from 100, which goes into the expected sum. The looters pay 1 x
// 200 + 2 x 100 = 400 for the gold, so that row ends at 500, and the tin they do not buy stays.
// Rows with a running quest also tell which purchases end it: the gas mask ends quest 3 but not
// quest 4, and a battery ends neither.
const ActionCase kActions[] = {
    {"complete2 starts quest 4", {}, [](StoryActions& d) { d.complete2(); }, {.quest = 4}},
    {"a battery bought", {.items = {{7, 1}}}, [](StoryActions& d) { d.buyItem(8); }, {.money = 50, .items = {{7, 1}, {8, 1}}}},
    {"the last coupons for a gas mask", {.money = 500}, [](StoryActions& d) { d.buyItem(5); }, {.money = 0, .items = {{5, 1}}}},
    {"a gas mask bought during quest 3 ends it",
     {.money = 600, .quest = 3},
     [](StoryActions& d) { d.buyItem(5); },
     {.money = 100, .quest = -1, .items = {{5, 1}}}},
    {"a gas mask bought during quest 4 leaves quest 4 running",
     {.money = 600, .quest = 4},
     [](StoryActions& d) { d.buyItem(5); },
     {.money = 100, .quest = 4, .items = {{5, 1}}}},
    {"a battery bought during quest 3 is only a battery",
     {.money = 50, .quest = 3, .items = {{7, 1}}},
     [](StoryActions& d) { d.buyItem(8); },
     {.money = 0, .quest = 3, .items = {{7, 1}, {8, 1}}}},
    {"vehicle 4 for 1500", {.money = 1500}, [](StoryActions& d) { d.buyCar(4); }, {.money = 0, .cars = {4}}},
    {"vehicle 2 for 8000", {.money = 9000, .cars = {1}}, [](StoryActions& d) { d.buyCar(2); }, {.money = 1000, .cars = {1, 2}}},
    {"tins and sausage sold to the seekers",
     {.items = {{1, 2}, {4, 1}, {2, 1}}},
     [](StoryActions& d) { d.sellToStalker(); },
     {.money = 200, .items = {{2, 1}}}},
    {"gold sold to the looters",
     {.items = {{2, 1}, {3, 2}, {1, 1}}},
     [](StoryActions& d) { d.sellToBandit(); },
     {.money = 500, .items = {{1, 1}}}},
    {"quest 3 help buys the gas mask",
     {.money = 600, .quest = 3},
     [](StoryActions& d) { d.completeQuest(); },
     {.money = 100, .quest = -1, .items = {{5, 1}}}},
    {"quest 4 help brings ten boards",
     {.money = 3500, .quest = 4},
     [](StoryActions& d) { d.completeQuest(); },
     {.money = 500, .quest = -1, .items = {{12, 10}}},
     nullptr,
     "idx_16"},
    {"quest 1 help repairs the car",
     {.money = 150, .quest = 1},
     [](StoryActions& d) { d.completeQuest(); },
     {.money = 50, .quest = -1, .cars = {1}},
     "idx5",
     ""},
    {"quest 2 help brings the PDA",
     {.money = 1000, .quest = 2},
     [](StoryActions& d) { d.completeQuest(); },
     {.money = 0, .quest = -1, .items = {{11, 1}}},
     "idx7",
     ""},
    {"with no quest the help sells the gas mask",
     {.money = 600},
     [](StoryActions& d) { d.completeQuest(); },
     {.money = 100, .items = {{5, 1}}}},
    {"the send-off gives a flashlight and a battery",
     {},
     [](StoryActions& d) { d.complete1(); },
     {.quest = 2, .items = {{7, 1}, {8, 1}}},
     "idx6"},
    {"a second send-off gives nothing more",
     {.quest = -1, .items = {{7, 1}, {8, 3}}},
     [](StoryActions& d) { d.complete1(); },
     {.quest = 2, .items = {{7, 1}, {8, 3}}},
     "idx6"},
    {"the send-off tops up only what is missing",
     {.items = {{7, 1}}},
     [](StoryActions& d) { d.complete1(); },
     {.quest = 2, .items = {{7, 1}, {8, 1}}},
     "idx6"},
};

// Joins the board fixture with the table. GoogleTest builds a new fixture object for each row, so
// every row gets its own harness and give() can count on a new game.
class StoryAction : public BoardTest, public ::testing::WithParamInterface<ActionCase> {};

// Compares the store's memory with the whole expected stock. The loops run over every item id from
// 1 to 12 and every vehicle id from 1 to 6, not just the ones named in the row, so an item gained
// by mistake fails too. `where` tells in the report which of the two passes failed.
void expectStock(Settings& s, const Stock& want, const char* where) {
    SCOPED_TRACE(where);
    EXPECT_EQ(s.store.game.money, want.money);
    EXPECT_EQ(s.store.game.quest, want.quest);
    for (int id = 1; id <= 12; ++id) {
        // The map is const, so operator[] is not available; an id that is missing from it is
        // expected to have a count of 0.
        const auto it = want.items.find(id);
        EXPECT_EQ(s.store.inventory[id].cnt, it == want.items.end() ? 0 : it->second) << "item " << id;
    }
    for (int id = 1; id <= 6; ++id) EXPECT_EQ(s.store.cars[id].unlock > 0, want.cars.count(id) > 0) << "vehicle " << id;
}

// Sets up the row, runs the action, then checks twice: first the values in memory, then the same
// values read back from the file.
TEST_P(StoryAction, ChangesTheSavedGameAtOnce) {
    const ActionCase& c = GetParam();
    // Saved and held index both start at idx_12, which no row expects as a new value. An action
    // that fails to move an index therefore cannot pass for one that did.
    st().store.setDialogIdx("idx_12");
    give(st(), c.before);
    dd().setHeldIndex("idx_12");
    c.act(dd().actions());

    expectStock(st(), c.after, "memory");
    EXPECT_EQ(st().store.getDialogIdx(), c.dialog ? c.dialog : "idx_12");
    EXPECT_EQ(dd().heldIndex(), c.held ? c.held : "idx_12");

    // The file holds the same, with a hash that matches it: a restart keeps the game.
    const GameRecord row = st().store.get();
    // These calls replace the items and vehicles in memory with those in the file, so they have to
    // come after the memory check; before it they would hide a value that was written to just one
    // of the two places.
    st().store.getItems();
    st().store.getCars();
    // expectStock reads the store's own record, so the row from the file has to be put there
    // before the second pass.
    st().store.game = row;
    expectStock(st(), c.after, "file");
    EXPECT_EQ(row.dialog, c.dialog ? c.dialog : "idx_12");
    // The hash is asked for last, when the record, the items and the vehicles in memory have all
    // been replaced by the reloaded ones.
    EXPECT_EQ(row.hash, st().store.saveHash());
}

// Test names end in the position of the row, counted from 0:
// Table/StoryAction.ChangesTheSavedGameAtOnce/8 is the sale to the seekers. A row put in the
// middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Table, StoryAction, ::testing::ValuesIn(kActions));

// Calls the action directly on an open board and follows what comes after it: the board is still
// there on return, is gone after one frame, and the bar is the current scene 10 ms later.
TEST_F(BoardTest, QuestHelpForQuestsOneAndTwoRebuildsTheBar) {
    give(st(), {.money = 1000, .quest = 2});
    open("trader", "idx6");
    ASSERT_TRUE(dd().isDialog());
    dd().actions().completeQuest();
    EXPECT_TRUE(dd().isDialog()) << "the board goes on a timer, not inside the answer";
    // One frame is enough for the timer to fire. The check above has to come before it, while the
    // action has returned but no time has passed.
    h.runFrames(1);
    EXPECT_FALSE(dd().isDialog());
    h.runMs(10);
    EXPECT_EQ(h.director().currentName(), "bar");
}

// One question asked of a given stock. Checks that yield a number are compared inside their
// lambda, so a single bool can hold every expected result.
struct CheckCase {
    const char* name;
    Stock stock;
    std::function<bool(StoryActions&)> check;
    bool expected;
};

std::ostream& operator<<(std::ostream& os, const CheckCase& c) { return os << c.name; }

// Prices are probed at the exact amount and one coupon below, as with 1000 and 999 for quest 2 or
// 800 and 799 for item 10. Having exactly the price must be enough, so a comparison with > in
// place of >= fails here. The last sale rows pin the sums: 2 x 25 + 1 x 50 = 100 and 1 x 200 + 2 x
// 100 = 400.
const CheckCase kChecks[] = {
    {"help offered for the running quest", {.quest = 2}, [](StoryActions& d) { return d.checkHelp(2); }, true},
    {"no help for another quest", {.quest = 4}, [](StoryActions& d) { return d.checkHelp(2); }, false},
    {"quest 2 help with exactly 1000", {.money = 1000, .quest = 2}, [](StoryActions& d) { return d.checkMoneyQuest(); }, true},
    {"quest 2 help with 999", {.money = 999, .quest = 2}, [](StoryActions& d) { return d.checkMoneyQuest(); }, false},
    {"quest 1 help with 100", {.money = 100, .quest = 1}, [](StoryActions& d) { return d.checkMoneyQuest(); }, true},
    {"quest 3 help with 499", {.money = 499, .quest = 3}, [](StoryActions& d) { return d.checkMoneyQuest(); }, false},
    {"quest 4 help with 3000", {.money = 3000, .quest = 4}, [](StoryActions& d) { return d.checkMoneyQuest(); }, true},
    {"no quest: the gas mask's 500", {.money = 500}, [](StoryActions& d) { return d.checkMoneyQuest(); }, true},
    {"no quest: 499 is short", {.money = 499}, [](StoryActions& d) { return d.checkMoneyQuest(); }, false},
    {"special filter with 800", {.money = 800}, [](StoryActions& d) { return d.checkMoneyItem(10); }, true},
    {"special filter with 799", {.money = 799}, [](StoryActions& d) { return d.checkMoneyItem(10); }, false},
    {"a free item with nothing", {.money = 0}, [](StoryActions& d) { return d.checkMoneyItem(11); }, true},
    {"no item quoted yet", {.money = 100000}, [](StoryActions& d) { return d.checkMoneyItem(-1); }, false},
    {"vehicle 4 with 1500", {.money = 1500}, [](StoryActions& d) { return d.checkMoneyCar(4); }, true},
    {"vehicle 4 with 1499", {.money = 1499}, [](StoryActions& d) { return d.checkMoneyCar(4); }, false},
    {"one battery: more offered", {.items = {{8, 1}}}, [](StoryActions& d) { return d.checkBattery(); }, true},
    {"two batteries: no more", {.items = {{8, 2}}}, [](StoryActions& d) { return d.checkBattery(); }, false},
    {"nothing to sell the seekers", {.items = {{2, 3}}}, [](StoryActions& d) { return d.canSellToStalker(); }, false},
    {"a sausage for the seekers", {.items = {{4, 1}}}, [](StoryActions& d) { return d.canSellToStalker(); }, true},
    {"a tin for the seekers", {.items = {{1, 1}}}, [](StoryActions& d) { return d.canSellToStalker(); }, true},
    {"nothing to sell the looters", {.items = {{1, 3}}}, [](StoryActions& d) { return d.canSellToBandit(); }, false},
    {"a chain for the looters", {.items = {{3, 1}}}, [](StoryActions& d) { return d.canSellToBandit(); }, true},
    {"seekers pay 2 x 25 + 1 x 50", {.items = {{1, 2}, {4, 1}}}, [](StoryActions& d) { return d.stalkerSaleValue() == 100; }, true},
    {"looters pay 1 x 200 + 2 x 100", {.items = {{2, 1}, {3, 2}}}, [](StoryActions& d) { return d.banditSaleValue() == 400; }, true},
    {"an owned vehicle", {.cars = {3}}, [](StoryActions& d) { return d.hasCar(3) && !d.hasCar(2); }, true},
};

class StoryCheck : public BoardTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(StoryCheck, Answers) {
    give(st(), GetParam().stock);
    EXPECT_EQ(GetParam().check(dd().actions()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, StoryCheck, ::testing::ValuesIn(kChecks));

// In the trader's default tree the held story index carries the saved index.
struct ReachCase {
    const char* saved;
    bool flashlight;  ///< checkFlashlight with no special flashlight owned
    bool respirator;  ///< checkRespirator with no gas mask owned
};

// Opens the trader at growing points of the story and asks both offer conditions. The flashlight
// appears from idx6 on and the gas mask from idx9 on, as long as the player does not own one.
TEST_F(BoardTest, TheTradersOffersFollowTheStory) {
    // Listed in story order, which is not the order of the plain numbers: idx64 and idx83 come
    // before idx9. Were 83 compared with 9 as a number, the gas mask would be offered too early.
    const ReachCase cases[] = {
        {"idx5", false, false}, {"idx6", true, false}, {"idx64", true, false}, {"idx8", true, false},
        {"idx83", true, false}, {"idx9", true, true},  {"idx_10", true, true}, {"idx_23", true, true},
    };
    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.saved);
        open("trader", c.saved);
        // Both conditions are asked after this because they follow the held index, which opening
        // the board has to take from the saved one.
        ASSERT_EQ(dd().heldIndex(), c.saved);
        EXPECT_EQ(dd().actions().checkFlashlight(), c.flashlight);
        EXPECT_EQ(dd().actions().checkRespirator(), c.respirator);
        dd().clearDialog();
        // The rows share one game, so the index held for this row has to be dropped before the
        // next board opens.
        dd().setHeldIndex("");
    }
    // With both items owned, idx_10 now has to answer false twice. The same index gave true twice
    // in the loop, so the items alone make the difference.
    st().store.addItem(9);
    st().store.addItem(5);
    open("trader", "idx_10");
    EXPECT_FALSE(dd().actions().checkFlashlight()) << "one special flashlight is enough";
    EXPECT_FALSE(dd().actions().checkRespirator()) << "one gas mask is enough";
}

// Drives the actions by name, the way a parsed script does. The steps build on each other: the
// pending ids set first are used by the later calls, and the coupons left at the end come from the
// purchase in the middle.
TEST_F(BoardTest, TheNameTablePassesArgumentsAndPendingIds) {
    auto call = [](const char* name, int n = 0, bool pending = false) {
        ScriptCall c;
        c.name = name;
        c.number = n;
        c.pending = pending;
        return c;
    };
    st().store.changeMoney(900);  // 1000
    // The pending ids have to be set before any call marked pending, since such a call takes its
    // id from them and not from its own number.
    dd().actions().runAction(call("setPendingItem", 10));
    dd().actions().runAction(call("setPendingCar", 4));
    EXPECT_EQ(dd().actions().pendingItem, 10);
    EXPECT_EQ(dd().actions().pendingCar, 4);
    // The number passed is 0, yet item 10 is priced: 1000 coupons cover its 800. Pending vehicle 4
    // costs 1500, so the next condition is false, and negating it gives true.
    EXPECT_TRUE(dd().actions().evalCondition(call("checkMoneyInventar", 0, true)));
    EXPECT_FALSE(dd().actions().evalCondition(call("checkMoneyCar", 0, true)));
    ScriptCall negated = call("checkMoneyCar", 0, true);
    negated.negate = true;
    EXPECT_TRUE(dd().actions().evalCondition(negated));
    // Buys pending item 10 for 800, which leaves 1000 - 800 = 200.
    dd().actions().runAction(call("bayInventar", 0, true));
    EXPECT_EQ(st().store.inventory[10].cnt, 1);
    EXPECT_EQ(st().store.game.money, 200);
    dd().actions().runAction(call("unlockRace", 2));
    EXPECT_EQ(st().store.get().unlockrace, 2);
    dd().actions().runAction(call("unlockCar", 3));
    EXPECT_EQ(st().store.cars[3].unlock, 1);
    dd().actions().runAction(call("setQuest", 3));
    EXPECT_EQ(st().store.get().quest, 3);
    st().store.addItem(1);
    EXPECT_EQ(dd().actions().evalModify(call("countSaleStalker")), 25);

    // storyAtLeast goes by story order: held idx_10 has reached idx9, while held idx83 has not.
    // heldIndexAbove is strict, so idx5 is not above idx5.
    ScriptCall story = call("storyAtLeast");
    story.index = "idx9";
    dd().setHeldIndex("idx_10");
    EXPECT_TRUE(dd().actions().evalCondition(story));
    dd().setHeldIndex("idx83");
    EXPECT_FALSE(dd().actions().evalCondition(story));
    ScriptCall above = call("heldIndexAbove");
    above.index = "idx5";
    EXPECT_TRUE(dd().actions().evalCondition(above)) << "idx83 > idx5";
    dd().setHeldIndex("idx5");
    EXPECT_FALSE(dd().actions().evalCondition(above)) << "not above itself";
}

// A name the table does not know must be harmless in all three roles: a false condition, an action
// that leaves the coupons alone, and an amount of 0. It must also be reported on stderr by name.
TEST_F(BoardTest, AnUnknownNameIsNoConditionAndNoAction) {
    ScriptCall c;
    c.name = "openTheVault";
    const int money = st().store.game.money;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(dd().actions().evalCondition(c));
    dd().actions().runAction(c);
    EXPECT_EQ(dd().actions().evalModify(c), 0);
    // Ends the capture, so it has to come after the three calls. One mention of the name among
    // their messages is enough to pass.
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("openTheVault"), std::string::npos);
    EXPECT_EQ(st().store.game.money, money);
}

} // namespace
} // namespace tarvik::storytest
