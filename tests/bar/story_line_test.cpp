// The story line walked in the bar from a new game: the barman's welcome, the seekers and
// the barman's car, quest 1, the send-off with the race start; then every later point of
// the story, set in the save store, opening the right regulars' nodes.
#include <gtest/gtest.h>

#include <algorithm>

#include "bar_fixture.h"

namespace tarvik::bartest {
namespace {

// Walks conversations through the same touches a player makes, carrying the saved index from one
// person to the next. Both helpers deal with the board's slide: where it rests and how long to
// wait until it is gone.
class StoryLine : public BarTest {
protected:
    // The y of a board that has fully arrived, 125 / hQ above the bottom of the screen. A greater
    // y means that it is on its way out downwards.
    double boardRestY() { return st().profile.dHeight - 125 / st().profile.hQ; }
    // Call it after confirming a line that closes the board. The assertion returns from this
    // helper alone, so the test that called it still runs on after a failure.
    void closeAndSettle() {
        h.runMs(kSlide);
        ASSERT_FALSE(dd().isDialog());
    }
};

// Nothing is set in the store, so every later index comes from the lines chosen here. The path is
// idx1 to idx2 with the barman, idx2 to idx3 with the seekers, and idx3 to idx4 with the barman
// again.
TEST_F(StoryLine, FromANewGameToQuestOne) {
    ASSERT_EQ(st().store.getDialogIdx(), "idx1");
    enterBar();
    ASSERT_TRUE(dd().isDialog()) << "the barman speaks first in a new game";
    // enterBar waits just long enough for the overlay to go, so the board has only begun to slide
    // in and needs its own time before it can be touched.
    h.runMs(kSlide);
    EXPECT_FALSE(answer().empty());
    EXPECT_EQ(dd().currentIndex(), "idx1");
    goOn();
    for (const char* node : {"idx11", "idx12", "idx13", "idx14", "idx15", "idx16"}) {
        ASSERT_EQ(dd().currentIndex(), node);
        say(1);
    }
    ASSERT_EQ(dd().currentIndex(), "idx2");
    EXPECT_EQ(dd().listedEntries(), (std::vector<int>{1, 2, 3, 4, 5}));
    say(1);  // about himself
    EXPECT_EQ(dd().currentIndex(), "idx21");
    // The talk about himself is a side branch: after it entry 5 has to be on the list again, and
    // leaving stores idx2, the point where the seekers take over.
    say(1);
    say(5);  // leave
    closeAndSettle();
    EXPECT_EQ(st().store.get().dialog, "idx2");

    // The seekers tell of their lost comrade's PDA and the barman's car.
    showPanel(2);
    tap("bar_stalker");
    h.runMs(kSlide);
    // These indexes belong to the seekers' own tree. The barman has an idx2 and an idx21 as well,
    // but different lines follow from them.
    for (const char* node : {"idx2", "idx21", "idx22", "idx23", "idx24", "idx25"}) {
        ASSERT_EQ(dd().currentIndex(), node);
        say(1);
    }
    closeAndSettle();
    EXPECT_EQ(st().store.get().dialog, "idx3");

    // The barman lends the car if it is repaired; confirming the last line starts quest 1.
    showPanel(1);
    tap("bar_barmen");
    h.runMs(kSlide);
    EXPECT_FALSE(answer().empty()) << "he speaks first at idx3";
    goOn();
    for (const char* node : {"idx31", "idx32", "idx33"}) {
        ASSERT_EQ(dd().currentIndex(), node);
        say(1);
    }
    ASSERT_EQ(dd().currentIndex(), "idx34");
    // Shows the answer without confirming it, so the quest can be checked between the two steps.
    say(1, false);
    EXPECT_EQ(st().store.getQuest(), -1) << "not before the answer is confirmed";
    goOn();
    EXPECT_EQ(st().store.get().quest, 1);
    closeAndSettle();
    EXPECT_EQ(st().store.get().dialog, "idx4");

    // Nobody has anything new at idx4; the garage door now leads to quest 1.
    tap("bar_barmen");
    h.runMs(kSlide);
    // The barman has no node for idx4, so his default tree opens and the story position is kept
    // aside as the held index.
    EXPECT_EQ(dd().currentIndex(), "default");
    EXPECT_EQ(dd().heldIndex(), "idx4");
    dd().clearDialog();
    // From panel 1 two left turns give 5 and then 4. Without quest 1 or a vehicle the second turn
    // would end on panel 3.
    tap("bar_left");
    tap("bar_left");
    ASSERT_EQ(bar()->panelInView(), 4) << "quest 1 shows the garage panel";
    tap("bar_garage");
    h.runFrames(1);
    EXPECT_EQ(scene(), "quest1");
}

TEST_F(StoryLine, TheSendOffStartsRaceOneAfterTheFade) {
    // Quest 1 done: the car is the player's, and the barman speaks first.
    st().store.unlockCar(1);
    st().store.setDialogIdx("idx5");
    enterBar();
    ASSERT_TRUE(dd().isDialog());
    h.runMs(kSlide);
    say(1);
    closeAndSettle();
    // The barman's talk leaves the index as it was, which matters because the seekers have their
    // own node at idx5 and are visited next.
    EXPECT_EQ(st().store.get().dialog, "idx5");

    showPanel(2);
    tap("bar_stalker");
    h.runMs(kSlide);
    ASSERT_EQ(dd().currentIndex(), "idx5");
    say(1);
    say(1);
    ASSERT_EQ(dd().currentIndex(), "idx52");
    // A value that differs from the expected 1, so the later check proves that the send-off set
    // the race.
    st().currentRace = 7;
    // The send-off: its answer runs complete1, which starts the race when the touch ends.
    auto line = h.centreOf(question(1));
    // The touch is split into its two phases so that the clock is read right at the release. The
    // times checked below are counted from that moment.
    h.touch(engine::TouchPhase::Began, line.x, line.y);
    h.runFrames(1);
    h.touch(engine::TouchPhase::Ended, line.x, line.y);
    const double t0 = h.engine().clock.now();
    ASSERT_FALSE(answer().empty());
    auto since = [&] { return h.engine().clock.now() - t0; };

    // These results are there at the release, before any further frame and without the answer
    // being confirmed. The fade and the change of scene come afterwards.
    EXPECT_EQ(st().currentRace, 1);
    EXPECT_EQ(st().store.get().dialog, "idx6");
    EXPECT_EQ(st().store.get().quest, 2);
    EXPECT_EQ(st().store.inventory[7].cnt, 1) << "an old flashlight";
    EXPECT_EQ(st().store.inventory[8].cnt, 1) << "and a battery";
    EXPECT_EQ(dd().currentIndex(), "idx6");

    auto root = h.find("bar");
    ASSERT_NE(root, nullptr);
    h.runMs(500);
    // Half of a one-second fade has passed, so alpha is near 0.5. The tolerance of 0.05 allows for
    // about 50 ms of frame steps.
    EXPECT_NEAR(root->alpha, 0.5, 0.05) << "the bar fades over a second";
    tap("bar_right");
    EXPECT_EQ(bar()->panelInView(), 2) << "a fading bar takes no touches";
    while (since() < 880) h.runFrames(1);
    ASSERT_TRUE(dd().isDialog());
    EXPECT_DOUBLE_EQ(dd().board()->y, boardRestY()) << "the board waits until 900 ms";
    while (since() < 930) h.runFrames(1);
    EXPECT_GT(dd().board()->y, boardRestY()) << "and slides away from 900 ms";
    while (since() < 1430) h.runFrames(1);
    // A slide begun at 900 ms is over by 1430 ms. The scene change is then bracketed in the same
    // way: still the bar at 1480 ms, the race at 1520 ms.
    EXPECT_FALSE(dd().isDialog());
    EXPECT_EQ(st().store.get().dialog, "idx6");
    while (since() < 1480) h.runFrames(1);
    EXPECT_EQ(scene(), "bar");
    while (since() < 1520) h.runFrames(1);
    EXPECT_EQ(scene(), "play");
    EXPECT_EQ(st().currentRace, 1);
}

// The store is filled with what the send-off leaves behind: the car, quest 2, items 7 and 8, and
// idx6.
TEST_F(StoryLine, AfterALostRaceTheSeekersGreetAgainAndLeadToTheirHub) {
    st().store.unlockCar(1);
    st().store.setQuest(2);
    st().store.addItem(7);
    st().store.addItem(8);
    st().store.setDialogIdx("idx6");
    enterBar();
    EXPECT_FALSE(dd().isDialog());
    showPanel(2);
    tap("bar_stalker");
    h.runMs(kSlide);
    EXPECT_EQ(dd().currentIndex(), "idx6");
    EXPECT_FALSE(answer().empty()) << "the seekers speak first";
    goOn();
    ASSERT_EQ(dd().currentIndex(), "idx61");
    say(1);
    ASSERT_EQ(dd().currentIndex(), "idx64");
    // Entry 4 is not offered, so entry 5 stands at the fourth position. say() takes entry numbers
    // and looks up the position itself.
    EXPECT_EQ(dd().listedEntries(), (std::vector<int>{1, 2, 3, 5})) << "flashlight, batteries, rest, go";
    say(3);  // rest a while: closes at the hub
    closeAndSettle();
    EXPECT_EQ(st().store.get().dialog, "idx64");
}

// Which regulars carry on the story at each saved index; the others show their default trees.
struct Point {
    const char* saved;
    // The order does not matter, as the list is just searched. An empty list means that all four
    // regulars fall back to their default trees.
    std::vector<std::string> personas;
};

// The trader is in none of the rows, so his board is expected to show the default tree at each
// point.
const Point kStory[] = {
    {"idx1", {"barmen"}},
    {"idx2", {"barmen", "stalker"}},
    {"idx3", {"barmen"}},
    {"idx4", {}},
    {"idx5", {"barmen", "stalker"}},
    {"idx6", {"stalker"}},
    {"idx62", {"stalker"}},
    {"idx64", {"stalker"}},
    {"idx7", {"barmen", "stalker"}},
    {"idx8", {"barmen"}},
    {"idx9", {}},
    {"idx_10", {"barmen"}},
    {"idx_11", {"bandit"}},
    {"idx_12", {}},
    {"idx_13", {"barmen", "stalker"}},
    {"idx_14", {"bandit"}},
    {"idx_15", {"bandit"}},
    {"idx_16", {"barmen", "bandit"}},
    {"idx_17", {"stalker"}},
    {"idx_18", {"barmen", "bandit"}},
    {"idx_185", {}},
    {"idx_19", {"barmen", "stalker"}},
    {"idx_195", {}},
    {"idx_20", {"barmen"}},
    {"idx_201", {}},
    {"idx_21", {"barmen"}},
    {"idx_211", {}},
    {"idx_22", {"barmen"}},
    {"idx_221", {}},
    {"idx_23", {"barmen", "bandit", "stalker"}},
    {"idx_30", {"barmen"}},
    {"idx_33", {}},
};

// Opens a board for every mix of language, saved index and regular, which makes 2 * 32 * 4 = 256
// boards. showBoard is called directly, so no panel has to be turned to.
TEST_F(StoryLine, EachPointOfTheStoryOpensTheRightRegularsNodes) {
    enterBar();
    auto controls = std::dynamic_pointer_cast<engine::Group>(h.find("bar_controls"));
    ASSERT_NE(controls, nullptr);
    for (const char* lng : {"eng", "rus"}) {
        st().store.setLang(lng);
        for (const Point& p : kStory) {
            for (const char* persona : {"barmen", "stalker", "bandit", "trader"}) {
                SCOPED_TRACE(std::string(lng) + " " + p.saved + " " + persona);
                // Both values are reset for each regular, because a default tree leaves the story
                // position in the held index and that would carry over into the next board.
                st().store.setDialogIdx(p.saved);
                dd().setHeldIndex("");
                dd().showBoard(persona, controls.get());
                h.runMs(kSlide);
                const bool carries = std::find(p.personas.begin(), p.personas.end(), persona) != p.personas.end();
                if (carries) {
                    EXPECT_EQ(dd().currentIndex(), p.saved);
                    EXPECT_EQ(dd().heldIndex(), "");
                } else {
                    EXPECT_EQ(dd().currentIndex(), "default");
                    EXPECT_EQ(dd().heldIndex(), p.saved);
                }
                // A node either speaks first, with an answer and no choice yet, or lists its
                // lines. A board with neither would leave the player nothing to touch.
                EXPECT_TRUE(dd().answerShown() || !dd().listedEntries().empty()) << "the board shows something";
                dd().clearDialog();
            }
        }
    }
}

} // namespace
} // namespace tarvik::bartest
