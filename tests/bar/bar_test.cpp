// The bar: its panorama ring, the doors and their guards, the PDA, the bag, the back
// button, the radio and the boards that open by themselves.
#include <gtest/gtest.h>

#include <set>

#include "bar_fixture.h"

namespace tarvik::bartest {
namespace {

// ---- the panorama ----------------------------------------------------------------------

struct RingCase {
    const char* name;
    bool carOwned;
    // A value of -1 stands for no quest taken, and 1 is the quest that brings the garage panel
    // into the ring.
    int quest;
    const char* moves;           ///< 'L' left arrow, 'R' right arrow
    // Needs one entry for each letter of moves, because the whole list is compared at the end. For
    // "LLR" in a new game it is 5, 3, 5: panel 4 is passed over on the way down and again on the
    // way back.
    std::vector<int> panels;     ///< the panel in view after each move
};

// GoogleTest finds this through the namespace of RingCase and prints the row's name when a case
// fails. Without it the struct would be shown as raw bytes.
std::ostream& operator<<(std::ostream& os, const RingCase& c) { return os << c.name; }

const RingCase kRings[] = {
    {"new game: left passes over the garage", false, -1, "LLLL", {5, 3, 2, 1}},
    {"new game: right passes over the garage", false, -1, "RRRR", {2, 3, 5, 1}},
    {"new game: from panel 3 right shows panel 5", false, -1, "LLR", {5, 3, 5}},
    {"quest 1 shows the garage", false, 1, "LL", {5, 4}},
    {"a vehicle shows the garage", true, -1, "LLRRRR", {5, 4, 5, 1, 2, 3}},
    {"a vehicle during quest 1", true, 1, "RRRR", {2, 3, 4, 5}},
};

// WithParamInterface is mixed in rather than TestWithParam, since BarTest already derives from
// testing::Test and a second copy of that base would make the fixture ambiguous.
class Ring : public BarTest, public ::testing::WithParamInterface<RingCase> {};

// Sets up the saved game, enters the bar, then plays the moves one by one and records the panel
// after each, so a failure shows the whole path taken and not just its last stop.
TEST_P(Ring, TurnsPanelByPanel) {
    const RingCase& c = GetParam();
    if (c.carOwned) st().store.unlockCar(1);
    st().store.setQuest(c.quest);
    // At idx4 the barman does not speak first. At an index such as idx1 his board would open by
    // itself and the arrows would stop answering.
    st().store.setDialogIdx("idx4");
    enterBar();
    ASSERT_EQ(bar()->panelInView(), 1);
    std::vector<int> seen;
    for (const char* m = c.moves; *m; ++m) {
        tap(*m == 'L' ? "bar_left" : "bar_right");
        seen.push_back(bar()->panelInView());
        // Exactly the panel in view stands at x 0, the others a whole screen apart.
        std::set<double> xs;
        // The set drops equal positions, so a size of 5 proves that no two panels share an x. This
        // covers the passed-over garage panel too, which must still have a place of its own.
        for (int i = 1; i <= 5; ++i) xs.insert(h.find("bar_panel_" + std::to_string(i))->x);
        EXPECT_EQ(xs.size(), 5u);
        EXPECT_DOUBLE_EQ(h.find("bar_panel_" + std::to_string(seen.back()))->x, 0);
    }
    EXPECT_EQ(seen, c.panels);
}

INSTANTIATE_TEST_SUITE_P(Table, Ring, ::testing::ValuesIn(kRings));

// The starting row is panel 1 at x 0, panel 2 at one screen width and so on up to panel 5 at four
// widths. The last part checks that one turn adds exactly one tap sound.
TEST_F(BarTest, PanelsStartSideBySideWithPanelOneInView) {
    st().store.setDialogIdx("idx4");
    enterBar();
    for (int i = 1; i <= 5; ++i) EXPECT_DOUBLE_EQ(h.find("bar_panel_" + std::to_string(i))->x, st().profile.dWidth * (i - 1));
    const int before = taps();
    tap("bar_right");
    EXPECT_EQ(taps(), before + 1) << "each turn taps";
}

// ---- doors ----------------------------------------------------------------------------

struct DoorCase {
    const char* name;
    bool carOwned;
    int quest;
    const char* saved;
    const char* area;
    // The panel that holds the area, brought into view before the tap. A row with panel 4 needs a
    // vehicle or quest 1, otherwise the ring passes the garage over and showPanel gives up after
    // six turns.
    int panel;
    const char* leadsTo;  ///< nullptr: the bar stays
};

std::ostream& operator<<(std::ostream& os, const DoorCase& c) { return os << c.name; }

// The rows pin two rules. Quest 1 is looked at before the vehicle at the garage door, and the
// basement door depends on the saved index: idx8 and idx83 keep it shut, while idx9 and idx_10
// open it whether the quest is 3 or -1.
const DoorCase kDoors[] = {
    {"the garage door during quest 1 leads to its scene", false, 1, "idx4", "bar_garage", 4, "quest1"},
    {"the garage door with a vehicle leads to the garage", true, -1, "idx6", "bar_garage", 4, "garage"},
    {"quest 1 wins over the vehicle", true, 1, "idx4", "bar_garage", 4, "quest1"},
    {"the basement is shut at idx8", true, 3, "idx8", "bar_podval", 5, nullptr},
    {"the basement is shut at idx83", true, 3, "idx83", "bar_podval", 5, nullptr},
    {"the basement opens at idx9", true, 3, "idx9", "bar_podval", 5, "quest3"},
    {"the basement stays open later", true, -1, "idx_10", "bar_podval", 5, "quest3"},
};

class Door : public BarTest, public ::testing::WithParamInterface<DoorCase> {};

// Runs one row of kDoors: it prepares the save, turns to the door's panel, taps the door and then
// checks both the scene reached and the sound made.
TEST_P(Door, LeadsWhereTheStorySays) {
    const DoorCase& c = GetParam();
    if (c.carOwned) st().store.unlockCar(1);
    st().store.setQuest(c.quest);
    st().store.setDialogIdx(c.saved);
    enterBar();
    showPanel(c.panel);
    // Counted after showPanel, because every turn of the panorama plays the same tap sound and
    // would spoil the comparison.
    const int before = taps();
    tap(c.area);
    h.runFrames(1);
    if (c.leadsTo) {
        EXPECT_EQ(scene(), c.leadsTo);
        EXPECT_EQ(taps(), before + 1);
    } else {
        EXPECT_EQ(scene(), "bar");
        EXPECT_EQ(taps(), before) << "a shut door makes no sound";
    }
}

// Each row becomes a test of its own with a new fixture and harness, so one row's vehicle or quest
// is not carried into the next through the fixture.
INSTANTIATE_TEST_SUITE_P(Table, Door, ::testing::ValuesIn(kDoors));

// Walks one board through its three stages: sliding in, open and sliding away. isDialog() is
// already true in the first and still true in the last, and the arrows answer again once it turns
// false.
TEST_F(BarTest, TouchesWaitWhileABoardIsOpenOrSlidingAway) {
    st().store.setDialogIdx("idx_16");  // the barman has one line here
    enterBar();
    tap("bar_barmen");
    ASSERT_TRUE(dd().isDialog());
    EXPECT_EQ(dd().persona(), "barmen");
    tap("bar_right");
    EXPECT_EQ(bar()->panelInView(), 1) << "the arrows wait while a board slides in";
    h.runMs(kSlide);
    tap("bar_left");
    EXPECT_EQ(bar()->panelInView(), 1) << "and while it is open";
    tap("bar_bag");
    EXPECT_FALSE(bar()->bagIsOpen());
    say(1);  // "idx_16": one line that closes
    ASSERT_TRUE(dd().isDialog());
    tap("bar_right");
    EXPECT_EQ(bar()->panelInView(), 1) << "and while it slides away";
    h.runMs(kSlide);
    ASSERT_FALSE(dd().isDialog());
    tap("bar_right");
    EXPECT_EQ(bar()->panelInView(), 2);
}

TEST_F(BarTest, ADoorWaitsWhileABoardIsOpen) {
    st().store.unlockCar(1);
    st().store.setDialogIdx("idx_16");
    enterBar();
    showPanel(4);
    auto controls = std::dynamic_pointer_cast<engine::Group>(h.find("bar_controls"));
    ASSERT_NE(controls, nullptr);
    // The board is opened directly because the trader stands at panel 5 while the garage door is
    // on panel 4. A touch on the trader would mean leaving the panel under test.
    dd().showBoard("trader", controls.get());
    ASSERT_TRUE(dd().isDialog());
    tap("bar_garage");  // the door's upper part lies above the board
    h.runFrames(1);
    EXPECT_EQ(scene(), "bar");
}

TEST_F(BarTest, TouchingARegularOpensTheirBoard) {
    struct Who {
        int panel;
        const char* area;
        const char* persona;
    };
    st().store.setDialogIdx("idx4");
    enterBar();
    // The order follows the right arrow from panel 1: 2, 3, then 5 since a new game passes the
    // garage over, then 1 again. Each person is thus one turn away from the one before.
    for (const Who& w : {Who{2, "bar_stalker", "stalker"}, Who{3, "bar_bandit", "bandit"}, Who{5, "bar_trader", "trader"},
                         Who{1, "bar_barmen", "barmen"}}) {
        SCOPED_TRACE(w.persona);
        showPanel(w.panel);
        const int before = taps();
        tap(w.area);
        ASSERT_TRUE(dd().isDialog());
        EXPECT_EQ(dd().persona(), w.persona);
        EXPECT_EQ(bar()->chosenPersona(), w.persona);
        EXPECT_EQ(taps(), before + 1);
        // Removes the board at once, without its slide. If it stayed, the next showPanel could not
        // turn the room.
        dd().clearDialog();
    }
}

// ---- the PDA, the bag, the back button -------------------------------------------------------

TEST_F(BarTest, ThePdaButtonAppearsOnceThePdaIsOwnedAndLeadsToTheMap) {
    st().store.setDialogIdx("idx_12");
    enterBar();
    EXPECT_FALSE(h.find("bar_pda")->isVisible);
    tap("bar_pda");  // hidden: nothing happens
    h.runFrames(1);
    EXPECT_EQ(scene(), "bar");

    // Item 11 is the PDA. The bar is entered again after it is added, so the check is on what a
    // fresh entry shows.
    st().store.addItem(11);
    enterBar();
    ASSERT_TRUE(h.find("bar_pda")->isVisible);
    tap("bar_pda");
    h.runFrames(1);
    EXPECT_EQ(scene(), "map");
}

// With no items the coupons still keep their fixed place, the sixth row of the second column: 160
// + 2 * 213 = 586 across and 190 + 5 * 63 = 505 down, before division by wQ and hQ. Their count
// ends one cell further right, at 799.
TEST_F(BarTest, AnEmptyBagShowsOnlyTheCoupons) {
    st().store.setDialogIdx("idx4");
    enterBar();
    EXPECT_LT(h.find("bar_bag_layer")->y, 0) << "the bag waits above the screen";
    tap("bar_bag");
    h.runMs(420);
    EXPECT_DOUBLE_EQ(h.find("bar_bag_layer")->y, 0);
    EXPECT_TRUE(bar()->bagIsOpen());
    for (int id = 1; id <= 12; ++id) EXPECT_EQ(h.find("bag_cell_" + std::to_string(id)), nullptr) << id;
    auto coupons = h.find("bag_cell_coupons");
    ASSERT_NE(coupons, nullptr);
    EXPECT_DOUBLE_EQ(coupons->x, (160 + 2 * 213) / st().profile.wQ);
    EXPECT_DOUBLE_EQ(coupons->y, (190 + 5 * 63) / st().profile.hQ);
    auto money = std::dynamic_pointer_cast<engine::Text>(h.find("bag_count_coupons"));
    ASSERT_NE(money, nullptr);
    EXPECT_EQ(money->text(), "100");
    EXPECT_DOUBLE_EQ(money->contentBounds().xMax, (160 + 3 * 213) / st().profile.wQ);
    EXPECT_EQ(money->style().fontSize, static_cast<int>(36 / st().profile.hQ));
}

TEST_F(BarTest, AFullBagFillsTwoColumnsAndLeavesTheCouponsTheirRow) {
    // Adds item 1 once, item 2 twice and so on up to twelve times, so each count equals its id and
    // a count shown beside the wrong item is noticed.
    for (int id = 1; id <= 12; ++id)
        for (int n = 0; n < id; ++n) st().store.addItem(id);
    st().store.setDialogIdx("idx_12");
    enterBar();
    tap("bar_bag");
    h.runMs(420);
    const double cellW = 213 / st().profile.wQ, cellH = 63 / st().profile.hQ;
    // Counts the filled places, not the ids. Item 11 takes no place, so item 12 is at place 10:
    // column 10 / 6 = 1, row 10 % 6 = 4. That leaves row 5 of the second column to the coupons.
    int row = 0;
    for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12}) {
        SCOPED_TRACE(id);
        auto cell = h.find("bag_cell_" + std::to_string(id));
        ASSERT_NE(cell, nullptr);
        const int column = row / 6;
        // A column is two cells wide, one up to the right edge of the count and one more before
        // the next column, hence the step of 2 * cellW.
        EXPECT_DOUBLE_EQ(cell->x, 160 / st().profile.wQ + column * 2 * cellW);
        EXPECT_DOUBLE_EQ(cell->y, 190 / st().profile.hQ + (row % 6) * cellH);
        auto count = std::dynamic_pointer_cast<engine::Text>(h.find("bag_count_" + std::to_string(id)));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->text(), std::to_string(id));
        // The bounds come from floating-point sums, so a tiny tolerance replaces exact equality.
        // The count is aligned by its right edge and centred vertically on the cell's y.
        EXPECT_NEAR(count->contentBounds().xMax, cell->x + cellW, 1e-9);
        EXPECT_NEAR((count->contentBounds().yMin + count->contentBounds().yMax) / 2, cell->y, 1e-9);
        ++row;
    }
    EXPECT_EQ(h.find("bag_cell_11"), nullptr) << "the PDA has its own button";
    auto coupons = h.find("bag_cell_coupons");
    EXPECT_DOUBLE_EQ(coupons->x, 160 / st().profile.wQ + 2 * cellW);
    EXPECT_DOUBLE_EQ(coupons->y, 190 / st().profile.hQ + 5 * cellH);
}

