// The bar and its dialog board without a mouse: Left and Right turn the room, Enter talks to
// the person in front, B or I open the bag, the focus walks the bar's controls; on a board
// Up and Down move the selection, Enter chooses and goes on, the number keys choose a line
// at once and Escape leaves the talk where it stands.
#include <gtest/gtest.h>

#include "bar_fixture.h"
#include "core/focus_ring.h"

namespace tarvik::bartest {
namespace {

class BarKeys : public BarTest {
protected:
    void key(const std::string& k) {
        h.key(k, true);
        h.key(k, false);
        h.runFrames(1);
    }
    std::string focused() {
        auto f = h.ctx().focus.focused();
        return f ? f->name : "";
    }
    /// A board opened by keys: Enter on the person in front, then its slide.
    void talk() {
        key("return");
        h.runMs(kSlide);
        ASSERT_TRUE(dd().isDialog());
    }
    /// Chooses the line numbered `n` and confirms the answer, by keys.
    void say(int n) {
        key(std::to_string(n));
        ASSERT_TRUE(dd().answerShown()) << "line " << n << " in " << dd().currentIndex();
        key("return");
    }
};

TEST_F(BarKeys, LeftAndRightTurnTheRoomAsTheArrowsDo) {
    st().store.setDialogIdx("idx2");  // nobody speaks first
    enterBar();
    // A new game passes the garage panel over, by keys as by the arrows.
    const std::vector<std::pair<const char*, int>> turns = {{"left", 5},     {"left", 3},  {"right", 5}, {"pad_right", 1},
                                                            {"pad_left", 5}, {"right", 1}, {"right", 2}};
    const int before = taps();
    for (const auto& [k, panel] : turns) {
        key(k);
        EXPECT_EQ(bar()->panelInView(), panel) << k;
    }
    EXPECT_EQ(taps(), before + 7) << "each turn taps as the arrow does";
    EXPECT_EQ(focused(), "bar_stalker") << "the focus is on whom the room turned to";
}

TEST_F(BarKeys, EnterTalksToThePersonInFrontAtOnce) {
    st().store.setDialogIdx("idx2");
    enterBar();
    key("right");
    talk();
    EXPECT_EQ(dd().persona(), "stalker");
    EXPECT_EQ(bar()->chosenPersona(), "stalker");
    key("left");
    EXPECT_EQ(bar()->panelInView(), 2) << "the room stays while a board is open";
}

TEST_F(BarKeys, TheFocusWalksTheControlsOfThePanelInView) {
    st().store.setDialogIdx("idx9");
    st().store.addItem(Item::Pda);  // the PDA is shown
    enterBar();
    key("left");  // panel 5: the trader and the basement door
    ASSERT_EQ(bar()->panelInView(), 5);
    const std::vector<const char*> order = {"bar_trader", "bar_podval", "bar_pda",  "bar_bag",
                                            "bar_right",  "bar_back",   "bar_left", "bar_trader"};
    for (const char* want : order) {
        EXPECT_EQ(focused(), want);
        key("down");
    }
    key("up");
    key("up");
    ASSERT_EQ(focused(), "bar_left") << "Up walks back";
    key("down");
    key("down");
    ASSERT_EQ(focused(), "bar_podval");
    key("return");
    EXPECT_EQ(scene(), "quest3");
}

TEST_F(BarKeys, BOrIOpensTheBagWhereOnlyItsBackButtonActs) {
    st().store.setDialogIdx("idx2");
    enterBar();
    for (const char* open : {"b", "i", "pad_y"}) {
        SCOPED_TRACE(open);
        key(open);
        ASSERT_TRUE(bar()->bagIsOpen());
        EXPECT_EQ(focused(), "bar_back");
        key("down");
        EXPECT_EQ(focused(), "bar_back") << "nothing else to reach in the bag";
        key("left");
        EXPECT_EQ(bar()->panelInView(), 1) << "the room does not turn behind the bag";
        key(open);
        EXPECT_FALSE(bar()->bagIsOpen()) << "the same key closes it";
    }
    key("i");
    key("back");
    EXPECT_FALSE(bar()->bagIsOpen()) << "Escape closes the bag and stays in the bar";
    EXPECT_EQ(scene(), "bar");
    key("i");
    key("return");
    EXPECT_FALSE(bar()->bagIsOpen()) << "Enter on its back button closes it too";
    key("back");
    h.runFrames(1);
    EXPECT_EQ(scene(), "mainmenu") << "then Escape leaves the bar";
}

TEST_F(BarKeys, ABoardIsDrivenByUpDownEnterAndTheNumberKeys) {
    st().store.setDialogIdx("idx2");
    enterBar();
    talk();
    ASSERT_EQ(dd().currentIndex(), "idx2");
    ASSERT_EQ(dd().listedEntries(), (std::vector<int>{1, 2, 3, 4, 5}));
    const std::vector<std::pair<const char*, int>> moves = {{"down", 2}, {"pad_down", 3}, {"up", 2}, {"pad_up", 1},
                                                            {"up", 5},   {"down", 1},     {"tab", 2}};
    for (const auto& [k, want] : moves) {
        key(k);
        EXPECT_EQ(dd().selection(), want) << k;
    }
    key("left");
    key("right");
    EXPECT_EQ(dd().selection(), 2) << "Left and Right do nothing on a board";
    EXPECT_EQ(bar()->panelInView(), 1);
    key("return");
    ASSERT_TRUE(dd().answerShown()) << "Enter answers the selected line";
    key("down");
    EXPECT_TRUE(dd().answerShown()) << "the selection does not move under an answer";
    key("3");
    EXPECT_TRUE(dd().answerShown()) << "nor do the number keys choose";
    key("space");
    EXPECT_FALSE(dd().answerShown()) << "Space goes on from the answer";
    ASSERT_FALSE(dd().listedEntries().empty());
    const int last = dd().listedEntries().back();
    key("keypad " + std::to_string(last));
    EXPECT_TRUE(dd().answerShown()) << "a number chooses the line with that number";
}

TEST_F(BarKeys, EscapeLeavesABoardWhereTheTalkStands) {
    // On a story node: the node is stored, so the talk goes on there next time.
    st().store.setDialogIdx("idx2");
    enterBar();
    talk();
    say(1);
    ASSERT_EQ(dd().currentIndex(), "idx21");
    key("back");
    EXPECT_TRUE(dd().isDialog()) << "it slides away";
    h.runMs(kSlide);
    EXPECT_FALSE(dd().isDialog());
    EXPECT_EQ(st().store.get().dialog, "idx21");
    EXPECT_EQ(scene(), "bar") << "Escape on a board does not leave the bar";

    // An answer not yet confirmed changes nothing: the deal is still open, quest 1 not taken.
    st().store.setDialogIdx("idx34");
    talk();
    key("1");
    ASSERT_TRUE(dd().answerShown());
    key("pad_b");
    h.runMs(kSlide);
    EXPECT_FALSE(dd().isDialog());
    EXPECT_EQ(st().store.get().dialog, "idx34");
    EXPECT_EQ(st().store.getQuest(), -1);

    // A persona's default tree keeps the story position, also from an answer shown.
    st().store.setDialogIdx("idx4");
    key("right");
    talk();
    ASSERT_EQ(dd().currentIndex(), "default");
    key("1");
    ASSERT_TRUE(dd().answerShown());
    key("back");
    h.runMs(kSlide);
    EXPECT_EQ(st().store.get().dialog, "idx4");
    EXPECT_TRUE(dd().heldIndex().empty());
}

TEST_F(BarKeys, EscapeDoesNothingWhileABoardSlides) {
    st().store.setDialogIdx("idx2");
    enterBar();
    key("return");
    h.runMs(200);
    key("back");
    h.runMs(kSlide);
    ASSERT_TRUE(dd().isDialog()) << "still open: the board had not arrived";
    EXPECT_FALSE(dd().listedEntries().empty());
}

TEST_F(BarKeys, TheWelcomeIsTalkedThroughByKeysAlone) {
    // A new game: the barman speaks first, and the whole welcome is walked with the keys.
    ASSERT_EQ(st().store.getDialogIdx(), "idx1");
    enterBar();
    h.runMs(kSlide);
    ASSERT_TRUE(dd().answerShown()) << "he speaks first";
    key("return");
    for (const char* node : {"idx11", "idx12", "idx13", "idx14", "idx15", "idx16"}) {
        ASSERT_EQ(dd().currentIndex(), node);
        say(1);
    }
    ASSERT_EQ(dd().currentIndex(), "idx2");
    // Every line of idx2 by the selection: down to the leave line, then Enter.
    for (int i = 1; i < 5; ++i) key("down");
    ASSERT_EQ(dd().selection(), 5);
    key("return");
    key("return");
    h.runMs(kSlide);
    EXPECT_FALSE(dd().isDialog());
    EXPECT_EQ(st().store.get().dialog, "idx2");
    EXPECT_EQ(h.find("dialog_board"), nullptr);
}

} // namespace
} // namespace tarvik::bartest
