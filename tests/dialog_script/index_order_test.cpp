// Dialog indexes are texts compared byte by byte; the story's thresholds rely on that order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "story/dialog_script.h"

namespace tarvik {
namespace {

struct OrderCase {
    const char* a;
    const char* b;
    int sign;  // of compareIndex(a, b)
};

TEST(DialogIndexOrder, ComparesTextsNotNumbers) {
    const OrderCase cases[] = {
        {"idx9", "idx6", 1},      // one digit against one digit
        {"idx64", "idx6", 1},     // an index that extends another sorts after it
        {"idx52", "idx6", -1},    // "5" < "6", whatever follows
        {"idx83", "idx9", -1},    // not 83 > 9
        {"idx_10", "idx9", 1},    // "_" is above every digit
        {"idx_10", "idx99", 1},      {"idx_185", "idx_19", -1}, {"idx_201", "idx_20", 1},
        {"default2", "idx1", -1}, // default trees sort below every story index
        {"default", "default2", -1}, {"idx5", "idx5", 0},       {"", "idx1", -1},         // no held index is below everything
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        const int got = compareIndex(c.a, c.b);
        EXPECT_EQ((got > 0) - (got < 0), c.sign);
        const int back = compareIndex(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
        EXPECT_EQ(indexAtLeast(c.a, c.b), c.sign >= 0);
        EXPECT_EQ(indexAbove(c.a, c.b), c.sign > 0);
    }
}

TEST(DialogIndexOrder, ComparesBytesAsUnsigned) {
    // A byte above 0x7F must sort above ASCII whatever the signedness of char.
    EXPECT_GT(compareIndex("idx\xC3", "idx_"), 0);
}

struct StoryCase {
    const char* current;
    const char* held;
    const char* threshold;
    bool reached;
};

TEST(DialogIndexOrder, StoryPositionIsTheCurrentOrTheHeldIndex) {
    const StoryCase cases[] = {
        {"default3", "idx5", "idx6", false},   // trader's tree with saved "idx5"
        {"default3", "idx6", "idx6", true},   {"default3", "idx64", "idx6", true},
        {"default3", "idx_10", "idx6", true}, {"default7", "idx83", "idx9", false},  // "idx83" < "idx9"
        {"default7", "idx8", "idx9", false},  {"default7", "idx_13", "idx9", true},
        {"idx64", "", "idx6", true},           // a story node carries the position itself
        {"idx52", "", "idx6", false},         {"default1", "", "idx9", false},
    };
    for (const StoryCase& c : cases)
        EXPECT_EQ(storyAtLeast(c.current, c.held, c.threshold), c.reached) << c.current << " / " << c.held << " >= " << c.threshold;
}

TEST(DialogIndexOrder, NodesAreKeptInIndexOrder) {
    DialogTree tree;
    for (const char* index : {"idx_19", "idx9", "idx_185", "default", "idx64", "idx6", "default2", "idx52"})
        tree.emplace(index, DialogNode{index, {}});
    std::vector<std::string> order;
    for (const auto& [index, node] : tree) order.push_back(index);
    EXPECT_EQ(order, (std::vector<std::string>{"default", "default2", "idx52", "idx6", "idx64", "idx9", "idx_185", "idx_19"}));
    EXPECT_TRUE(tree.count(std::string_view("idx64")));
}

TEST(DialogIndexOrder, KnowsAWellFormedIndex) {
    for (const char* good : {"default", "default21", "idx1", "idx64", "idx_10", "idx_301"}) EXPECT_TRUE(isWellFormedIndex(good)) << good;
    for (const char* bad : {"", "idx", "idx_", "idx 1", "Idx1", "idx1a", "default_1", "idx_1_2", "../idx1"})
        EXPECT_FALSE(isWellFormedIndex(bad)) << bad;
}

} // namespace
} // namespace tarvik
