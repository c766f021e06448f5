// What a won race writes to the save store: each track raises the dialog index to its
// own (compared as text, byte by byte) and unlocks the next race, both at once in the
// file, and touches nothing else.
#include <gtest/gtest.h>

#include "race/race_scene.h"
#include "track_rig.h"

namespace tarvik::test {
namespace {

struct WinCase {
    int race;
    const char* storedIdx;
    int unlockedBefore;
    const char* idxAfter;
    int unlockedAfter;
};

const WinCase kWins[] = {
    {2, "idx64", 2, "idx_10", 3},      // digits sort before "idx_"
    {2, "idx_111", 2, "idx_111", 3},   // "idx_111" already sorts after "idx_10"
    {3, "idx_111", 3, "idx_13", 4},    // ... but before "idx_13"
    {3, "idx_20", 6, "idx_20", 6},     // a later index and a higher race stay
    {4, "idx_13", 4, "idx_13", 5},     // race 4 writes no index
    {4, "idx_13", 9, "idx_13", 9},    {5, "idx_13", 5, "idx_19", 6},  {6, "idx9", 6, "idx_20", 7},   {7, "idx_20", 7, "idx_21", 8},
    {8, "idx_21", 3, "idx_22", 9},    {9, "idx_22", 9, "idx_23", 10}, {9, "idx_3", 10, "idx_3", 10},     // "idx_3" sorts after "idx_23"
    {10, "idx_23", 10, "idx_30", 10},  // race 10 unlocks nothing
    {10, "idx_9", 10, "idx_9", 10},
};

TEST(Wins, EachTrackWritesItsProgress) {
    Harness game;
    for (const WinCase& c : kWins) {
        game.settings().store.resetGame();  // a new game: race 1 unlocked, the first dialog index
        TrackRig rig(game, c.race);
        ASSERT_TRUE(rig.track) << rig.error;
        Settings& s = rig.settings();
        s.store.setDialogIdx(c.storedIdx);
        s.store.unlockRace(c.unlockedBefore);
        ASSERT_EQ(s.store.game.unlockrace, c.unlockedBefore);
        rig.build();
        GameRecord before = s.store.get();
        ASSERT_TRUE(rig.track->isComplete) << c.race;
        rig.track->isComplete();
        const std::string what = "race " + std::to_string(c.race) + " from " + c.storedIdx;
        EXPECT_EQ(s.store.game.dialog, c.idxAfter) << what;
        EXPECT_EQ(s.store.game.unlockrace, c.unlockedAfter) << what;
        // Written to the file at once, and nothing else changed.
        GameRecord after = s.store.get();
        EXPECT_EQ(after.dialog, c.idxAfter) << what;
        EXPECT_EQ(after.unlockrace, c.unlockedAfter) << what;
        after.dialog = before.dialog;
        after.unlockrace = before.unlockrace;
        after.hash = before.hash;
        EXPECT_EQ(after, before) << what;
    }
}

TEST(Wins, RaceOneWritesNothingAndTheTracksWithoutCleanUpHaveNone) {
    Harness game;
    TrackRig one(game, 1);
    ASSERT_TRUE(one.track) << one.error;
    EXPECT_FALSE(one.track->isComplete);
    for (int race : {3, 4, 10}) {
        TrackRig rig(game, race);
        ASSERT_TRUE(rig.track) << rig.error;
        EXPECT_FALSE(rig.track->free) << race;
    }
}

TEST(Wins, AWonRaceWritesThroughTheRaceScene) {
    HarnessOptions o;
    o.extraArgs = {"--race", "8", "--car", "1"};
    Harness h{o};
    h.settings().store.setDialogIdx("idx_21");
    h.runMs(600);
    auto* scene = dynamic_cast<RaceScene*>(h.director().currentScene());
    ASSERT_TRUE(scene);
    // The body put past the finish: the next frame wins the race.
    scene->car().body->setPosition({scene->groundWidth() - 20, 200});
    scene->car().body->setLinearVelocity({0, 0});
    // Watch the race only while it is still the current scene: once won, it hands over.
    for (int i = 0; i < 10 && h.director().currentScene() == scene && scene->ending() != RaceScene::Ending::Won; ++i) h.runFrames(1);
    ASSERT_EQ(h.director().currentScene(), scene);
    EXPECT_EQ(scene->ending(), RaceScene::Ending::Won);
    h.runFrames(1);
    ASSERT_TRUE(scene->card());
    scene->card()->choose(1);  // "Go on"
    h.runFrames(5);  // `scene` is gone after this
    EXPECT_EQ(h.director().currentName(), "bar");
    EXPECT_EQ(h.settings().store.game.unlockrace, 9);
    EXPECT_EQ(h.settings().store.game.dialog, "idx_22");
}

} // namespace
} // namespace tarvik::test
