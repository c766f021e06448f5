// The game's own script walked through the engine in both languages: every node of every
// persona opened on a board, every one of its answers shown; no text is empty and every
// answer leads to a node the persona has, or back to the story (where the default tree
// takes over).
#include <gtest/gtest.h>

#include "story_fixture.h"

namespace tarvik::storytest {
namespace {

TEST_F(BoardTest, EveryNodeOfTheScriptCanBeTalkedThroughInBothLanguages) {
    int nodes = 0, answers = 0;
    for (const char* lng : {"eng", "rus"}) {
        st().store.setLang(lng);
        const DialogScript* script = dd().script(lng);
        ASSERT_NE(script, nullptr);
        ASSERT_EQ(script->lng, lng);
        for (const auto& [persona, tree] : script->personas) {
            for (const auto& [index, node] : tree) {
                SCOPED_TRACE(std::string(lng) + " " + persona + "/" + index);
                for (std::size_t entry = 1; entry <= node.entries.size(); ++entry) {
                    // Every index can be the saved one, so the board opens right at the node.
                    open(persona, index);
                    ASSERT_EQ(dd().currentIndex(), index);
                    if (node.isAuto()) {
                        EXPECT_TRUE(dd().answerShown());
                    } else {
                        for (int i = 1; auto q = question(i); ++i)
                            EXPECT_GT(q->text().size(), std::string(std::to_string(i) + ". ").size()) << "question " << i;
                        dd().showAnswer(static_cast<int>(entry));
                    }
                    ASSERT_TRUE(dd().answerShown()) << "entry " << entry;
                    EXPECT_FALSE(answer().empty()) << "entry " << entry;
                    const std::string next = dd().answerNextIndex();
                    const bool known = script->findNode(persona, next) != nullptr;
                    EXPECT_TRUE(known || next.starts_with("idx") || next.empty()) << "entry " << entry << " leads to " << next;
                    ++answers;
                    // Whatever the answer did to the story is undone for the next one.
                    dd().clearDialog();
                    dd().setHeldIndex("");
                    st().store.setQuest(-1);
                    if (node.isAuto()) break;
                }
                ++nodes;
            }
        }
    }
    EXPECT_EQ(nodes, 2 * 98);
    EXPECT_EQ(answers, 2 * 134);
}

} // namespace
} // namespace tarvik::storytest
