// The board's number keys on the engine's own script: a number chooses the line that shows
// it, also where hidden entries make the numbers skip, and the leave line of a node with
// nothing listed is line 1.
#include <gtest/gtest.h>

#include "story_fixture.h"

namespace tarvik::storytest {
namespace {

class BoardKeys : public BoardTest {
protected:
    BoardKeys() { dd().useScripts(fixtureScripts()); }
    void key(const std::string& k) {
        h.key(k, true);
        h.key(k, false);
        h.runFrames(1);
    }
};

TEST_F(BoardKeys, ANumberChoosesTheLineThatShowsIt) {
    // idx11 lists entries 1, 3 and 4: its second entry is hidden without the flashlight.
    struct Case {
        const char* key;
        std::string answer;
    } cases[] = {{"1", "One."}, {"2", ""}, {"3", "Three."}, {"keypad 4", "Go."}, {"5", ""}, {"9", ""}};
    for (const auto& c : cases) {
        open("barmen", "idx11");
        ASSERT_EQ(dd().listedEntries(), (std::vector<int>{1, 3, 4}));
        key(c.key);
        EXPECT_EQ(answer(), c.answer) << c.key;
        dd().clearDialog();
    }
}

TEST_F(BoardKeys, TheLeaveLineOfAnEmptyNodeIsLineOne) {
    open("barmen", "idx13");
    ASSERT_EQ(dd().listedEntries(), (std::vector<int>{0}));
    key("1");
    h.runMs(kSlide);
    EXPECT_FALSE(dd().isDialog());
    EXPECT_EQ(st().store.getDialogIdx(), "idx13");
}

TEST_F(BoardKeys, EnterConfirmsAQuestOnlyWhenItsAnswerIsConfirmed) {
    open("barmen", "idx11");
    key("4");
    EXPECT_EQ(answer(), "Go.");
    EXPECT_EQ(st().store.getQuest(), -1);
    key("return");
    EXPECT_EQ(st().store.getQuest(), 1);
    h.runMs(kSlide);
    EXPECT_FALSE(dd().isDialog());
    EXPECT_EQ(st().store.getDialogIdx(), "idx4");
}

TEST_F(BoardKeys, EscapeFromADefaultAnswerKeepsTheStoryPosition) {
    // The barman has nothing for idx3 here: his default tree, and its answers lead back.
    open("barmen", "idx3");
    ASSERT_EQ(dd().currentIndex(), "default");
    key("1");
    ASSERT_EQ(answer(), "Talk.");
    ASSERT_TRUE(dd().heldIndex().empty()) << "the answer has taken the held position";
    key("back");
    h.runMs(kSlide);
    EXPECT_FALSE(dd().isDialog());
    EXPECT_EQ(st().store.getDialogIdx(), "idx3");
    EXPECT_TRUE(dd().heldIndex().empty());
}

} // namespace
} // namespace tarvik::storytest
