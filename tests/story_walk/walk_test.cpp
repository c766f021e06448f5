// The whole story played from a new game, in each language, with the real scenes: the
// menu's new game, the intro, the bar's boards tapped line by line, the races driven by the
// autopilot through the race's own controls, the searches played by dragging the light and
// touching what lies in the dark. Each step it passes is printed, and after each one the
// vehicles, items, coupons, quest and dialog index are what the story gives.
//
// The walk goes on after quest 4 over race 4's bridge and through races 5 to 10 to the
// story's last index, "idx_33", in the bar after race 10 and the intro that follows it.
// It runs on the 960 x 640 layout (the iPhone profile).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/director.h"
#include "core/scene.h"
#include "core/settings.h"
#include "engine/display/text.h"
#include "engine/engine.h"
#include "race/autopilot.h"
#include "race/race_scene.h"
#include "scenes/bar.h"
#include "scenes/flashlight_search.h"
#include "story/dialog_runner.h"
#include "support/harness.h"

namespace tarvik::walktest {
namespace {

/// Each part of the walk stands on the one before: the first failure ends it.
#define WALK(...) ASSERT_NO_FATAL_FAILURE(__VA_ARGS__)

/// Time for a board to slide in or out, and a frame more.
constexpr double kSlide = 520;

/// Points of the puzzles on the 960 x 640 layout: wire i belongs to terminal i, gear i to axle i.
constexpr engine::Point kWireEnds[5] = {{440, 340}, {360, 390}, {580, 520}, {320, 470}, {610, 340}};
constexpr engine::Point kTerminals[5] = {{190, 70}, {110, 450}, {160, 230}, {820, 200}, {860, 370}};
constexpr engine::Point kGearStarts[10] = {{767, 90},  {768, 328}, {769, 210}, {902, 200}, {900, 446},
                                           {766, 554}, {901, 320}, {902, 82},  {902, 566}, {766, 445}};
constexpr engine::Point kAxles[10] = {{106, 191}, {190, 319}, {96, 391},  {101, 497}, {255, 519},
                                      {357, 456}, {460, 394}, {491, 338}, {401, 247}, {554, 226}};

test::HarnessOptions onTheIPhone() {
    test::HarnessOptions o;
    o.model = "iPhone";
    o.screenHeight = 960;
    return o;
}

/// What the story has given the player at a step.
struct Holding {
    std::string dialog;
    int quest;
    int money;
    std::map<int, int> items;  ///< only the story's items: flashlight 7, batteries 8, gas mask 5, PDA 11, boards 12
    std::vector<int> cars;
};

class Walk : public ::testing::TestWithParam<const char*> {
protected:
    Walk() : h(onTheIPhone()) {}

    Settings& st() { return h.settings(); }
    DialogRunner& dd() { return *h.ctx().dialog; }
    std::string scene() { return h.director().currentName(); }
    Bar* bar() { return dynamic_cast<Bar*>(h.director().currentScene()); }
    FlashlightSearch* search() { return dynamic_cast<FlashlightSearch*>(h.director().currentScene()); }

    void step(const std::string& what) {
        std::printf("[walk %s] step %d: %s\n", GetParam(), ++steps_, what.c_str());
        std::fflush(stdout);
    }

    /// Runs frames until `done` holds, at most `ms` of game time.
    bool runUntil(const std::function<bool()>& done, double ms) {
        const double until = h.engine().clock.now() + ms;
        while (!done()) {
            if (h.engine().clock.now() > until) return false;
            h.runFrames(1);
        }
        return true;
    }
    void waitForScene(const std::string& name, double ms) {
        ASSERT_TRUE(runUntil([&] { return scene() == name; }, ms)) << "still in " << scene() << ", waiting for " << name;
        h.runMs(kSlide);  // the loading overlay goes, boards that open by themselves slide in
    }

    void expectHolding(const Holding& want) {
        EXPECT_EQ(st().store.getDialogIdx(), want.dialog);
        EXPECT_EQ(st().store.getQuest(), want.quest);
        EXPECT_EQ(st().store.game.money, want.money);
        for (int id : {5, 7, 8, 11, 12}) {
            const auto it = want.items.find(id);
            EXPECT_EQ(st().store.inventory[id].cnt, it == want.items.end() ? 0 : it->second) << "item " << id;
        }
        std::vector<int> cars;
        for (const auto& [id, row] : st().store.cars)
            if (row.unlock > 0) cars.push_back(id);
        EXPECT_EQ(cars, want.cars);
        ASSERT_FALSE(::testing::Test::HasFailure()) << "the story gave something else";
    }

    // ---- the bar ----------------------------------------------------------------------