TEST_F(BarTest, TheBackButtonClosesAnOpenBagFirst) {
    st().store.addItem(1);
    st().store.setDialogIdx("idx4");
    enterBar();
    tap("bar_bag");
    h.runMs(420);
    ASSERT_TRUE(bar()->bagIsOpen());
    tap("bar_right");
    EXPECT_EQ(bar()->panelInView(), 1) << "the open bag covers the bar";
    // Taken once for both presses of the back button. The first closes the bag silently and the
    // second leaves the bar with one tap, so the total at the end is before + 1.
    const int before = taps();
    tap("bar_back");
    h.runFrames(1);
    EXPECT_EQ(scene(), "bar");
    EXPECT_FALSE(bar()->bagIsOpen());
    EXPECT_EQ(taps(), before) << "closing the bag makes no sound";
    // The cells go as soon as the bag is closed, while the layer itself still needs its slide to
    // get back above the screen.
    EXPECT_EQ(h.find("bag_cell_1"), nullptr);
    h.runMs(420);
    EXPECT_DOUBLE_EQ(h.find("bar_bag_layer")->y, -st().profile.dHeight);
    tap("bar_back");
    h.runFrames(1);
    EXPECT_EQ(scene(), "mainmenu");
    EXPECT_EQ(taps(), before + 1);
}

