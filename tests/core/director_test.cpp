/*
 * Checks how the director swaps scenes by reading the lifecycle lines that the test scenes write
 * to a log shared by the process. The log is cleared before the step being measured, so that lines
 * from start-up or an earlier test do not mix in. A switch tears the old scene down before it
 * builds the new one, and the exact order of the lines proves this.
 */
#include <gtest/gtest.h>

#include "support/harness.h"
#include "test_scenes.h"

using tarvik::test::Harness;
using tarvik::test::HarnessOptions;
using tarvik::test::sceneLog;
using Log = std::vector<std::string>;

namespace {
HarnessOptions startIn(const std::string& scene) {
    HarnessOptions o;
    o.scene = scene;
    return o;
}
} // namespace

TEST(Director, TheFirstSwitchTearsNothingDownAndASwitchReplacesTheSceneWhole) {
    sceneLog().clear();
    Harness h(startIn("test_a"));
    EXPECT_EQ(sceneLog(), (Log{"a:create"}));
    EXPECT_EQ(h.director().currentName(), "test_a");
    ASSERT_TRUE(h.find("scene_a"));

    sceneLog().clear();
    EXPECT_TRUE(h.director().changeScene("test_b"));
    EXPECT_EQ(sceneLog(), (Log{"a:unload", "a:destroy", "b:create"}));
    EXPECT_FALSE(h.find("scene_a"));
    EXPECT_TRUE(h.find("scene_b"));
    // A second child would mean that the old scene's view was left behind.
    EXPECT_EQ(h.director().directorView->numChildren(), 1u);
}

TEST(Director, SwitchingToTheCurrentSceneRebuildsItFromScratch) {
    sceneLog().clear();
    Harness h(startIn("test_a"));
    // Holding the old object keeps its address from being reused, so the comparison below truly
    // tells the two apart.
    auto first = h.find("scene_a");
    sceneLog().clear();
    h.director().changeScene("test_a");
    EXPECT_EQ(sceneLog(), (Log{"a:unload", "a:destroy", "a:create"}));
    EXPECT_TRUE(first->isRemoved());
    EXPECT_NE(h.find("scene_a"), first);
}

TEST(Director, ASwitchAskedForInsideATouchHandlerRunsWhenTheHandlerHasReturned) {
    sceneLog().clear();
    Harness h(startIn("test_a"));
    sceneLog().clear();
    h.tap(100, 100);
    // The handler finishes before a:unload, so the scene is not destroyed while its own code still
    // runs.
    EXPECT_EQ(sceneLog(), (Log{"a:handler-returns", "a:unload", "a:destroy", "b:create"}));
    EXPECT_EQ(h.director().currentName(), "test_b");
}

TEST(Director, AnUnknownSceneKeepsTheCurrentOne) {
    sceneLog().clear();
    Harness h(startIn("test_a"));
    // The name is refused before anything is torn down, so the running scene stays whole.
    EXPECT_FALSE(h.director().changeScene("no_such_scene"));
    EXPECT_EQ(h.director().currentName(), "test_a");
    EXPECT_TRUE(h.find("scene_a"));
}
