// What lies in the dark and how it is found: the light follows the finger without jumping,
// objects outside the light still take touches, loot is stored the moment it is taken, the
// PDA and the gas mask end their quests, and in the basement the touch that slides a cover
// aside never also takes what lies under it.
#include <algorithm>
#include <cmath>
#include <map>

#include "engine/audio/recording_audio.h"
#include "search_fixture.h"

namespace tarvik::searchtest {
namespace {

// Centres as x, y in the 960 x 640 layout. The row is the number that questObjectSpot() returns in
// quest2, so the order matters.
constexpr double kPdaSpots[16][2] = {{130, 140}, {110, 445}, {110, 600}, {390, 45},  {350, 285}, {405, 510}, {360, 600}, {560, 555},
                                     {670, 230}, {670, 430}, {785, 615}, {760, 420}, {920, 285}, {860, 350}, {910, 535}, {720, 100}};
// Each row is x, y and the direction of the first slide: 1 moves the cover towards larger x, -1
// towards smaller. Row i belongs to the picture numbered i + 1, and the same index serves as the
// spot of the gas mask and of loot in the basement.
constexpr double kCoverSpots[18][3] = {{445, 515, 1},  {80, 625, 1},   {900, 195, -1}, {300, 100, -1}, {60, 325, 1},  {275, 90, -1},
                                       {735, 415, 1},  {415, 635, 1},  {895, 70, -1},  {395, 195, 1},  {400, 80, 1},  {245, 540, -1},
                                       {560, 395, -1}, {915, 615, -1}, {170, 190, -1}, {40, 85, 1},    {740, 625, 1}, {750, 290, 1}};

/// True when (x, y) of the 960 x 640 layout is where `obj` is centred on this profile.
::testing::AssertionResult centredAt(test::Harness& h, const engine::ObjectPtr& obj, double x, double y) {
    // The layout point is divided by wQ across and hQ down to get the screen point. If wQ were 2,
    // an x of 445 would be expected at 222.5. The tolerance of 0.01 absorbs rounding only.
    const auto& s = h.settings();
    const auto c = h.centreOf(obj);
    if (std::abs(c.x - x / s.profile.wQ) < 0.01 && std::abs(c.y - y / s.profile.hQ) < 0.01) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "centred at (" << c.x << ", " << c.y << ")";
}

// The layer remembers the distance between finger and light when the touch begins and keeps it
// through the whole drag, so each position below is the finger's minus that distance.
TEST_F(SearchTest, TheLightFollowsTheFingerWithItsOffsetAndLetsGo) {
    carry({.batteries = 1});
    enter("quest2");
    auto layer = search()->searchLayer();
    ASSERT_NE(layer->mask(), nullptr) << "the light mask is on the search layer";
    EXPECT_DOUBLE_EQ(layer->maskX, st().profile.dWidth / 2);
    EXPECT_DOUBLE_EQ(layer->maskY, st().profile.dHeight / 2);
    EXPECT_DOUBLE_EQ(layer->maskScaleX, 0.8);

    const double cx = st().profile.dWidth / 2, cy = st().profile.dHeight / 2;
    // This touch fixes the distance at 100 across and 50 down.
    h.touch(engine::TouchPhase::Began, cx + 100, cy + 50);
    h.runFrames(1);
    EXPECT_DOUBLE_EQ(layer->maskX, cx) << "the light does not jump to the finger";
    h.touch(engine::TouchPhase::Moved, cx + 60, cy + 80);
    h.runFrames(1);
    // The finger is at +60, +80 from the centre, so the light belongs at 60 - 100 = -40 and 80 -
    // 50 = +30.
    EXPECT_DOUBLE_EQ(layer->maskX, cx - 40);
    EXPECT_DOUBLE_EQ(layer->maskY, cy + 30);
    // Captured: the finger may pass over the back button and the clock and still drag.
    h.touch(engine::TouchPhase::Moved, 20, 20);
    h.runFrames(1);
    // The result is -80, outside the screen: the light is not held at the edge.
    EXPECT_DOUBLE_EQ(layer->maskX, 20 - 100);
    h.touch(engine::TouchPhase::Ended, 20, 20);
    h.runFrames(1);
    EXPECT_EQ(scene(), "quest2") << "the drag ended over the back button is no click";
    // With the touch over, nothing may keep hold of it. The move that follows would otherwise
    // still drag the light.
    EXPECT_EQ(h.engine().touch.focus(0), nullptr);
    h.touch(engine::TouchPhase::Moved, 300, 300);  // no touch is held any more
    h.runFrames(1);
    EXPECT_DOUBLE_EQ(layer->maskX, 20 - 100);
}

TEST_F(SearchTest, LootInTheDarkIsTakenByATouchAndStoredAtOnceWithoutASound) {
    carry({.batteries = 1});
    enter("quest2");
    auto* s = search();
    ASSERT_FALSE(s->loot().empty());
    // Take the light far away: every item lies in the dark.
    s->moveLight(-2000, -2000);
    auto& audio = dynamic_cast<engine::RecordingAudio&>(h.engine().audio());
    // Sounds played on the way into the scene are already in the log, so only growth from this
    // size counts.
    const std::size_t played = audio.log().size();
    // A copy, so that the kind and the image can still be asked about once the item has been
    // taken, whatever happens to the scene's list.
    const auto item = s->loot().front();
    const int before = count(item.kind);
    const double maskXBefore = s->searchLayer()->maskX;
    touchAt(h.centreOf(item.image));
    EXPECT_EQ(count(item.kind), before + 1);
    EXPECT_TRUE(item.image->isRemoved());
    EXPECT_EQ(audio.log().size(), played) << "taking loot plays nothing";
    // The touch did not move, so the light must stay where it was put, even though the layer saw
    // the touch as well.
    EXPECT_DOUBLE_EQ(s->searchLayer()->maskX, maskXBefore);
    EXPECT_EQ(h.engine().touch.focus(0), nullptr) << "the layer's drag saw the touch and let it go";
    ASSERT_TRUE(h.tapObject("search_back"));
    EXPECT_EQ(count(item.kind), before + 1) << "loot stays with the player however the visit ends";
}

// Gathers statistics over 150 visits, alternating between the two rooms. The hundred batteries are
// enough because each visit is left through the director during its loading, which costs none.
TEST_F(SearchTest, LootIsOneItemAndEachOfSixMoreAtThirtyInAHundredAtTheSpots) {
    carry({.batteries = 100});
    std::map<int, int> visitsWith;
    int items = 0, visits = 0;
    std::map<int, int> kinds;
    for (; visits < 150; ++visits) {
        enter(visits % 2 ? "quest3" : "quest2", false);
        const auto& loot = search()->loot();
        ++visitsWith[static_cast<int>(loot.size())];
        items += static_cast<int>(loot.size());
        for (const auto& l : loot) {
            ++kinds[l.kind];
            EXPECT_EQ(l.image->path(), "media/play/quests/all/" + std::to_string(l.kind) + ".png");
            EXPECT_NEAR(l.image->width(), 57 / st().profile.wQ, 1e-9);
            EXPECT_NEAR(l.image->height(), 31 / st().profile.wQ, 1e-9) << "both sides follow the width's divisor";
        }
        ASSERT_TRUE(h.director().changeScene("search_test_start"));
        h.runFrames(1);
    }
    // count() looks without inserting, whereas the square brackets would add an entry for zero and
    // spoil such a check.
    EXPECT_EQ(visitsWith.count(0), 0u) << "one item is always there";
    // The map is sorted, so its last key is the largest haul. One certain item and six possible
    // ones make seven at most.
    EXPECT_LE(visitsWith.rbegin()->first, 7);
    // A visit with the certain item alone has a chance of 0.7 to the sixth power, about 0.12, so
    // some 18 of the 150 visits are expected to be like that.
    EXPECT_GT(visitsWith[1], 0);
    const double mean = static_cast<double>(items) / visits;
    // The expected mean is 2.8. A single visit spreads by about 1.12, and the mean of 150 by about
    // 0.09, so the margin of 0.35 is nearly four times the usual deviation.
    EXPECT_NEAR(mean, 1 + 6 * 0.3, 0.35);
    // Four different whole numbers, the smallest 1 and the largest 4, can only be 1, 2, 3 and 4.
    EXPECT_EQ(kinds.size(), 4u);
    EXPECT_EQ(kinds.begin()->first, 1);
    EXPECT_EQ(kinds.rbegin()->first, 4);
}

// Follows the dialog index through the quest: idx6 becomes idx62 on entry and idx7 once the PDA is
// taken. The first index must be set before entering, because the entry itself rewrites it.
TEST_F(SearchTest, ThePdaLiesInTheCheckpointWhileQuestTwoRunsAndEndsIt) {
    st().store.setDialogIdx("idx6");
    carry({.batteries = 2, .quest = 2});
    enter("quest2");
    EXPECT_EQ(st().store.get().dialog, "idx62") << "the seekers will know the light died";
    auto* s = search();
    auto pda = s->questObject();
    ASSERT_NE(pda, nullptr);
    EXPECT_EQ(pda->path(), "media/play/quests/2/pda.png");
    EXPECT_NEAR(pda->width(), 77 / st().profile.wQ, 1e-9);
    EXPECT_NEAR(pda->height(), 27 / st().profile.wQ, 1e-9);
    // These two checks stop the test before the spot is used as a row of the table, where -1 or 16
    // would read outside it.
    ASSERT_GE(s->questObjectSpot(), 0);
    ASSERT_LT(s->questObjectSpot(), 16);
    EXPECT_TRUE(centredAt(h, pda, kPdaSpots[s->questObjectSpot()][0], kPdaSpots[s->questObjectSpot()][1]));
    // The loot lies over the PDA in the layer; a touch on the PDA where no loot covers it.
    s->moveLight(-2000, -2000);
    for (const auto& l : s->loot()) l.image->isVisible = false;
    touchAt(h.centreOf(pda));
    EXPECT_FALSE(clock().isRunning());
    EXPECT_EQ(st().store.get().dialog, "idx7");
    EXPECT_EQ(st().store.getQuest(), -1);
    EXPECT_EQ(count(idOf(Item::Pda)), 1);
    EXPECT_EQ(count(idOf(Item::Battery)), 1) << "the period of light costs its battery";
    // Quest, inventory and clock are settled by the touch itself, while the change of scene needs
    // another frame.
    h.runFrames(1);
    EXPECT_EQ(scene(), "bar");
}

// Enters twice, first with no quest and then with the quest of the other room. The object depends
// on this room's own quest, not on whether some quest is running.
TEST_F(SearchTest, WithoutQuestTwoTheCheckpointHoldsLootOnlyAndWritesNoIndex) {
    st().store.setDialogIdx("idx_13");
    carry({.batteries = 1, .quest = -1});
    enter("quest2");
    EXPECT_EQ(search()->questObject(), nullptr);
    EXPECT_TRUE(h.findImages("pda.png").empty());
    EXPECT_FALSE(search()->loot().empty());
    EXPECT_EQ(st().store.get().dialog, "idx_13");
    carry({.batteries = 1, .quest = 3});
    enter("quest2");
    EXPECT_EQ(search()->questObject(), nullptr) << "another quest's object is not here";
}

// With keys alone: the arrows steer the light onto the quest's object and Enter touches
// what lies in the light's middle, as a finger there would: in the checkpoint it takes the
// PDA, in the basement the first press slides the cover aside and the second takes the mask.
TEST_F(SearchTest, KeysAloneSteerTheLightAndTakeTheQuestObject) {
    for (const int quest : {2, 3}) {
        SCOPED_TRACE("quest " + std::to_string(quest));
        if (quest == 2) st().store.setDialogIdx("idx6");
        carry({.batteries = 3, .quest = quest});
        enter("quest" + std::to_string(quest));
        auto* s = search();
        ASSERT_NE(s, nullptr);
        for (const auto& l : s->loot()) l.image->isVisible = false;  // nothing lies over the object
        auto object = s->questObject();
        ASSERT_NE(object, nullptr);
        const auto at = h.centreOf(object);
        auto press = [&](const char* key) {
            h.key(key, true);
            h.runFrames(1);
            h.key(key, false);
            h.runFrames(1);
        };
        auto layer = s->searchLayer();
        for (int i = 0; i < 200; ++i) {
            const double dx = at.x - layer->maskX, dy = at.y - layer->maskY;
            if (std::abs(dx) <= 10 && std::abs(dy) <= 10) break;
            press(std::abs(dx) > 10 ? (dx > 0 ? "right" : "left") : (dy > 0 ? "down" : "up"));
        }
        ASSERT_NEAR(layer->maskX, at.x, 10);
        ASSERT_NEAR(layer->maskY, at.y, 10);
        EXPECT_TRUE(h.ctx().focus.frameShown());
        press("return");
        if (quest == 3) {
            EXPECT_FALSE(object->isRemoved()) << "the press that uncovers the mask does not take it";
            press("return");
        }
        EXPECT_TRUE(object->isRemoved());
        EXPECT_EQ(st().store.getQuest(), -1);
        h.runFrames(2);
        EXPECT_EQ(scene(), "bar");
    }
}

// Starts each test in the settled basement with quest 3 and three batteries. Loot is hidden so
// that a touch at a spot meets only the cover and, beneath it, the mask.
class Basement : public SearchTest {
protected:
    void SetUp() override {
        carry({.batteries = 3, .quest = 3});
        enter("quest3");
        search()->moveLight(-2000, -2000);  // all of it in the dark: touches work there too
        for (const auto& l : search()->loot()) l.image->isVisible = false;
    }
    // The mask's spot is also the index of its cover. This holds only while the quest object
    // exists, which SetUp ensures by carrying quest 3. The reference is to the scene's own cover,
    // so it shows later slides.
    const FlashlightSearch::Cover& coverOfMask() { return search()->covers()[static_cast<std::size_t>(search()->questObjectSpot())]; }
};

TEST_F(Basement, EighteenCoversStandOnTheirSpotsAboveEverythingButTheForeground) {
    const auto& covers = search()->covers();
    ASSERT_EQ(covers.size(), 18u);
    auto layer = search()->searchLayer();
    // Positions in the layer grow towards the front, so each cover must have a number above the
    // mask's and below the foreground's.
    const int front = layer->indexOf(h.find("search_foreground").get());
    const int mask = layer->indexOf(search()->questObject().get());
    for (std::size_t i = 0; i < covers.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const auto& c = covers[i];
        EXPECT_EQ(c.image->path(), "media/play/quests/3/" + std::to_string(i + 1) + ".png");
        // Covers are scaled separately across and down, unlike the loot and quest objects, whose
        // two sides both follow wQ.
        EXPECT_DOUBLE_EQ(c.image->xScale, 1 / st().profile.wQ);
        EXPECT_DOUBLE_EQ(c.image->yScale, 1 / st().profile.hQ);
        EXPECT_TRUE(centredAt(h, c.image, kCoverSpots[i][0], kCoverSpots[i][1]));
        EXPECT_EQ(c.direction, static_cast<int>(kCoverSpots[i][2]));
        EXPECT_FALSE(c.isAside());
        const int at = layer->indexOf(c.image.get());
        EXPECT_GT(at, mask);
        EXPECT_LT(at, front);
    }
    auto gasMask = search()->questObject();
    ASSERT_NE(gasMask, nullptr);
    EXPECT_EQ(gasMask->path(), "media/play/quests/3/gas-mask.png");
    EXPECT_NEAR(gasMask->width(), 82 / st().profile.wQ, 1e-9);
    EXPECT_NEAR(gasMask->height(), 50 / st().profile.wQ, 1e-9);
    const int spot = search()->questObjectSpot();
    EXPECT_TRUE(centredAt(h, gasMask, kCoverSpots[spot][0], kCoverSpots[spot][1]));
}

TEST_F(Basement, TheTouchThatUncoversTheMaskDoesNotTakeItTheNextOneDoes) {
    const auto& cover = coverOfMask();
    auto gasMask = search()->questObject();
    const auto at = h.centreOf(gasMask);
    // A cover is drawn at a scale, so its width on screen is its own width times xScale. Home,
    // width and direction are read before the touch because the slide changes the position and the
    // direction.
    const double home = cover.image->x, width = cover.image->width() * cover.image->xScale;
    const int direction = cover.direction;

    touchAt(at);  // on the cover, which lies over the mask
    EXPECT_TRUE(cover.isAside());
    EXPECT_NEAR(cover.image->x, home + width * direction, 1e-9) << "by its own width";
    // The direction turns round with each slide, so the next one undoes this one: home + width -
    // width for a cover that first goes right.
    EXPECT_EQ(cover.direction, -direction);
    EXPECT_FALSE(gasMask->isRemoved()) << "the uncovering touch does not take it";
    EXPECT_EQ(st().store.getQuest(), 3);

    touchAt(at);
    EXPECT_TRUE(gasMask->isRemoved());
    EXPECT_EQ(st().store.getQuest(), -1);
    EXPECT_EQ(count(idOf(Item::GasMask)), 1);
    // One of the three batteries pays for the visit. The touch that only moved the cover cost
    // nothing.
    EXPECT_EQ(count(idOf(Item::Battery)), 2);
    h.runFrames(1);
    EXPECT_EQ(scene(), "bar");
}

// Slides the same cover out and home again, then touches the mask's place a third time. The mask
// must be protected exactly as it was at the start.
TEST_F(Basement, ACoverSlidBackHidesTheMaskAgain) {
    const auto& cover = coverOfMask();
    auto gasMask = search()->questObject();
    const auto at = h.centreOf(gasMask);
    const double home = cover.image->x;
    touchAt(at);
    ASSERT_TRUE(cover.isAside());
    touchAt(h.centreOf(cover.image));  // where the cover stands now
    // Back at its starting place, so repeated slides do not let the cover drift.
    EXPECT_DOUBLE_EQ(cover.image->x, home);
    EXPECT_FALSE(cover.isAside());
    // Held over the mask, so the touch meets the cover first and then the mask beneath it.
    h.touch(engine::TouchPhase::Began, at.x, at.y);
    h.runFrames(1);
    h.touch(engine::TouchPhase::Ended, at.x, at.y);
    h.runFrames(1);
    EXPECT_FALSE(gasMask->isRemoved()) << "covered again, it cannot be taken";
    EXPECT_EQ(st().store.getQuest(), 3);
}

TEST_F(Basement, LootUnderACoverWaitsForItsCoverToSlideAside) {
    // A loot item lies under its spot's cover like the mask does.
    const auto& loot = search()->loot();
    ASSERT_FALSE(loot.empty());
    const auto item = loot.front();
    item.image->isVisible = true;
    // Without this the cover would meet the touch first, and the item's own refusal to be taken
    // while covered would not be tested.
    item.image->toFront();  // above the covers, so the touch meets it first
    const int before = count(item.kind);
    touchAt(h.centreOf(item.image));
    EXPECT_EQ(count(item.kind), before) << "its cover still stands";
    // That same touch reached the cover beneath too (nothing claims it but the layer).
    EXPECT_TRUE(search()->covers()[static_cast<std::size_t>(item.spot)].isAside());
    // The cover is now aside, so the item, still in front, accepts the second touch.
    touchAt(h.centreOf(item.image));
    EXPECT_EQ(count(item.kind), before + 1);
}

// With no batteries, no money and no special flashlight, quest 3 could not be played, so entering
// hands out one battery. The later visits change one condition each, the quest and then the
// flashlight, and get none.
TEST_F(SearchTest, TheBasementGivesABatteryWhenQuestThreeWouldBeShutForWantOfLight) {
    // changeMoney takes a difference, so the negated balance brings the money to exactly zero,
    // where it stays for all three visits.
    st().store.changeMoney(-st().store.game.money);  // no coupons for batteries or the trader's mask
    carry({.batteries = 0, .quest = 3});
    enter("quest3");
    EXPECT_FALSE(alerts().isShowing());
    EXPECT_EQ(count(idOf(Item::Battery)), 1);
    EXPECT_TRUE(clock().isRunning());
    ASSERT_NE(search()->questObject(), nullptr);
    ASSERT_TRUE(h.tapObject("search_back"));
    // The battery that was given is spent like any other: 1 - 1 = 0.
    EXPECT_EQ(count(idOf(Item::Battery)), 0);

    carry({.batteries = 0, .quest = -1});
    enter("quest3", false);
    EXPECT_TRUE(alerts().isShowing()) << "without the quest the basement stays dark";
    EXPECT_EQ(count(idOf(Item::Battery)), 0);
    alerts().choose(1);
    // carry without the flashlight flag would remove one, so the flashlight is added after it.
    carry({.batteries = 0, .quest = 3});
    st().store.addItem(idOf(Item::SpecialFlashlight));
    enter("quest3");
    EXPECT_EQ(count(idOf(Item::Battery)), 0) << "the special flashlight is light enough";
}

// Two ways out are used in one visit, and both would charge for the light. The charge must be made
// once only.
TEST_F(SearchTest, FindingTheObjectCostsOneBatteryEvenWhenTheBackButtonFollows) {
    carry({.batteries = 3, .quest = 2});
    enter("quest2");
    auto pda = search()->questObject();
    for (const auto& l : search()->loot()) l.image->isVisible = false;
    const auto at = h.centreOf(pda);
    // No frame runs between this touch and the one on the back button, so the search is still the
    // current scene when the button is pressed.
    h.touch(engine::TouchPhase::Began, at.x, at.y);
    h.touch(engine::TouchPhase::Ended, at.x, at.y);
    // The back button pressed in the same frame, before the way to the bar is taken.
    auto back = h.centreOf(h.find("search_back"));
    h.touch(engine::TouchPhase::Began, back.x, back.y);
    h.touch(engine::TouchPhase::Ended, back.x, back.y);
    h.runFrames(2);
    EXPECT_EQ(scene(), "bar");
    // 3 - 1 = 2. A second charge would leave 1.
    EXPECT_EQ(count(idOf(Item::Battery)), 2);
    EXPECT_EQ(count(idOf(Item::Pda)), 1);
}

} // namespace
} // namespace tarvik::searchtest