TEST_F(BarTest, TheBackButtonWaitsWhileABoardIsOpen) {
    st().store.setDialogIdx("idx4");
    enterBar();
    tap("bar_barmen");
    h.runMs(kSlide);
    tap("bar_back");
    h.runFrames(1);
    EXPECT_EQ(scene(), "bar");
}

// ---- entering the bar --------------------------------------------------------------------

TEST_F(BarTest, TheLoadingOverlayCoversTheBarForHalfASecond) {
    enterBar(false);
    auto overlay = h.find("loader");
    ASSERT_NE(overlay, nullptr);
    // The half second is bracketed: the overlay must still be there after 450 ms and be gone 70 ms
    // later.
    h.runMs(450);
    EXPECT_NE(h.find("loader"), nullptr);
    h.runMs(70);
    EXPECT_EQ(h.find("loader"), nullptr);
}

// A new game is used as it stands, at idx1, where the barman would open his board once the overlay
// goes. Leaving before that must cancel the board but not the removal of the overlay.
TEST_F(BarTest, TheOverlayGoesEvenWhenTheBarIsLeftAtOnce) {
    enterBar(false);
    ASSERT_TRUE(h.director().changeScene("mainmenu"));
    h.runMs(520);
    EXPECT_EQ(h.find("loader"), nullptr);
    EXPECT_FALSE(dd().isDialog()) << "the barman's board belongs to a bar that is gone";
}

