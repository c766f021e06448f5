// A new game played from a hand-written tape of keys alone, no touch: the main menu, the
// intro skipped, the barman's welcome, the seekers, the barman's deal at idx34 with quest 1
// taken, then the garage panel and its door into the wiring puzzle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "core/director.h"
#include "core/scene.h"
#include "core/settings.h"
#include "story/dialog_runner.h"
#include "support/harness.h"

namespace tarvik::test {
namespace {

const std::filesystem::path kTape = std::filesystem::path(__FILE__).parent_path() / "new_game_by_keys.tape";

TEST(KeysTape, ANewGameUpToTheWiringPuzzleWithoutATouch) {
    std::ifstream in(kTape);
    ASSERT_TRUE(in) << kTape;
    for (std::string line; std::getline(in, line);) ASSERT_EQ(line.find(" touch "), std::string::npos) << "keys only: " << line;
    Harness h(HarnessOptions{.extraArgs = {"--replay", kTape.string()}});
    std::set<std::string> nodes, scenes;
    for (int frame = 0; frame < 520; ++frame) {
        h.runFrames(1);
        nodes.insert(h.ctx().dialog->currentIndex());
        scenes.insert(h.director().currentName());
    }
    for (const char* scene : {"mainmenu", "intro", "bar"}) EXPECT_TRUE(scenes.count(scene)) << scene;
    for (const char* node : {"idx1", "idx16", "idx25", "idx33", "idx34"}) EXPECT_TRUE(nodes.count(node)) << node;
    EXPECT_EQ(h.settings().store.getQuest(), 1) << "the barman's deal is taken";
    EXPECT_EQ(h.settings().store.getDialogIdx(), "idx4");
    EXPECT_EQ(h.settings().store.game.start, 1) << "a new game was started";
    EXPECT_EQ(h.director().currentName(), "quest1") << "the garage door leads to the wiring puzzle";
    EXPECT_NE(h.find("quest1_wire1_loose"), nullptr) << "the puzzle is on screen: its first wire";
}

} // namespace
} // namespace tarvik::test
