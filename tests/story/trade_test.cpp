// Trades through the game's own script: each offer quoted, then its confirmation, both
// affordable and not; sales; quest help. The board is walked by tapping lines as a player would.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <tuple>

#include "story_fixture.h"

namespace tarvik::storytest {
namespace {

using Listed = std::vector<int>;

// Helpers for walking the script by entry number. A step is normally say(), which taps a question,
// then taps its answer to move on to the next list.
class Trade : public BoardTest {
protected:
    /// Chooses entry `entry` of the list shown, confirms its answer and returns the answer's text.
    std::string say(int entry) {
        // Copied before the tap so that a failure can report what the board offered at that
        // moment.
        const Listed before = dd().listedEntries();
        if (!tapEntry(entry)) {
            // ADD_FAILURE does not stop the test. The steps after a missing entry run on the wrong
            // list and may fail as well, so the first failure is the one to read.
            ADD_FAILURE() << "entry " << entry << " is not listed; listed: " << ::testing::PrintToString(before);
            return {};
        }
        // The text has to be read before the confirmation, which moves the board on.
        const std::string text = answer();
        tapAnswer();
        return text;
    }
    // Numbers are positions in the script's node, counted from 1, not lines on the board. A hidden
    // entry keeps its number: {1, 4} shows two lines, and entry 4 is on the second.
    Listed listed() { return dd().listedEntries(); }
    void money(int coupons) { st().store.changeMoney(coupons - st().store.game.money); }
};

// Buys batteries at 50 from the starting 100 coupons: 100, 50, 0. After the second one the paying
// entry has to give way to the one for a player who cannot pay.
TEST_F(Trade, TheBarmanSellsBatteriesUntilTheCouponsRunOut) {
    st().store.addItem(7);  // the old flashlight makes him offer batteries
    open("barmen", "idx6");
    EXPECT_EQ(dd().heldIndex(), "idx6");
    EXPECT_EQ(listed(), (Listed{1, 2, 3}));
    say(2);
    EXPECT_EQ(listed(), (Listed{1, 4})) << "no gas mask, and the basement hint waits for idx9";
    EXPECT_NE(say(1).find("50"), std::string::npos) << "the quote names the price";
    // The quote has stored which item it is about; the confirmation that follows buys this pending
    // item.
    EXPECT_EQ(dd().actions().pendingItem, 8);
    // In a confirmation, entry 1 pays and entry 2 stands for too few coupons, so one of the two is
    // listed and never both. Entry 3 stays in either case.
    EXPECT_EQ(listed(), (Listed{1, 3}));
    say(1);
    EXPECT_EQ(st().store.inventory[8].cnt, 1);
    EXPECT_EQ(st().store.game.money, 50);
    EXPECT_EQ(listed(), (Listed{1, 3})) << "the confirmation leads back to itself";
    say(1);
    EXPECT_EQ(st().store.inventory[8].cnt, 2);
    EXPECT_EQ(st().store.game.money, 0);
    EXPECT_EQ(listed(), (Listed{2, 3})) << "nothing left to pay with";
    say(2);
    EXPECT_EQ(st().store.game.money, 0);
    EXPECT_EQ(listed(), (Listed{1, 2, 3}));
    say(3);  // just passing by: closes
    h.runMs(kSlide);
    EXPECT_FALSE(dd().isDialog());
    EXPECT_EQ(st().store.get().dialog, "idx6");
    EXPECT_EQ(st().store.get().money, 0);
}

// Owning gas mask 5 brings up the filters, item 6, at 100 each. From 150 coupons one purchase
// leaves 50, too little for a second, so the confirmation changes from entry 1 to entry 2.
TEST_F(Trade, TheBarmanSellsFiltersForAGasMask) {
    st().store.addItem(5);
    money(150);
    open("barmen", "idx_12");  // no barman node: his default menu
    say(2);
    EXPECT_EQ(listed(), (Listed{2, 3, 4})) << "filters and the basement hint";
    say(2);
    EXPECT_EQ(dd().actions().pendingItem, 6);
    say(1);
    EXPECT_EQ(st().store.inventory[6].cnt, 1);
    EXPECT_EQ(st().store.game.money, 50);
    EXPECT_EQ(listed(), (Listed{2, 3}));
}

// A new game at idx4 has no flashlight for the batteries, no gas mask for the filters, and is too
// early for the basement hint. Entry 4 alone has no condition to fail.
TEST_F(Trade, WithNothingToOfferTheBarmanListsOnlyTheWayOut) {
    open("barmen", "idx4");
    say(2);
    EXPECT_EQ(listed(), (Listed{4}));
}

// Entry 3 leads to the vehicles. It is missing at idx5 and present at idx6, the index stored by
// the send-off.
TEST_F(Trade, TheTraderShowsVehiclesOnlyAfterTheSendOff) {
    for (auto [saved, lines] : {std::pair{"idx5", Listed{1, 2, 4}}, std::pair{"idx6", Listed{1, 2, 3, 4}}}) {
        SCOPED_TRACE(saved);
        open("trader", saved);
        EXPECT_FALSE(answer().empty()) << "the trader speaks first";
        // The trader's own opening words stand where an answer does, so they have to be tapped
        // away before any question is listed.
        tapAnswer();
        EXPECT_EQ(listed(), lines);
        dd().clearDialog();
        dd().setHeldIndex("");
    }
}

// Has exactly the price of vehicle 4, so the purchase ends at 0 coupons.
TEST_F(Trade, BuyingAVehicleTakesItOffTheOffer) {
    money(1500);
    open("trader", "idx_10");
    tapAnswer();
    say(3);
    // Entry numbers are not vehicle ids: entry 2 sells vehicle 4, and entry 1 sells vehicle 2.
    EXPECT_EQ(listed(), (Listed{1, 2, 3, 4}));
    EXPECT_NE(say(2).find("1500"), std::string::npos);
    EXPECT_EQ(dd().actions().pendingCar, 4);
    EXPECT_EQ(listed(), (Listed{1, 3}));
    say(1);
    EXPECT_EQ(st().store.cars[4].unlock, 1);
    EXPECT_EQ(st().store.game.money, 0);
    // Entry 3 of the confirmation goes back to the vehicles, where entry 2 is now hidden and the
    // others keep their numbers.
    say(3);
    EXPECT_EQ(listed(), (Listed{1, 3, 4}));
    // Reads the vehicles again from the file, so the next check no longer sees the value the
    // purchase left in memory.
    st().store.getCars();
    EXPECT_EQ(st().store.cars[4].unlock, 1) << "written to the file";
}

TEST_F(Trade, AVehicleTooDearListsOnlyCannotPay) {
    open("trader", "idx_10");
    tapAnswer();
    say(3);
    say(1);  // the UAZ for 8000, with 100 coupons
    EXPECT_EQ(listed(), (Listed{2, 3}));
    say(2);
    EXPECT_EQ(st().store.game.money, 100);
    EXPECT_EQ(st().store.cars[2].unlock, 0);
    EXPECT_EQ(listed(), (Listed{1, 2, 3, 4})) << "back at her menu";
}

TEST_F(Trade, WhenEveryVehicleIsOwnedTheOfferStillLetsThePlayerOut) {
    // These four ids are all that the offer holds, so every entry of the node becomes hidden.
    for (int id : {2, 4, 5, 6}) st().store.unlockCar(id);
    open("trader", "idx_10");
    tapAnswer();
    say(3);
    // Script entries count from 1, so 0 marks a line that the board adds itself when a node has
    // nothing left to list. Without it the player would be stuck on an empty board.
    EXPECT_EQ(listed(), (Listed{0})) << "only the leave line";
    // Tapped without say(), because this line closes the board at once and leaves no answer to
    // confirm.
    ASSERT_TRUE(tapEntry(0));
    h.runMs(kSlide);
    EXPECT_FALSE(dd().isDialog());
    EXPECT_EQ(st().store.get().dialog, "idx_10");
}

// Walks quest 2 from the trader's offer to the bar. The 1000 coupons are exactly the price, and
// the rebuilt scene must open the barman's board without a tap.
TEST_F(Trade, QuestTwoHelpWithExactlyTheCouponsRebuildsTheBarWhereTheBarmanSpeaks) {
    money(1000);
    st().store.setQuest(2);
    open("trader", "idx64");
    tapAnswer();
    say(1);
    EXPECT_EQ(listed(), (Listed{2, 4}));
    EXPECT_NE(say(2).find("1000"), std::string::npos);
    EXPECT_EQ(listed(), (Listed{1, 3}));
    // The help takes effect on the tap itself. Its answer is not confirmed, since the board is
    // about to be removed together with the scene.
    ASSERT_TRUE(tapEntry(1));
    EXPECT_EQ(st().store.game.money, 0);
    EXPECT_EQ(st().store.inventory[11].cnt, 1);
    EXPECT_EQ(st().store.getQuest(), -1);
    EXPECT_EQ(st().store.get().dialog, "idx7");
    h.runMs(20);
    EXPECT_EQ(h.director().currentName(), "bar");
    EXPECT_FALSE(dd().isDialog());
    // Allows up to 500 ms before the barman starts and then the time his board needs to slide in.
    h.runMs(500 + kSlide);
    EXPECT_TRUE(dd().isDialog()) << "the barman opens his board by himself";
    EXPECT_EQ(dd().persona(), "barmen");
    EXPECT_FALSE(answer().empty()) << "and speaks first at idx7";
}

// Unlike the help for quest 2, this one keeps the board open. The new index idx_16 is just held at
// first and reaches the save when the player leaves, so the save still says idx_15 in between.
TEST_F(Trade, QuestFourHelpBringsTenBoardsAndStoresIdx16WhenTheBoardCloses) {
    money(3000);
    st().store.setQuest(4);
    open("trader", "idx_15");
    tapAnswer();
    say(1);
    EXPECT_EQ(listed(), (Listed{3, 4}));
    say(3);
    say(1);
    EXPECT_EQ(st().store.inventory[12].cnt, 10);
    EXPECT_EQ(st().store.getQuest(), -1);
    EXPECT_EQ(st().store.game.money, 0);
    EXPECT_EQ(st().store.get().dialog, "idx_15") << "not yet";
    EXPECT_EQ(listed(), (Listed{1, 2, 3, 4}));
    say(4);
    h.runMs(kSlide);
    EXPECT_FALSE(dd().isDialog());
    EXPECT_EQ(st().store.get().dialog, "idx_16");
}

// What the save holds at each commit of the file during the quest-four help: coupons,
// boards and quest. A kill between two commits keeps the state of the first.
using SavedState = std::tuple<int, int, int>;

// SQLite calls this just before each commit, with the pointer given at registration. It notes the
// store's values at that moment; a return value other than 0 would turn the commit into a
// rollback.
int recordCommit(void* context) {
    auto* self = static_cast<std::pair<Settings*, std::vector<SavedState>*>*>(context);
    auto& store = self->first->store;
    self->second->emplace_back(store.game.money, store.inventory[12].cnt, store.getQuest());
    return 0;  // let the commit go on
}

// Pays 3000 coupons for ten boards and the end of quest 4, and watches each commit on the way. A
// state such as {0, 0, 4}, coupons gone but no boards, would be a loss if the game were killed
// there.
TEST_F(Trade, QuestHelpReachesTheSaveInOneCommit) {
    money(3000);
    st().store.setQuest(4);
    open("trader", "idx_15");
    tapAnswer();
    say(1);
    say(3);
    std::vector<SavedState> commits;
    std::pair<Settings*, std::vector<SavedState>*> context{&st(), &commits};
    sqlite3* db = st().store.database().handle();
    // Registered right before the paying tap, so that commits from the setup and the earlier
    // answers are not recorded.
    sqlite3_commit_hook(db, recordCommit, &context);
    say(1);
    // The hook points at local variables, so it has to be removed before they go out of scope. It
    // also comes before the ASSERT below, which would leave the function with the hook still set.
    sqlite3_commit_hook(db, nullptr, nullptr);
    ASSERT_FALSE(commits.empty()) << "the help was saved";
    // A commit that still holds the old state is accepted, since it loses nothing; the last one
    // must hold the new state.
    const SavedState before{3000, 0, 4}, after{0, 10, -1};
    for (const SavedState& state : commits)
        EXPECT_TRUE(state == before || state == after) << "half a purchase committed: money " << std::get<0>(state) << ", boards "
                                                       << std::get<1>(state) << ", quest " << std::get<2>(state);
    EXPECT_EQ(commits.back(), after);
}

// The first round pays the exact 500 and ends quest 3; the second has 400, so nothing is bought
// and the quest goes on.
TEST_F(Trade, TheGasMaskEndsQuestThreeAndCannotBeBoughtShort) {
    for (int coupons : {500, 400}) {
        SCOPED_TRACE(coupons);
        money(coupons);
        st().store.setQuest(3);
        open("trader", "idx9");
        tapAnswer();
        say(2);
        EXPECT_EQ(listed(), (Listed{1, 2, 4}));
        say(2);
        if (coupons == 500) {
            EXPECT_EQ(listed(), (Listed{1, 3}));
            say(1);
            EXPECT_EQ(st().store.inventory[5].cnt, 1);
            EXPECT_EQ(st().store.game.money, 0);
            EXPECT_EQ(st().store.getQuest(), -1);
        } else {
            EXPECT_EQ(listed(), (Listed{2, 3}));
            say(2);
            EXPECT_EQ(st().store.inventory[5].cnt, 0);
            EXPECT_EQ(st().store.getQuest(), 3);
        }
        // The mask bought in the first round would take the offer off the second round's list.
        if (st().store.inventory[5].cnt > 0) st().store.removeItem(5);
        dd().clearDialog();
        dd().setHeldIndex("");
    }
}

TEST_F(Trade, WithNoQuestRunningTheGasMaskOfferSellsTheMask) {
    money(600);
    open("trader", "idx_16");
    tapAnswer();
    say(2);
    say(2);
    EXPECT_EQ(listed(), (Listed{1, 3}));
    say(1);
    EXPECT_EQ(st().store.inventory[5].cnt, 1);
    EXPECT_EQ(st().store.game.money, 100);
    EXPECT_EQ(st().store.getQuest(), -1);
    // With 100 coupons left the mask can no longer be paid for, so entry 2 has replaced entry 1
    // and leads back to the offers.
    say(2);
    EXPECT_EQ(listed(), (Listed{1, 3, 4})) << "the mask is no longer offered, filters now are";
}

TEST_F(Trade, DuringQuestFourTheGasMaskOfferSellsTheMaskForItsPrice) {
    // The saw deal is on and no gas mask was ever found: the offer still sells a gas mask,
    // at the price it names, and leaves the saw (and its boards) to the quest.
    for (const char* lng : {"eng", "rus"}) {
        SCOPED_TRACE(lng);
        st().store.setLang(lng);
        // Enough for the mask at 500 and for the quest help at 3000, so the rest tells which one
        // was charged: 3000 is left after the mask, but 500 would be left after the help.
        money(3500);
        st().store.setQuest(4);
        open("trader", "idx_15");
        tapAnswer();
        say(2);
        EXPECT_EQ(listed(), (Listed{1, 2, 4}));
        const std::string quote = say(2);
        EXPECT_NE(quote.find("500"), std::string::npos) << quote;
        EXPECT_EQ(dd().actions().pendingItem, 5);
        EXPECT_EQ(listed(), (Listed{1, 3}));
        say(1);
        EXPECT_EQ(st().store.inventory[5].cnt, 1);
        EXPECT_EQ(st().store.inventory[12].cnt, 0) << "no boards for a gas mask";
        EXPECT_EQ(st().store.game.money, 3000);
        EXPECT_EQ(st().store.getQuest(), 4);
        st().store.removeItem(5);
        dd().clearDialog();
        dd().setHeldIndex("");
    }
}

// Item 9 costs all 300 coupons. At idx6 the gas mask is not offered yet, so once the flashlight is
// owned only entry 4 remains.
TEST_F(Trade, TheSpecialFlashlight) {
    money(300);
    open("trader", "idx6");
    tapAnswer();
    say(2);
    EXPECT_EQ(listed(), (Listed{1, 4}));
    say(1);
    EXPECT_EQ(dd().actions().pendingItem, 9);
    say(1);
    EXPECT_EQ(st().store.inventory[9].cnt, 1);
    EXPECT_EQ(st().store.game.money, 0);
    say(2);
    EXPECT_EQ(listed(), (Listed{4}));
}

TEST_F(Trade, SeekersBuyTinsAndSausageForTheTotalTheyName) {
    for (const char* lng : {"eng", "rus"}) {
        SCOPED_TRACE(lng);
        st().store.setLang(lng);
        st().store.addItem(1);
        st().store.addItem(1);
        st().store.addItem(4);
        st().store.addItem(2);
        // The second language starts with the coupons earned in the first, so the gain of 2 x 25 +
        // 50 = 100 is measured against this amount.
        const int before = st().store.game.money;
        open("stalker", "idx4");
        EXPECT_EQ(listed(), (Listed{1, 2}));
        // The sale happens when the question is tapped, so text, coupons and items are checked
        // before the answer is confirmed.
        ASSERT_TRUE(tapEntry(2));
        const std::string text = answer();
        const std::string tail = std::string(lng) == "eng" ? "100 coupons" : "100 купонов";
        // Stops the test on a text that is too short; the subtraction below would otherwise wrap
        // around and substr would throw.
        ASSERT_GE(text.size(), tail.size());
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
        EXPECT_EQ(st().store.game.money, before + 100);
        EXPECT_EQ(st().store.inventory[1].cnt, 0);
        EXPECT_EQ(st().store.inventory[4].cnt, 0);
        EXPECT_EQ(st().store.inventory[2].cnt, 1);
        tapAnswer();
        EXPECT_EQ(listed(), (Listed{1})) << "nothing left to sell";
        // The seekers leave item 2 alone, so it has to go here, or the second language would count
        // two of them.
        st().store.sellItem(2);
        dd().clearDialog();
        dd().setHeldIndex("");
    }
}

// Visits the same node without gold and then with it. One piece of item 2 and one of item 3 bring
// 200 + 100 = 300, on top of the starting 100.
TEST_F(Trade, LootersBuyGoldAndTheirWaitingNodeOffersTheSaleOnlyWithGold) {
    open("bandit", "idx_15");
    tapAnswer();
    EXPECT_EQ(listed(), (Listed{1}));
    dd().clearDialog();
    st().store.addItem(2);
    st().store.addItem(3);
    open("bandit", "idx_15");
    tapAnswer();
    EXPECT_EQ(listed(), (Listed{1, 2}));
    const std::string text = say(2);
    // 11 is the length of "300 coupons", so this compares the end of the answer, where the total
    // is appended.
    EXPECT_EQ(text.substr(text.size() - 11), "300 coupons");
    EXPECT_EQ(st().store.game.money, 400);
    EXPECT_EQ(dd().currentIndex(), "idx_15");
}

} // namespace
} // namespace tarvik::storytest
