// The wiring puzzle: the touch zones of wire ends and terminals (35 pixels on every
// screen), the selection that lasts until a miss, connecting by drag or by two taps,
// the engine start and the end of the quest 2000 ms later, the back button, and what
// happens when the puzzle is left while the engine starts.
#include <gtest/gtest.h>

#include "core/focus_ring.h"
#include "quest_fixture.h"
#include "scenes/quest1.h"
#include "store/save_store.h"

namespace tarvik::questtest {
namespace {

struct Point {
    double x, y;
};
// The puzzle's points on the 960 x 640 layout: wire i belongs to terminal i.
constexpr Point kEnds[5] = {{440, 340}, {360, 390}, {580, 520}, {320, 470}, {610, 340}};
constexpr Point kTerminals[5] = {{190, 70}, {110, 450}, {160, 230}, {820, 200}, {860, 370}};

class Quest1Test : public QuestFixture {
public:
    explicit Quest1Test(const Profile& p = kIPhone) : QuestFixture(p) {}

    Quest1* enterPuzzle() {
        auto* q = enter<Quest1>("quest1");
        h.runMs(520);  // the loading overlay has gone
        return q;
    }
    Quest1* puzzle() { return dynamic_cast<Quest1*>(h.director().currentScene()); }
    Point end(int i) { return {kEnds[i - 1].x / st().profile.wQ, kEnds[i - 1].y / st().profile.hQ}; }
    Point terminal(int i) { return {kTerminals[i - 1].x / st().profile.wQ, kTerminals[i - 1].y / st().profile.hQ}; }
    void tapAt(Point p) { h.tap(p.x, p.y); }
    /// Touches the end of wire i and later taps its terminal.
    void connect(int i) {
        tapAt(end(i));
        tapAt(terminal(i));
    }
    /// Connects all five, the fifth by a drag; returns at the fifth connection.
    void solve() {
        for (int i = 1; i <= 4; ++i) connect(i);
        drag(end(5).x, end(5).y, terminal(5).x, terminal(5).y);
    }
    void startQuest() {
        st().store.setQuest(1);
        st().store.setDialogIdx("idx4");
    }
};

class Quest1Zones : public ::testing::TestWithParam<Profile> {};

// The zones are squares of 35 pixels around each point on every screen, bounds included.
// Wire 3 and its terminal are used because no other zone comes near them on any screen.
TEST_P(Quest1Zones, AWireEndAndATerminalTakeTouchesUpTo35PixelsAway) {
    Quest1Test t(GetParam());
    struct Case {
        double dx, dy;
        bool inside;
    };
    const Case cases[] = {{35, 0, true},  {-35, 0, true},  {0, 35, true},  {0, -35, true},  {35, -35, true},
                          {36, 0, false}, {-36, 0, false}, {0, 36, false}, {0, -36, false}, {36, 35, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.dx << ", " << c.dy);
        auto* q = t.enterPuzzle();
        ASSERT_NE(q, nullptr);
        const int pushes = t.pushes(), misses = t.misses();
        const Point e = t.end(3);
        t.down(e.x + c.dx, e.y + c.dy);
        EXPECT_EQ(q->selectedWire(), c.inside ? 3 : 0);
        EXPECT_EQ(t.pushes() - pushes, c.inside ? 1 : 0);
        t.up(e.x + c.dx, e.y + c.dy);

        // The terminal's zone, with the wire selected at its very point.
        t.tapAt(e);
        const Point term = t.terminal(3);
        t.h.tap(term.x + c.dx, term.y + c.dy);
        EXPECT_EQ(q->isConnected(3), c.inside);
        EXPECT_EQ(t.misses() - misses, 0) << "a touch outside every zone is neither a connection nor a miss";
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, Quest1Zones, ::testing::Values(kAndroid, kIPhone),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Quest1, ATerminalTouchedBeforeAnyWireIsAMissAndChangesNothing) {
    Quest1Test t;
    auto* q = t.enterPuzzle();
    ASSERT_NE(q, nullptr);
    t.tapAt(t.terminal(2));
    EXPECT_EQ(t.misses(), 1);
    EXPECT_EQ(t.pushes(), 0);
    EXPECT_EQ(q->selectedWire(), 0);
    for (int i = 1; i <= 5; ++i) EXPECT_FALSE(q->isConnected(i));
    EXPECT_TRUE(t.h.find("quest1_wire2_loose")->isVisible);
    EXPECT_TRUE(t.h.find("quest1_terminal2")->isVisible);
}

TEST(Quest1, AMissClearsTheSelectionUntilTheWireEndIsTouchedAgain) {
    Quest1Test t;
    auto* q = t.enterPuzzle();
    ASSERT_NE(q, nullptr);
    t.tapAt(t.end(2));
    EXPECT_EQ(q->selectedWire(), 2);
    t.tapAt(t.terminal(3));  // wrong terminal
    EXPECT_EQ(t.misses(), 1);
    EXPECT_EQ(q->selectedWire(), 0);
    t.tapAt(t.terminal(2));  // the right one, but nothing is selected any more
    EXPECT_EQ(t.misses(), 2);
    EXPECT_FALSE(q->isConnected(2));

    t.tapAt(t.end(2));
    t.tapAt(t.terminal(2));
    EXPECT_TRUE(q->isConnected(2));
    EXPECT_EQ(t.misses(), 2);
    EXPECT_FALSE(t.h.find("quest1_wire2_loose")->isVisible);
    EXPECT_FALSE(t.h.find("quest1_terminal2")->isVisible);
    EXPECT_TRUE(t.h.find("quest1_wire2_connected")->isVisible);

    // The selection still names the connected wire, whose terminal no longer reacts.
    EXPECT_EQ(q->selectedWire(), 2);
    const int sounds = t.pushes() + t.misses();
    t.tapAt(t.terminal(2));
    t.tapAt(t.end(2));
    EXPECT_EQ(t.pushes() + t.misses(), sounds);
    EXPECT_EQ(q->selectedWire(), 2);
}

// With keys alone: Tab walks the loose ends and the terminals, Enter takes an end and puts
// it on its terminal; five wires start the engine and open the garage as touches do.
TEST(Quest1, KeysAloneConnectEveryWireAndOpenTheGarage) {
    Quest1Test t;
    t.startQuest();
    auto* q = t.enterPuzzle();
    ASSERT_NE(q, nullptr);
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE("wire " + std::to_string(i));
        ASSERT_NO_FATAL_FAILURE(pressByKeys(t.h, "quest1_wire" + std::to_string(i) + "_loose"));
        ASSERT_NO_FATAL_FAILURE(pressByKeys(t.h, "quest1_terminal" + std::to_string(i)));
        EXPECT_TRUE(q->isConnected(i));
    }
    t.h.runMs(2600);
    EXPECT_EQ(t.scene(), "garage");
}

TEST(Quest1, AWireIsConnectedByOneDragFromItsEndToItsTerminal) {
    Quest1Test t;
    auto* q = t.enterPuzzle();
    ASSERT_NE(q, nullptr);
    t.drag(t.end(4).x, t.end(4).y, t.terminal(4).x, t.terminal(4).y);
    EXPECT_TRUE(q->isConnected(4));
    EXPECT_EQ(t.pushes(), 2);  // the end, then the connection
    // A drag that ends on another wire's terminal is a miss.
    t.drag(t.end(1).x, t.end(1).y, t.terminal(5).x, t.terminal(5).y);
    EXPECT_FALSE(q->isConnected(1));
    EXPECT_FALSE(q->isConnected(5));
    EXPECT_EQ(t.misses(), 1);
}

class Quest1Sound : public ::testing::TestWithParam<bool> {};

// The fifth connection plays the push and the engine start; 2000 ms later the quest is
// done, stored at once, and the garage opens. With sound off the same happens silently.
TEST_P(Quest1Sound, TheFifthConnectionStartsTheEngineAndTheGarageOpens2000MsLater) {
    const bool soundOn = GetParam();
    Quest1Test t;
    t.startQuest();
    t.st().store.setSound(soundOn ? 1 : 0);
    auto* q = t.enterPuzzle();
    ASSERT_NE(q, nullptr);
    for (int i = 1; i <= 4; ++i) t.connect(i);
    EXPECT_FALSE(q->isSolved());
    EXPECT_EQ(t.plays("car_start.mp3"), 0);
    const int pushes = t.pushes();
    t.tapAt(t.end(5));
    t.h.touch(engine::TouchPhase::Began, t.terminal(5).x, t.terminal(5).y);
    t.h.touch(engine::TouchPhase::Ended, t.terminal(5).x, t.terminal(5).y);
    EXPECT_TRUE(q->isSolved());
    EXPECT_EQ(t.pushes() - pushes, soundOn ? 2 : 0);
    EXPECT_EQ(t.plays("car_start.mp3"), soundOn ? 1 : 0);
    if (!soundOn) {
        for (const auto& play : t.audio().log()) EXPECT_TRUE(play.stream) << play.path << " played with sound off";
    }

    t.h.runMs(1950);
    EXPECT_EQ(t.scene(), "quest1");
    EXPECT_EQ(t.st().store.getQuest(), 1);
    t.h.runMs(60);
    EXPECT_EQ(t.scene(), "garage");
    EXPECT_EQ(t.st().store.getQuest(), -1);
    EXPECT_EQ(t.st().store.cars.at(1).unlock, 1);
    EXPECT_EQ(t.st().store.getDialogIdx(), "idx5");

    SaveStore stored(t.h.documentsDir());
    stored.init();
    EXPECT_EQ(stored.game.quest, -1);
    EXPECT_EQ(stored.game.dialog, "idx5");
    EXPECT_EQ(stored.cars.at(1).unlock, 1);
}

INSTANTIATE_TEST_SUITE_P(SoundOnAndOff, Quest1Sound, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SoundOn" : "SoundOff"; });

TEST(Quest1, TheBackButtonLeavesForTheBarWritingNothingAndThePuzzleStartsAfresh) {
    Quest1Test t;
    t.startQuest();
    auto* q = t.enterPuzzle();
    ASSERT_NE(q, nullptr);
    t.connect(1);
    t.connect(3);
    t.tapAt(t.end(2));
    t.tapObject("quest1_back");
    EXPECT_EQ(t.taps(), 1);
    EXPECT_EQ(t.scene(), "bar");
    EXPECT_EQ(t.st().store.getQuest(), 1);
    EXPECT_EQ(t.st().store.getDialogIdx(), "idx4");
    EXPECT_NE(t.st().store.cars.at(1).unlock, 1);

    q = t.enterPuzzle();
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->selectedWire(), 0);
    for (int i = 1; i <= 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(q->isConnected(i));
        EXPECT_TRUE(t.h.find("quest1_wire" + std::to_string(i) + "_loose")->isVisible);
    }
}

// While the engine starts, the puzzle is done: the back button is not taken, and the
// quest ends in the garage on time.
TEST(Quest1LeavingWhileTheEngineStarts, TheBackButtonWaitsForTheGarage) {
    Quest1Test t;
    t.startQuest();
    ASSERT_NE(t.enterPuzzle(), nullptr);
    t.solve();
    t.h.runMs(500);
    t.tapObject("quest1_back");
    EXPECT_EQ(t.taps(), 0);
    EXPECT_EQ(t.scene(), "quest1");
    t.h.runMs(1520);
    EXPECT_EQ(t.scene(), "garage");
    EXPECT_EQ(t.st().store.getQuest(), -1);
    EXPECT_EQ(t.st().store.cars.at(1).unlock, 1);
}

// Should the scene go by another way meanwhile (a key, another switch), the completion
// finds no puzzle: nothing is written and the scene that took over stays.
TEST(Quest1LeavingWhileTheEngineStarts, ACompletionAfterTheSceneIsGoneDoesNothing) {
    Quest1Test t;
    t.startQuest();
    ASSERT_NE(t.enterPuzzle(), nullptr);
    t.solve();
    t.h.runMs(1000);
    ASSERT_TRUE(t.h.director().changeScene(scene::kBar));
    t.h.runMs(1500);
    EXPECT_EQ(t.scene(), "bar");
    EXPECT_EQ(t.st().store.getQuest(), 1);
    EXPECT_EQ(t.st().store.getDialogIdx(), "idx4");
    EXPECT_NE(t.st().store.cars.at(1).unlock, 1);

    // The next visit is a new puzzle, and its own completion goes through once.
    auto* q = t.enterPuzzle();
    ASSERT_NE(q, nullptr);
    EXPECT_FALSE(q->isSolved());
    t.solve();
    t.h.runMs(2020);
    EXPECT_EQ(t.scene(), "garage");
    EXPECT_EQ(t.st().store.getQuest(), -1);
}

// A switch asked for in the very frame the completion is due runs first; the completion
// then neither writes nor switches again.
TEST(Quest1LeavingWhileTheEngineStarts, ASwitchInTheCompletionsFrameWins) {
    Quest1Test t;
    t.startQuest();
    ASSERT_NE(t.enterPuzzle(), nullptr);
    for (int i = 1; i <= 4; ++i) t.connect(i);
    t.tapAt(t.end(5));
    // Due at the same moment as the completion, made first, so it fires first.
    int switches = 0;
    t.h.engine().clock.performWithDelay(Quest1::kCompletionMs, [&] {
        ++switches;
        t.h.director().changeScene(scene::kBar);
    });
    t.h.touch(engine::TouchPhase::Began, t.terminal(5).x, t.terminal(5).y);
    t.h.touch(engine::TouchPhase::Ended, t.terminal(5).x, t.terminal(5).y);
    ASSERT_TRUE(t.puzzle()->isSolved());
    t.h.runMs(2100);
    EXPECT_EQ(switches, 1);
    EXPECT_EQ(t.scene(), "bar");
    EXPECT_EQ(t.st().store.getQuest(), 1);
    EXPECT_NE(t.st().store.cars.at(1).unlock, 1);
}

class Quest1Screens : public ::testing::TestWithParam<Profile> {};

// The caption "to the bar" in the player's language, in the top-right corner, with the
// back button over it; both within the screen.
TEST_P(Quest1Screens, TheCaptionAndTheBackButtonFitInTheTopRightCornerInBothLanguages) {
    Quest1Test t(GetParam());
    for (const char* lng : {"eng", "rus"}) {
        SCOPED_TRACE(lng);
        t.st().store.setLang(lng);
        ASSERT_NE(t.enterPuzzle(), nullptr);
        auto caption = std::dynamic_pointer_cast<engine::Image>(t.h.find("quest1_tobar"));
        ASSERT_TRUE(caption);
        EXPECT_EQ(caption->path(), std::string("media/menu/") + lng + "/tobar.png");
        EXPECT_TRUE(caption->texture());
        const auto cb = caption->contentBounds();
        EXPECT_DOUBLE_EQ(cb.xMax, t.st().profile.dWidth);
        EXPECT_DOUBLE_EQ(cb.yMin, 0);
        const auto bb = t.h.find("quest1_back")->contentBounds();
        // Over the caption's words, inside the screen with a margin.
        EXPECT_GT((bb.xMin + bb.xMax) / 2, cb.xMin + 40);
        EXPECT_LT((bb.xMin + bb.xMax) / 2, cb.xMax - 40);
        EXPECT_LE(bb.xMax, t.st().profile.dWidth - 4);
        EXPECT_GE(bb.yMin, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Profiles, Quest1Screens, ::testing::Values(kAndroid, kIPhone),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tarvik::questtest