struct OpenCase {
    const char* saved;
    bool opens;
};

TEST_F(BarTest, TheBarmanSpeaksFirstAtFourPointsOfTheStory) {
    const OpenCase cases[] = {{"idx1", true},  {"idx5", true},  {"idx7", true},  {"idx_30", true},
                              {"idx4", false}, {"idx2", false}, {"idx6", false}, {"idx_3", false}};
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.saved);
        st().store.setDialogIdx(c.saved);
        enterBar(false);
        h.runMs(450);
        EXPECT_FALSE(dd().isDialog()) << "nothing before the overlay goes";
        h.runMs(70);
        EXPECT_EQ(dd().isDialog(), c.opens);
        if (c.opens) {
            EXPECT_EQ(dd().persona(), "barmen");
        }
        // The next pass starts by expecting no dialog, so a board left open by this one would fail
        // it.
        dd().clearDialog();
    }
}

TEST_F(BarTest, TheRadioPlaysOneOfTwoTracksOnTheMusicChannel) {
    std::set<int> tracks;
    // The bar is entered again and again so that both tracks turn up. The set gathers the numbers
    // heard and must end as exactly 1 and 2.
    for (int i = 0; i < 12; ++i) {
        enterBar(false);
        const auto* music = audio().playing(1);
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->path, "media/sounds/radio_bar" + std::to_string(bar()->radioTrack()) + ".mp3");
        EXPECT_EQ(music->loops, -1);
        tracks.insert(bar()->radioTrack());
    }
    EXPECT_EQ(tracks, (std::set<int>{1, 2}));
    ASSERT_TRUE(h.director().changeScene("mainmenu"));
    h.runFrames(1);
    EXPECT_EQ(audio().playing(1), nullptr) << "leaving the bar stops the radio";
}

TEST_F(BarTest, WithTheMusicOffTheRadioIsSilent) {
    // Must be set before the bar is entered, as the radio is already playing one frame after
    // entry.
    st().store.setMusic(0);
    enterBar();
    EXPECT_EQ(audio().playing(1), nullptr);
}

} // namespace
} // namespace tarvik::bartest