    void tap(const std::string& name) { ASSERT_TRUE(h.tapObject(name)) << name << " in " << scene(); }
    void showPanel(int panel) {
        for (int i = 0; i < 6 && bar() && bar()->panelInView() != panel; ++i) tap("bar_right");
        ASSERT_NE(bar(), nullptr);
        ASSERT_EQ(bar()->panelInView(), panel);
    }
    void talkTo(const std::string& persona, int panel) {
        showPanel(panel);
        tap("bar_" + persona);
        h.runMs(kSlide);
        ASSERT_TRUE(dd().isDialog()) << persona;
    }
    /// Taps the listed line of entry `entry`, then (when `confirm`) its answer.
    void say(int entry, bool confirm = true) {
        ASSERT_TRUE(runUntil([&] { return !dd().listedEntries().empty(); }, 2000)) << "no lines listed";
        const auto listed = dd().listedEntries();
        for (std::size_t i = 0; i < listed.size(); ++i) {
            if (listed[i] != entry) continue;
            auto line = h.find("dialog_question_" + std::to_string(i + 1));
            ASSERT_NE(line, nullptr);
            const auto c = h.centreOf(line);
            h.tap(c.x, c.y);
            if (confirm) tap("dialog_answer");
            return;
        }
        FAIL() << "entry " << entry << " is not listed in " << dd().persona() << "/" << dd().currentIndex();
    }
    /// Confirms the answer the persona spoke first (once the board has slid in).
    void goOn() {
        ASSERT_TRUE(runUntil([&] { return h.find("dialog_answer") != nullptr; }, 2000)) << "no answer shown";
        tap("dialog_answer");
    }
    void sayAlong(std::initializer_list<const char*> nodes) {
        for (const char* node : nodes) {
            ASSERT_EQ(dd().currentIndex(), node);
            say(1);
        }
    }
    void boardGone() {
        ASSERT_TRUE(runUntil([&] { return !dd().isDialog(); }, 2000));
    }
    /// Talks to `persona` on `panel` and says the lines `nodes` until the board goes.
    void hearOut(const std::string& persona, int panel, std::initializer_list<const char*> nodes) {
        WALK(talkTo(persona, panel));
        WALK(sayAlong(nodes));
        WALK(boardGone());
    }

    // ---- the races and the searches ------------------------------------------------------

    /// Drives the race now shown with the autopilot until the race scene is left.
    void driveRace(int race) {
        auto* play = dynamic_cast<RaceScene*>(h.director().currentScene());
        ASSERT_NE(play, nullptr) << scene();
        ASSERT_EQ(play->race(), race);
        Autopilot pilot(*play, *play);
        const double until = h.engine().clock.now() + 200000;
        while (h.director().currentScene() == play && h.engine().clock.now() < until) {
            if (!play->ended()) pilot.drive();
            else if (play->card()) {
                ASSERT_EQ(play->ending(), RaceScene::Ending::Won) << "race " << race << " lost: " << play->lossCause();
                h.key("return");  // the result card's "Go on"
            }
            h.runFrames(1);
        }
        ASSERT_NE(h.director().currentScene(), play) << "race " << race << " never ended";
    }

    /// Opens the map from the PDA, picks the race's marker and drives it back to the bar.
    void driveFromTheMap(int race) {
        tap("bar_pda");
        ASSERT_NO_FATAL_FAILURE(waitForScene("map", 100));
        tap("mapMarker" + std::to_string(race));
        ASSERT_NO_FATAL_FAILURE(waitForScene("play", 3000));
        ASSERT_NO_FATAL_FAILURE(driveRace(race));
        ASSERT_NO_FATAL_FAILURE(waitForScene("bar", 100));
    }

    /// Wins `race` from the map: the next race opens, the story moves on to `dialog`, and
    /// the player holds what `holding` says.
    void winFromTheMap(int race, Holding& holding, const char* dialog) {
        WALK(driveFromTheMap(race));
        EXPECT_GE(st().store.game.unlockrace, race + 1);
        holding.dialog = dialog;
        WALK(expectHolding(holding));
    }

