// The dialog engine on a small script: the board sliding in and out, numbered questions
// with alternating shades, the highlight, up and down with wrap-around, choosing by tap and
// by the confirm control, answers and what they carry, the held story index and the
// "default" fallback.
#include <gtest/gtest.h>

#include "story_fixture.h"

namespace tarvik::storytest {
namespace {

// Puts a small script in place of the game's own, so the expected texts and node names depend on
// the fixture alone. Most tests open a node, act through taps and then compare the board with the
// stored story index.
class DialogEngine : public BoardTest {
protected:
    void SetUp() override { dd().useScripts(fixtureScripts()); }
    double boardY() { return dd().board()->y; }
    // The two heights lie equally far above and below the bottom edge of the screen. Since y grows
    // downwards, a board on its way in has a y between the two, falling towards the rest height.
    double restY() { return st().profile.dHeight - 125 / st().profile.hQ; }
    double belowY() { return st().profile.dHeight + 125 / st().profile.hQ; }
};

TEST_F(DialogEngine, TheBoardSlidesUpFromBelowTheScreenAndThenListsTheQuestions) {
    // The board starts from the stored story index, so that is set before it is shown. `showBoard`
    // is called directly here because the test has to look at the board in the middle of its
    // slide.
    st().store.setDialogIdx("idx11");
    dd().showBoard("barmen", parent.get());
    ASSERT_TRUE(dd().isDialog());
    EXPECT_DOUBLE_EQ(boardY(), belowY());
    EXPECT_TRUE(questions().empty()) << "nothing is listed while the board slides in";
    h.runMs(250);
    EXPECT_GT(boardY(), restY());
    EXPECT_LT(boardY(), belowY());
    EXPECT_TRUE(questions().empty());
    // 250 and 270 ms make 520 in all, by which time the slide must be over and the list shown.
    h.runMs(270);
    EXPECT_DOUBLE_EQ(boardY(), restY());
    EXPECT_EQ(questions(), (std::vector<std::string>{"1. First", "3. Third", "4. Quest"}));
    EXPECT_EQ(dd().persona(), "barmen");
    EXPECT_EQ(dd().currentIndex(), "idx11");
}

TEST_F(DialogEngine, NumbersSkipHiddenEntriesAndShadesAlternate) {
    open("barmen", "idx11");
    EXPECT_EQ(dd().listedEntries(), (std::vector<int>{1, 3, 4}));
    // The shade follows the place in the list and not the entry's number. By number, entries 1 and
    // 3 would share a shade and stand next to each other.
    const int shades[] = {255, 150, 255};
    for (int i = 1; i <= 3; ++i) {
        // `question` takes the place on the board, while `tapEntry` takes the entry's number in
        // the script. In this node, place 2 is entry 3.
        const engine::Color c = question(i)->style().color;
        EXPECT_NEAR(c.r * 255, shades[i - 1], 0.01) << "question " << i;
        EXPECT_NEAR(c.g * 255, shades[i - 1], 0.01) << "question " << i;
        EXPECT_NEAR(c.b, 0, 1e-9);
    }
    // With the old flashlight the hidden line is listed, and every number is its position.
    dd().clearDialog();
    // The item is what the hidden entry asks for. The board is opened again afterwards because the
    // list is made when a node is shown.
    st().store.addItem(7);
    open("barmen", "idx11");
    EXPECT_EQ(questions(), (std::vector<std::string>{"1. First", "2. Hidden", "3. Third", "4. Quest"}));
}

TEST_F(DialogEngine, QuestionsAreStackedOneFontSizePerLine) {
    open("barmen", "idx14");
    auto first = question(1), second = question(2);
    ASSERT_TRUE(first && second);
    const int font = first->style().fontSize;
    EXPECT_EQ(font, static_cast<int>(35 / st().profile.hQ));
    EXPECT_DOUBLE_EQ(first->x, 15 / st().profile.wQ);
    EXPECT_DOUBLE_EQ(first->y, -125 / st().profile.hQ);
    EXPECT_EQ(first->style().wrapWidth, static_cast<int>(st().profile.dWidth - 130 / st().profile.wQ));
    // The next question's position follows from whole lines of text, so the height is turned back
    // into a line count. With a font of 35 and two lines, a question at -125 puts the next one at
    // -125 + 70 + 1 = -54.
    const int lines = static_cast<int>(first->height() / font);
    EXPECT_GE(lines, 2) << "the long question wraps";
    EXPECT_DOUBLE_EQ(second->y, first->y + lines * font + 1);
}

TEST_F(DialogEngine, TheHighlightSitsOnTheSelectedQuestion) {
    open("barmen", "idx14");
    auto hl = std::dynamic_pointer_cast<engine::Image>(h.find("dialog_highlight"));
    ASSERT_TRUE(hl);
    ASSERT_TRUE(hl->isVisible);
    // The highlight must be fitted again for each selection, since the first question wraps and is
    // taller. A question's y is its top and the highlight's is its middle: a question at -54 with
    // a height of 35 gets a highlight 40 high at -35.5.
    for (int pos : {1, 2}) {
        if (pos == 2) tapControl("dialog_down");
        auto q = question(pos);
        EXPECT_EQ(dd().selection(), pos);
        EXPECT_DOUBLE_EQ(hl->height(), q->height() + 5);
        EXPECT_DOUBLE_EQ(hl->width(), 833 / st().profile.wQ);
        EXPECT_DOUBLE_EQ(hl->y, q->y + q->height() / 2 + 1);
        EXPECT_DOUBLE_EQ(hl->x, 10 / st().profile.wQ);
    }
}

TEST_F(DialogEngine, UpAndDownWrapAround) {
    open("barmen", "idx11");
    ASSERT_EQ(dd().selection(), 1);
    tapControl("dialog_up");
    // The selection counts places on the board: the last of the three lines is 3, although its
    // entry number is 4.
    EXPECT_EQ(dd().selection(), 3) << "up on the first question selects the last one shown";
    tapControl("dialog_down");
    EXPECT_EQ(dd().selection(), 1) << "down on the last selects the first";
    tapControl("dialog_down");
    tapControl("dialog_down");
    EXPECT_EQ(dd().selection(), 3);
    EXPECT_TRUE(answer().empty()) << "moving the selection chooses nothing";
}

TEST_F(DialogEngine, ConfirmAnswersTheSelectedEntryNotThePosition) {
    open("barmen", "idx11");
    tapControl("dialog_down");  // the second line shown is entry 3
    tapControl("dialog_confirm");
    EXPECT_EQ(answer(), "Three.");
    EXPECT_TRUE(questions().empty());
    EXPECT_FALSE(h.find("dialog_highlight")->isVisible);
    // The next node is already known while the answer is on show, but the board moves there only
    // when the answer is confirmed.
    EXPECT_EQ(dd().answerNextIndex(), "idx12");
}

TEST_F(DialogEngine, UpAndDownDoNothingWhileAnAnswerIsShown) {
    open("barmen", "idx11");
    ASSERT_TRUE(tapEntry(1));
    ASSERT_EQ(answer(), "One.");
    tapControl("dialog_down");
    tapControl("dialog_up");
    EXPECT_EQ(answer(), "One.");
    // The ignored presses must not move the selection unseen either.
    EXPECT_EQ(dd().selection(), 1);
}

TEST_F(DialogEngine, TappingAQuestionAnswersItAndTappingTheAnswerGoesOn) {
    open("barmen", "idx11");
    ASSERT_TRUE(tapEntry(3));
    EXPECT_EQ(answer(), "Three.");
    // A second tap is needed: the first shows the answer, this one leaves it and lists the next
    // node.
    tapAnswer();
    EXPECT_EQ(dd().currentIndex(), "idx12");
    EXPECT_TRUE(answer().empty());
    EXPECT_EQ(questions(), (std::vector<std::string>{"2. Leave"})) << "nothing to sell yet";
    EXPECT_EQ(st().store.getDialogIdx(), "idx11") << "only closing the board stores the index";
}

TEST_F(DialogEngine, TheNextListStartsOnTheFirstQuestion) {
    open("barmen", "idx11");
    // The selection goes 1, 2, 3 and back to 2, so a list that kept the old place would be noticed
    // below.
    tapControl("dialog_down");
    tapControl("dialog_down");
    tapControl("dialog_up");
    ASSERT_EQ(dd().selection(), 2);
    // "First" leads to the same node again: its new list starts at the top.
    ASSERT_TRUE(tapEntry(1));
    tapAnswer();
    EXPECT_EQ(dd().currentIndex(), "idx11");
    EXPECT_EQ(dd().selection(), 1);
    auto hl = h.find("dialog_highlight");
    EXPECT_TRUE(hl->isVisible);
    // The highlight itself has to move back to the top, not just the selection number.
    EXPECT_DOUBLE_EQ(hl->y, question(1)->y + question(1)->height() / 2 + 1);
}

TEST_F(DialogEngine, AnAutoAnswerNodeSpeaksFirst) {
    open("barmen", "idx1");
    EXPECT_EQ(answer(), "Welcome.");
    EXPECT_TRUE(questions().empty());
    EXPECT_FALSE(h.find("dialog_highlight")->isVisible);
    // There is no question to choose in this node, so confirming the answer is the only step
    // needed to reach the node it leads to.
    tapControl("dialog_confirm");
    EXPECT_EQ(dd().currentIndex(), "idx11");
    EXPECT_EQ(questions().size(), 3u);
}

TEST_F(DialogEngine, UnlockquestStartsQuestOneOnlyWhenConfirmedAndACancelClosesTheBoard) {
    open("barmen", "idx11");
    // Starting a quest takes two steps. Choosing the entry only shows its answer; confirming that
    // answer starts the quest, stores the next index and begins to close the board.
    ASSERT_TRUE(tapEntry(4));
    EXPECT_EQ(answer(), "Go.");
    EXPECT_EQ(st().store.getQuest(), -1) << "showing the answer starts nothing";
    tapAnswer();
    EXPECT_EQ(st().store.getQuest(), 1);
    EXPECT_EQ(st().store.get().quest, 1) << "written to the file";
    EXPECT_EQ(st().store.getDialogIdx(), "idx4");
    // Index and quest are in the file before the slide has ended, so closing the game during the
    // slide loses neither.
    EXPECT_EQ(st().store.get().dialog, "idx4");
    EXPECT_TRUE(dd().isDialog()) << "still sliding away";
    // 400 ms is still within the slide and 520 in all is past it. Until then the board counts as
    // an open dialog.
    h.runMs(400);
    EXPECT_TRUE(dd().isDialog());
    h.runMs(120);
    EXPECT_FALSE(dd().isDialog());
    EXPECT_EQ(h.find("dialog_board"), nullptr);
}

TEST_F(DialogEngine, HideBoardSlidesTheWholeBoardBelowTheScreen) {
    open("barmen", "idx14");
    auto board = dd().board();
    // Measured before hiding, because the distance of the slide depends on the height of the board
    // with its questions. The pointer is kept so that the board can still be asked after its
    // removal.
    const double height = board->contentBounds().height();
    dd().hideBoard();
    h.runMs(480);
    ASSERT_FALSE(board->isRemoved());
    // Just before the end the board is close to its goal but not there yet, hence the tolerance of
    // a tenth of its height.
    EXPECT_NEAR(board->y, st().profile.dHeight + height, height * 0.1);
    h.runMs(40);
    EXPECT_TRUE(board->isRemoved());
}

TEST_F(DialogEngine, ClearDialogRemovesTheBoardAtOnceAndStoresNothing) {
    open("barmen", "idx11");
    ASSERT_TRUE(tapEntry(3));
    tapAnswer();  // now at idx12, not stored
    dd().clearDialog();
    EXPECT_FALSE(dd().isDialog());
    EXPECT_EQ(h.find("dialog_board"), nullptr);
    // Unlike a board that is closed by its dialog, a cleared one drops the node it had reached, so
    // the story stays at idx11.
    EXPECT_EQ(st().store.getDialogIdx(), "idx11");
}

TEST_F(DialogEngine, APersonaWithoutTheNodeUsesItsDefaultTreeAndHoldsTheStory) {
    open("stalker", "idx3");  // only the barman's tree would know it
    EXPECT_EQ(dd().currentIndex(), "default");
    EXPECT_EQ(dd().heldIndex(), "idx3");
    EXPECT_EQ(questions(), (std::vector<std::string>{"1. Hello", "2. Go away"}));
    ASSERT_TRUE(tapEntry(2));
    // Choosing the answer moves the held index into the answer's next index and empties the held
    // one; the story position passes from one to the other and is never in both.
    EXPECT_EQ(dd().answerNextIndex(), "idx3") << "no nextidx: back to the held story index";
    EXPECT_EQ(dd().heldIndex(), "");
    tapAnswer();
    EXPECT_EQ(st().store.getDialogIdx(), "idx3");
    EXPECT_EQ(st().store.get().dialog, "idx3");
}

TEST_F(DialogEngine, AnEntryWithoutNextidxLeadsBackToTheStartOfTheDefaultTree) {
    open("stalker", "idx3");
    ASSERT_TRUE(tapEntry(1));
    EXPECT_EQ(answer(), "Hi.");
    // The story index itself never changes in this loop, so the player can ask the same default
    // questions again and again without losing the place in the story.
    tapAnswer();
    // Back to "idx3", which the seekers do not know: their default node again, story held again.
    EXPECT_EQ(dd().currentIndex(), "default");
    EXPECT_EQ(dd().heldIndex(), "idx3");
    EXPECT_EQ(questions().size(), 2u);
}

TEST_F(DialogEngine, ModifyAppendsTheSaleTotalAndOnAnswerSells) {
    for (const char* lng : {"eng", "rus"}) {
        SCOPED_TRACE(lng);
        st().store.setLang(lng);
        // Taken anew in each round, because the sale at the end of the loop changes the money too.
        const int money = st().store.game.money;
        // The two of item 1 and the one of item 4 bring the 100 together. Item 2 is there to show
        // that this buyer leaves it alone.
        st().store.addItem(1);
        st().store.addItem(1);
        st().store.addItem(4);
        st().store.addItem(2);
        open("barmen", "idx12");
        ASSERT_TRUE(tapEntry(1));
        EXPECT_EQ(answer(), std::string(lng) == "eng" ? "You get 100 coupons" : "Держи 100 купонов");
        EXPECT_EQ(st().store.game.money, money + 100);
        EXPECT_EQ(st().store.inventory[1].cnt, 0);
        EXPECT_EQ(st().store.inventory[4].cnt, 0);
        EXPECT_EQ(st().store.inventory[2].cnt, 1) << "the seekers buy no gold";
        // Loads the counts from the file again, so the check after it would fail if the sale had
        // changed memory only.
        st().store.getItems();  // what the file says
        EXPECT_EQ(st().store.inventory[1].cnt, 0);
        EXPECT_EQ(st().store.get().money, money + 100);
        // Clears the remaining item 2, or the second language would start with one and end with
        // two.
        st().store.sellItem(2);
        dd().clearDialog();
    }
}

TEST_F(DialogEngine, TheLanguageIsReadAnewForEveryBoard) {
    open("barmen", "idx11");
    EXPECT_EQ(questions().front(), "1. First");
    dd().clearDialog();
    // Changed while no board is open; the next board must take its texts from the new language at
    // the same node.
    st().store.setLang("rus");
    open("barmen", "idx11");
    EXPECT_EQ(questions(), (std::vector<std::string>{"1. Первый", "3. Третий", "4. Задание"}));
    EXPECT_EQ(dd().currentIndex(), "idx11");
}

TEST_F(DialogEngine, ANodeWithNothingListedOffersTheLeaveLineWhichClosesTheBoard) {
    for (const char* lng : {"eng", "rus"}) {
        SCOPED_TRACE(lng);
        st().store.setLang(lng);
        open("barmen", "idx13");
        EXPECT_EQ(questions(), (std::vector<std::string>{"1. " + DialogRunner::leaveLine(lng)}));
        EXPECT_TRUE(h.find("dialog_highlight")->isVisible);
        // With a single line on the board, down wraps around to that same line.
        tapControl("dialog_down");
        EXPECT_EQ(dd().selection(), 1);
        // The leave line has no answer to show, so confirming it closes the board straight away.
        tapControl("dialog_confirm");
        EXPECT_TRUE(answer().empty());
        EXPECT_TRUE(questions().empty());
        h.runMs(kSlide);
        EXPECT_FALSE(dd().isDialog()) << "the player is never trapped in a board";
        EXPECT_EQ(st().store.getDialogIdx(), "idx13");
    }
    // If both languages had the same text, the comparison in the loop could not tell whether the
    // right one was used.
    EXPECT_NE(DialogRunner::leaveLine("eng"), DialogRunner::leaveLine("rus"));
}

TEST_F(DialogEngine, TheLeaveLineOfADefaultTreeStoresTheHeldStoryIndex) {
    open("barmen", "idx13");
    dd().setHeldIndex("idx5");  // as if the node had been reached from a default tree
    // The leave line is entry 0 although the board numbers it 1.
    ASSERT_TRUE(tapEntry(0));
    h.runMs(kSlide);
    EXPECT_FALSE(dd().isDialog());
    // A held index wins over the node on show: idx5 is stored, not idx13.
    EXPECT_EQ(st().store.getDialogIdx(), "idx5");
    EXPECT_EQ(dd().heldIndex(), "");
}

TEST_F(DialogEngine, TheCompletionCallbackStaysUntilAnotherIsGiven) {
    int first = 0, second = 0;
    open("stalker", "idx5", [&] { ++first; });
    dd().clearDialog();
    open("stalker", "idx5");  // no callback given: the first one stays
    ASSERT_TRUE(tapEntry(1));
    // The callback runs when the entry is chosen, not when the board has gone. The first one
    // counts here although it was given to a board that has since been cleared.
    EXPECT_EQ(first, 1);
    dd().clearDialog();
    open("stalker", "idx5", [&] { ++second; });
    ASSERT_TRUE(tapEntry(1));
    // A new callback takes the place of the old one; if both were kept, this count would be 2.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(DialogEngine, AfterTheSendOffOnlyTheConfirmControlGoesOn) {
    open("stalker", "idx5");
    ASSERT_TRUE(tapEntry(1));
    ASSERT_EQ(answer(), "Off you go.");
    tapAnswer();
    EXPECT_EQ(answer(), "Off you go.") << "a tap on the send-off answer does nothing";
    // The confirm control is the one way on from this answer: it clears the text, closes the board
    // and leaves idx6 as the stored index.
    tapControl("dialog_confirm");
    EXPECT_TRUE(answer().empty());
    h.runMs(kSlide);
    EXPECT_FALSE(dd().isDialog());
    EXPECT_EQ(st().store.getDialogIdx(), "idx6");
}

TEST_F(DialogEngine, IsDialogLastsFromShowBoardUntilTheSlideOutEnds) {
    EXPECT_FALSE(dd().isDialog());
    st().store.setDialogIdx("idx11");
    dd().showBoard("barmen", parent.get());
    EXPECT_TRUE(dd().isDialog());
    h.runMs(100);
    // The slide-in is still running at this point. Its end must not list questions on a board that
    // is already leaving.
    dd().hideBoard();  // even before the list was shown
    EXPECT_TRUE(dd().isDialog());
    h.runMs(kSlide);
    EXPECT_FALSE(dd().isDialog());
    EXPECT_TRUE(questions().empty()) << "the slide-in of a closed board lists nothing";
}

TEST_F(DialogEngine, AnotherBoardReplacesTheOpenOne) {
    open("barmen", "idx11");
    // Kept so that the old board can be checked after the runner has moved on to the new one.
    auto old = dd().board();
    open("stalker", "idx11");
    EXPECT_TRUE(old->isRemoved());
    EXPECT_EQ(dd().persona(), "stalker");
    EXPECT_EQ(questions().size(), 2u);
}

TEST_F(DialogEngine, TouchesOnTheBoardGoNoFurther) {
    int below = 0;
    // Twice the screen's size at 0, 0, so that it covers the whole screen even if the point is its
    // centre. It lies below the board and counts the touches that get through.
    auto under = h.engine().display().newRect(parent.get(), 0, 0, st().profile.dWidth * 2, st().profile.dHeight * 2);
    under->onTouch = [&](const engine::TouchEvent& e) {
        // Counting only the end of a touch makes one tap count once.
        if (e.phase == engine::TouchPhase::Ended) ++below;
        return true;
    };
    under->toBack();
    open("barmen", "idx11");
    h.tap(st().profile.dWidth / 2, st().profile.dHeight - 20);  // on the board's background
    EXPECT_EQ(below, 0);
    // This tap shows that the rectangle does receive touches; without it, the zero above would
    // prove nothing.
    h.tap(st().profile.dWidth / 2, 20);  // above the board
    EXPECT_EQ(below, 1);
}

TEST_F(DialogEngine, EveryNameOfTheScriptIsBound) {
    EXPECT_TRUE(StoryActions::unboundNames().empty()) << ::testing::PrintToString(StoryActions::unboundNames());
}

TEST(DialogIndexOrder, TheThresholdsTheStoryTestsCompareAsText) {
    struct Case {
        const char* index;
        const char* threshold;
        bool atLeast;
    };
    // Text is compared sign by sign. "idx52" comes before "idx6" because 5 is less than 6, "idx64"
    // comes after it as the longer text with the same start, and the underscore sorts after the
    // digits, so "idx_10" is past "idx9". Comparing by number would turn several of these round
    // and change which parts of the story are open.
    const Case cases[] = {
        {"idx9", "idx6", true},      {"idx64", "idx6", true},  {"idx52", "idx6", false},
        {"idx83", "idx9", false},    {"idx_10", "idx9", true}, {"idx_185", "idx_19", false},
        {"default2", "idx1", false}, {"idx5", "idx6", false},  {"idx_30", "idx9", true},
    };
    for (const Case& c : cases) EXPECT_EQ(indexAtLeast(c.index, c.threshold), c.atLeast) << c.index << " >= " << c.threshold;
}

} // namespace
} // namespace tarvik::storytest