    /// Drags the light from where it stands to the point, as a finger would.
    void dragLightTo(engine::Point to) {
        auto layer = search()->searchLayer();
        const engine::Point from{layer->maskX, layer->maskY};
        h.touch(engine::TouchPhase::Began, from.x, from.y);
        h.runFrames(1);
        for (int i = 1; i <= 10; ++i) {
            h.touch(engine::TouchPhase::Moved, from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10);
            h.runFrames(1);
        }
        h.touch(engine::TouchPhase::Ended, to.x, to.y);
        h.runFrames(1);
        EXPECT_NEAR(layer->maskX, to.x, 1e-6);
        EXPECT_NEAR(layer->maskY, to.y, 1e-6);
    }
    /// Takes the quest object lying in the search: light on it, a touch (and in the basement
    /// a first touch that slides its cover aside).
    void findQuestObject() {
        ASSERT_NE(search(), nullptr);
        auto object = search()->questObject();
        ASSERT_NE(object, nullptr) << "the quest's object lies here while the quest runs";
        const auto at = h.centreOf(object);
        dragLightTo(at);
        if (!search()->covers().empty()) {
            h.tap(at.x, at.y);
            ASSERT_FALSE(object->isRemoved()) << "the touch that uncovers it does not take it";
        }
        h.tap(at.x, at.y);
        EXPECT_TRUE(object->isRemoved());
        waitForScene("bar", 100);
    }

    /// Touches a point of the 960 x 640 layout divided by `q` (wQ/hQ or gearQ), then a frame.
    void tapLayout(engine::Point p, double qx, double qy) { h.tap(p.x / qx, p.y / qy); }

    test::Harness h;
    int steps_ = 0;
};

TEST_P(Walk, FromANewGameThroughTheFourQuestsAndTheRacesAfterThem) {
    const std::string lng = GetParam();
    st().store.setLang(lng);
    WALK(waitForScene("mainmenu", 2000));

    step("new game from the main menu, then the intro");
    WALK(tap("newgame"));
    ASSERT_EQ(st().store.game.lng, lng) << "a new game keeps the language";
    WALK(waitForScene("bar", 20000));
    WALK(expectHolding({"idx1", -1, 100, {}, {}}));

    step("the barman's welcome opens by itself");
    ASSERT_TRUE(dd().isDialog());
    WALK(goOn());
    WALK(sayAlong({"idx11", "idx12", "idx13", "idx14", "idx15", "idx16"}));
    ASSERT_EQ(dd().currentIndex(), "idx2");
    WALK(say(5));
    WALK(boardGone());
    WALK(expectHolding({"idx2", -1, 100, {}, {}}));

    step("the seekers tell of the lost PDA and the barman's car");
    WALK(talkTo("stalker", 2));
    WALK(sayAlong({"idx2", "idx21", "idx22", "idx23", "idx24", "idx25"}));
    WALK(boardGone());
    WALK(expectHolding({"idx3", -1, 100, {}, {}}));

    step("the barman lends his car once it is repaired: quest 1");
    WALK(talkTo("barmen", 1));
    WALK(goOn());
    WALK(sayAlong({"idx31", "idx32", "idx33", "idx34"}));
    WALK(boardGone());
    WALK(expectHolding({"idx4", 1, 100, {}, {}}));

    step("the garage door leads to the wiring puzzle: five wires on their terminals");
    WALK(tap("bar_left"));
    WALK(tap("bar_left"));
    ASSERT_EQ(bar()->panelInView(), 4) << "quest 1 shows the garage panel";
    WALK(tap("bar_garage"));
    WALK(waitForScene("quest1", 100));
    for (int i = 0; i < 5; ++i) {
        tapLayout(kWireEnds[i], st().profile.wQ, st().profile.hQ);
        tapLayout(kTerminals[i], st().profile.wQ, st().profile.hQ);
    }
    WALK(waitForScene("garage", 2600));
    WALK(expectHolding({"idx5", -1, 100, {}, {1}}));
    WALK(tap("garageExit"));
    WALK(waitForScene("bar", 100));

    step("the barman's board opens by itself: the car runs");
    ASSERT_TRUE(dd().isDialog());
    WALK(say(1));
    WALK(boardGone());
    EXPECT_EQ(st().store.getDialogIdx(), "idx5");

    step("the seekers' send-off: an old flashlight, a battery, race 1");
    WALK(talkTo("stalker", 2));
    WALK(sayAlong({"idx5", "idx51"}));
    ASSERT_EQ(dd().currentIndex(), "idx52");
    WALK(say(1));
    WALK(waitForScene("play", 3000));
    WALK(expectHolding({"idx6", 2, 100, {{7, 1}, {8, 1}}, {1}}));

    step("race 1 driven to the checkpoint");
    WALK(driveRace(1));
    WALK(waitForScene("quest2", 100));
    EXPECT_EQ(st().store.getDialogIdx(), "idx62") << "entered while quest 2 runs";

    step("the checkpoint searched in the dark: the PDA");
    WALK(findQuestObject());
    WALK(expectHolding({"idx7", -1, 100, {{7, 1}, {11, 1}}, {1}}));
    ASSERT_NE(h.find("bar_pda"), nullptr);
    EXPECT_TRUE(h.find("bar_pda")->isVisible) << "the PDA button shows";

    step("the barman sends the player to the seekers; they read the map: race 2");
    ASSERT_TRUE(dd().isDialog());
    WALK(goOn());
    WALK(boardGone());
    WALK(talkTo("stalker", 2));
    WALK(goOn());
    WALK(sayAlong({"idx71", "idx72", "idx73", "idx74", "idx75", "idx76"}));
    WALK(boardGone());
    EXPECT_GE(st().store.game.unlockrace, 2);
    WALK(expectHolding({"idx8", -1, 100, {{7, 1}, {11, 1}}, {1}}));

    step("the barman: a gas mask is needed, look in the basement: quest 3");
    WALK(talkTo("barmen", 1));
    WALK(goOn());
    WALK(sayAlong({"idx81", "idx82", "idx83"}));
    WALK(boardGone());
    WALK(expectHolding({"idx9", 3, 100, {{7, 1}, {11, 1}}, {1}}));

    step("the basement, entered without a battery, lends one");
    WALK(showPanel(5));
    WALK(tap("bar_podval"));
    WALK(waitForScene("quest3", 100));
    EXPECT_EQ(st().store.inventory[8].cnt, 1);
    EXPECT_FALSE(h.engine().alerts().isShowing());

    step("the basement searched: a cover slid aside, the gas mask beneath it");
    WALK(findQuestObject());
    WALK(expectHolding({"idx9", -1, 100, {{5, 1}, {7, 1}, {11, 1}}, {1}}));

    step("the map's race 2 driven through the gas with the mask");
    WALK(tap("bar_pda"));
    WALK(waitForScene("map", 100));
    WALK(tap("mapMarker2"));
    WALK(waitForScene("play", 3000));
    WALK(driveRace(2));
    WALK(waitForScene("bar", 100));
    EXPECT_GE(st().store.game.unlockrace, 3);
    WALK(expectHolding({"idx_10", -1, 100, {{5, 1}, {7, 1}, {11, 1}}, {1}}));

    step("the barman: radiation ahead, ask the looters");
    WALK(talkTo("barmen", 1));
    WALK(goOn());
    WALK(sayAlong({"idx_101", "idx_102"}));
    WALK(boardGone());
    WALK(expectHolding({"idx_11", -1, 100, {{5, 1}, {7, 1}, {11, 1}}, {1}}));

    step("the looters lend their heavy car");
    WALK(talkTo("bandit", 3));
    WALK(goOn());
    WALK(sayAlong({"idx_111", "idx_112", "idx_113", "idx_114", "idx_115"}));
    WALK(boardGone());
    WALK(expectHolding({"idx_12", -1, 100, {{5, 1}, {7, 1}, {11, 1}}, {1, 3}}));

    step("the map's race 3 driven through the emissions");
    WALK(tap("bar_pda"));
    WALK(waitForScene("map", 100));
    WALK(tap("mapMarker3"));
    WALK(waitForScene("play", 3000));
    WALK(driveRace(3));
    WALK(waitForScene("bar", 100));
    WALK(expectHolding({"idx_13", -1, 100, {{5, 1}, {7, 1}, {11, 1}}, {1, 3}}));

    step("the barman: the bridge is gone, the looters have boards");
    WALK(talkTo("barmen", 1));
    WALK(sayAlong({"idx_13", "idx_131", "idx_132"}));
    WALK(boardGone());
    EXPECT_EQ(st().store.getDialogIdx(), "idx_14");

    step("the looters' saw deal: quest 4");
    WALK(talkTo("bandit", 3));
    WALK(sayAlong({"idx_14", "idx_141", "idx_142", "idx_143"}));
    WALK(boardGone());
    WALK(expectHolding({"idx_15", 4, 100, {{5, 1}, {7, 1}, {11, 1}}, {1, 3}}));

    step("race 2 again, won while quest 4 runs: the gassed workshop");
    WALK(tap("bar_pda"));
    WALK(waitForScene("map", 100));
    WALK(tap("mapMarker2"));
    WALK(waitForScene("play", 3000));
    WALK(driveRace(2));
    WALK(waitForScene("quest4", 100));

    step("the gear puzzle: ten gears on their axles, the saw spins");
    for (int i = 0; i < 10; ++i) {
        tapLayout(kGearStarts[i], st().profile.gearQ, st().profile.gearQ);
        tapLayout(kAxles[i], st().profile.gearQ, st().profile.gearQ);
    }
    WALK(waitForScene("bar", 2600));
    WALK(expectHolding({"idx_16", -1, 100, {{5, 1}, {7, 1}, {11, 1}, {12, 10}}, {1, 3}}));

    const Holding afterQuest4{"idx_16", -1, 100, {{5, 1}, {7, 1}, {11, 1}, {12, 10}}, {1, 3}};
    step("the barman has one line at idx_16 and keeps it");
    WALK(talkTo("barmen", 1));
    WALK(say(1));
    WALK(boardGone());
    WALK(expectHolding(afterQuest4));

    step("the looters send the player to the seekers");
    WALK(talkTo("bandit", 3));
    WALK(goOn());
    WALK(boardGone());
    EXPECT_EQ(st().store.getDialogIdx(), "idx_17");

    step("the seekers: the map opens one point at a time");
    WALK(talkTo("stalker", 2));
    WALK(sayAlong({"idx_17", "idx_171", "idx_172", "idx_173"}));
    WALK(boardGone());
    auto holding = afterQuest4;
    holding.dialog = "idx_18";
    WALK(expectHolding(holding));

    step("the map's race 4 driven over the river on the boards, which stay");
    WALK(driveFromTheMap(4));
    EXPECT_GE(st().store.game.unlockrace, 5);
    WALK(expectHolding(holding));

    step("the barman at idx_18 opens by itself and keeps it; the looters tell of the factory");
    WALK(talkTo("barmen", 1));
    WALK(goOn());
    WALK(sayAlong({"idx_181"}));
    WALK(boardGone());
    EXPECT_EQ(st().store.getDialogIdx(), "idx_18");
    WALK(talkTo("bandit", 3));
    WALK(sayAlong({"idx_18"}));
    WALK(boardGone());
    EXPECT_EQ(st().store.getDialogIdx(), "idx_185");

    step("the map's race 5 driven past the anomalies");
    WALK(winFromTheMap(5, holding, "idx_19"));

    step("the barman and the seekers at idx_19: how to get past the factory");
    WALK(talkTo("barmen", 1));
    WALK(goOn());
    WALK(sayAlong({"idx_191"}));
    WALK(boardGone());
    EXPECT_EQ(st().store.getDialogIdx(), "idx_19");
    WALK(hearOut("stalker", 2, {"idx_19", "idx_191"}));
    EXPECT_EQ(st().store.getDialogIdx(), "idx_195");

    step("the map's race 6 driven through the smoke, the fires avoided");
    WALK(winFromTheMap(6, holding, "idx_20"));

    step("the barman at idx_20");
    WALK(hearOut("barmen", 1, {"idx_20"}));
    EXPECT_EQ(st().store.getDialogIdx(), "idx_201");

    step("the map's race 7 driven across the swamp between the bubbles");
    WALK(winFromTheMap(7, holding, "idx_21"));

    step("the barman at idx_21: the old farm's road is blocked with crates");
    WALK(hearOut("barmen", 1, {"idx_21"}));
    holding.dialog = "idx_211";
    WALK(expectHolding(holding));

    step("the map's race 8 driven through the crate stacks");
    WALK(winFromTheMap(8, holding, "idx_22"));

    step("the barman at idx_22: the depot's live ground");
    WALK(hearOut("barmen", 1, {"idx_22"}));
    holding.dialog = "idx_221";
    WALK(expectHolding(holding));

    step("the map's race 9 driven over the short circuits");
    WALK(winFromTheMap(9, holding, "idx_23"));

    step("the farewells at idx_23: the barman, the seekers and the looters each keep it");
    WALK(hearOut("barmen", 1, {"idx_23"}));
    WALK(hearOut("stalker", 2, {"idx_23"}));
    WALK(hearOut("bandit", 3, {"idx_23"}));
    WALK(expectHolding(holding));

    step("the map's race 10 driven out of the zone; the intro plays again");
    WALK(tap("bar_pda"));
    WALK(waitForScene("map", 100));
    WALK(tap("mapMarker10"));
    WALK(waitForScene("play", 3000));
    WALK(driveRace(10));
    WALK(waitForScene("intro", 100));
    WALK(waitForScene("bar", 20000));
    holding.dialog = "idx_30";
    WALK(expectHolding(holding));

    step("the barman's board opens by itself: the player wakes in the bar again, the story is over");
    ASSERT_TRUE(dd().isDialog());
    WALK(goOn());
    WALK(sayAlong({"idx_301"}));
    WALK(boardGone());
    holding.dialog = "idx_33";
    WALK(expectHolding(holding));
}

INSTANTIATE_TEST_SUITE_P(Languages, Walk, ::testing::Values("eng", "rus"), [](const auto& info) { return std::string(info.param); });

} // namespace
} // namespace tarvik::walktest
