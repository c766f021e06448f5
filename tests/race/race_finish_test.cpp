// How a race ends for the player: the result card's words, pausing, retrying, the roof
// rule and the best times.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "core/director.h"
#include "core/settings.h"
#include "engine/audio/recording_audio.h"
#include "engine/engine.h"
#include "race/race_hud.h"
#include "race/race_result.h"
#include "race/roof_watch.h"
#include "race_fixture.h"
#include "store/best_times.h"
#include "tracks/countdown.h"

namespace tarvik::test {
namespace {

TEST(ResultWords, EachEndingInBothLanguages) {
    // Every ending a race reports (the race's own and the hazards' causes) has a title of
    // its own in each language; anything else reads as a plain loss. The words of "fell",
    // "flipped", "gas" and "won" are held on real cards in the race tests.
    const char* endings[] = {"won", "fell", "flipped", "gas", "emission", "hits", "fire", "short"};
    std::set<std::string> titles;
    for (bool rus : {false, true}) {
        for (const char* ending : endings) {
            const std::string title = resultTitle(ending, rus);
            EXPECT_NE(title, resultTitle("hazard", rus)) << ending;
            EXPECT_TRUE(titles.insert(title).second) << ending << " shares its title " << title;
        }
    }
    EXPECT_EQ(resultTitle("won", true), "Заезд пройден!");
    EXPECT_EQ(resultTitle("short", false), "Short circuit");
    EXPECT_EQ(resultTitle("short", true), "Короткое замыкание");
    EXPECT_EQ(resultTitle("hazard", false), "Race lost");
    EXPECT_EQ(resultTitle("", true), "Заезд проигран");
    RaceResult won{true, 12.345, 12.345, true};
    EXPECT_EQ(resultLines(won, false), (std::vector<std::string>{"Time: 12.35 s", "New best time!"}));
    EXPECT_EQ(resultLines(won, true), (std::vector<std::string>{"Время: 12.35 с", "Новый рекорд!"}));
    RaceResult slower{true, 15, 12.5, false};
    EXPECT_EQ(resultLines(slower, false), (std::vector<std::string>{"Time: 15.00 s", "Best: 12.50 s"}));
    RaceResult lostFirst{false, 3, std::nullopt, false};
    EXPECT_EQ(resultLines(lostFirst, false), (std::vector<std::string>{"Time: 3.00 s"}));
}

TEST(RoofRule, ThreeSecondsOnTheRoofAfterTouchingTheGround) {
    RoofWatch roof;
    for (int i = 0; i < 60; ++i) EXPECT_FALSE(roof.update(180, false));  // upturned in the air: no count
    EXPECT_EQ(roof.seconds(), 0);
    int frame = 0;
    for (; frame < 174; ++frame) EXPECT_FALSE(roof.update(frame % 2 ? 170 : -175, frame < 10)) << frame;  // 2.9 s
    EXPECT_NEAR(roof.seconds(), 2.9, 1e-9);
    for (; frame < 179; ++frame) EXPECT_FALSE(roof.update(200, false));
    EXPECT_TRUE(roof.update(200, false));  // 3.0 s: rocking off the ground does not stop the count
    RoofWatch back;
    for (int i = 0; i < 170; ++i) back.update(-130, true);
    back.update(100, true);  // back within 120 degrees: the count starts afresh
    for (int i = 0; i < 179; ++i) EXPECT_FALSE(back.update(-130, true));
    EXPECT_TRUE(back.update(-130 + 720, true));  // any number of turns
    EXPECT_EQ(RoofWatch::upright(-240), 120);
    EXPECT_EQ(RoofWatch::upright(121), 121);
}

struct Race : ::testing::Test {
    Harness h{raceOptions(1, 2)};
    RaceScene* scene = raceScene(h);
    void SetUp() override {
        ASSERT_TRUE(scene);
        h.runMs(700);  // the overlay is gone and the vehicle stands on the ground
    }
};

TEST_F(Race, OnItsRoofOnTheGroundForThreeSecondsIsLost) {
    // Turn the whole vehicle over where it stands and let it lie on its roof.
    auto& car = scene->car();
    const engine::Point c = car.body->position();
    h.key("down");  // tilt forward hard, then let it drop on its roof from a little height
    for (int i = 0; i < 30 && std::abs(RoofWatch::upright(car.body->angle())) < 150; ++i) {
        car.body->setPosition({c.x, c.y - 60});
        car.body->setAngularVelocity(300);
        h.runFrames(1);
    }
    h.key("down", false);
    for (int i = 0; i < 600 && !scene->ended(); ++i) h.runFrames(1);
    ASSERT_TRUE(scene->ended());
    EXPECT_EQ(scene->ending(), RaceScene::Ending::Flipped);
    EXPECT_EQ(scene->lossCause(), "flipped");
    EXPECT_GE(scene->roofSeconds(), 3.0 - 1e-9);
}

TEST_F(Race, PauseFreezesTheRaceAndResumesExactly) {
    auto& countdown = *h.ctx().countdown;
    countdown.newCountdown(scene->frontGroup().get(), 0, 0, {0, 30, nullptr});
    countdown.run();
    h.key("right");  // gas held
    h.runFrames(30);
    h.key("p");
    ASSERT_TRUE(scene->isPaused());
    ASSERT_TRUE(scene->card());
    EXPECT_EQ(scene->card()->texts().front(), "Paused");
    EXPECT_TRUE(h.engine().audio().paused());
    auto& car = scene->car();
    const auto pos = car.body->position();
    const double angle = car.body->angle(), t = scene->raceSeconds();
    const auto countText = countdown.label()->text();
    const int countFrames = countdown.frameCounter();
    const double worldX = scene->worldGroup()->x;
    h.runFrames(600);
    EXPECT_EQ(car.body->position().x, pos.x);
    EXPECT_EQ(car.body->position().y, pos.y);
    EXPECT_EQ(car.body->angle(), angle);
    EXPECT_EQ(scene->raceSeconds(), t);
    EXPECT_EQ(countdown.label()->text(), countText);
    EXPECT_EQ(countdown.frameCounter(), countFrames);
    EXPECT_EQ(scene->worldGroup()->x, worldX);
    EXPECT_FALSE(scene->ended());
    h.key("back");  // Escape on the overlay goes on
    EXPECT_FALSE(scene->isPaused());
    EXPECT_FALSE(h.engine().audio().paused());
    h.runFrames(10);
    EXPECT_GT(car.body->position().x, pos.x);  // the gas was still held: it drives on
    EXPECT_NEAR(scene->raceSeconds(), t + 10 / 60.0, 1e-9);
}

TEST_F(Race, LosingTheFocusPausesAndTheOverlayLeadsToTheBarAsALoss) {
    h.engine().injectFocusLost();
    h.runFrames(1);
    ASSERT_TRUE(scene->isPaused());
    scene->card()->choose(3);  // "To the bar"
    EXPECT_TRUE(scene->ended());
    EXPECT_EQ(scene->ending(), RaceScene::Ending::Left);
    h.runFrames(3);
    EXPECT_EQ(h.director().currentName(), "bar");
}

TEST_F(Race, RetryBuildsTheSameRaceAndVehicleAfresh) {
    h.runFrames(60);
    std::weak_ptr<engine::Group> oldWorld = scene->worldGroup();
    h.key("r");
    h.runFrames(2);
    RaceScene* again = raceScene(h);
    ASSERT_TRUE(again);
    EXPECT_TRUE(oldWorld.expired());  // the old race is gone, this one is new
    ASSERT_TRUE(again->worldGroup());
    EXPECT_EQ(again->race(), 1);
    EXPECT_EQ(again->carIndex(), 2);
    EXPECT_LT(again->raceSeconds(), 0.1);
    EXPECT_EQ(again->state(), RaceScene::State::Play);
    // A lost race's card retries too.
    oldWorld = again->worldGroup();
    placeBody(*again, 400, h.settings().profile.dHeight + 400);
    h.runFrames(3);
    ASSERT_TRUE(again->card());
    EXPECT_EQ(again->card()->texts().front(), "Fell off");
    h.key("return");  // "Retry"
    h.runFrames(2);
    ASSERT_TRUE(raceScene(h));
    EXPECT_TRUE(oldWorld.expired());
    EXPECT_FALSE(raceScene(h)->ended());
}

TEST_F(Race, TheHeadsUpShowsTheTimeAndWhereTheVehicleIsBetweenStartAndFinish) {
    const RaceHud* hud = scene->raceHud();
    ASSERT_TRUE(hud);
    h.runFrames(1);
    const double startX = hud->marker()->x;
    EXPECT_EQ(hud->timeText()->text().substr(0, 4), "0:00");
    const double finish = 6400 - 50 * h.settings().profile.scaleQ;
    const double fromX = scene->car().carBody->x;
    h.key("right");
    h.runMs(4000);
    ASSERT_FALSE(scene->ended());
    const double moved = scene->car().carBody->x - fromX;
    ASSERT_GT(moved, 300);
    EXPECT_NEAR(hud->marker()->x - startX, moved / finish * RaceHud::kLineWidth, 1.0);
    const double t = scene->raceSeconds();
    char expect[16];
    std::snprintf(expect, sizeof expect, "0:%02d.%d", static_cast<int>(t), static_cast<int>(t * 10) % 10);
    EXPECT_EQ(hud->timeText()->text(), expect);
    // Clear of the gas clock's height and inside the screen.
    EXPECT_GT(hud->marker()->y, 76);
    EXPECT_LT(hud->marker()->x, h.settings().profile.dWidth);
}

TEST(RaceWithItsHazard, PauseHoldsTheGasClockAndItsHazeAndRetryStartsThemAfresh) {
    Harness h{raceOptions(2, 1, kDevices[0], {"--items", "5:0,6:0,10:0"})};
    ASSERT_TRUE(raceScene(h));
    h.runMs(5000);
    auto& clock = *h.ctx().countdown;
    const std::string shown = clock.label()->text();
    const int counted = clock.frameCounter();
    auto haze = h.findImages("t2.png");
    ASSERT_EQ(haze.size(), 10u);
    std::vector<double> alphas;
    for (const auto& m : haze) alphas.push_back(m->alpha);
    h.key("p");
    ASSERT_TRUE(raceScene(h)->isPaused());
    h.runFrames(600);
    EXPECT_EQ(clock.label()->text(), shown);
    EXPECT_EQ(clock.frameCounter(), counted);
    for (size_t i = 0; i < haze.size(); ++i) EXPECT_EQ(haze[i]->alpha, alphas[i]) << i;
    EXPECT_FALSE(raceScene(h)->ended()) << "the gas waits while the race is paused";
    h.key("p");
    h.runMs(1000);
    EXPECT_NE(clock.label()->text(), shown) << "and goes on afterwards";
    // Retry: the same race with its clock wound back to the full allowance.
    h.key("r");
    h.runFrames(2);
    ASSERT_TRUE(raceScene(h));
    EXPECT_EQ(raceScene(h)->race(), 2);
    EXPECT_EQ(clock.min, 0);
    EXPECT_EQ(clock.sec, 15);
    EXPECT_EQ(h.findImages("t2.png").size(), 10u);
}

TEST(BestTimes, KeptOverANewGameAndARestartAndBeatenOnlyByAFasterWin) {
    const auto docs = std::filesystem::temp_directory_path() / ("tarvik-best-" + std::to_string(::getpid()));
    std::filesystem::remove_all(docs);
    std::filesystem::create_directories(docs);
    {
        Harness h{raceOptions(1, 1, kDevices[0], {"--data-dir", docs.string()})};
        BestTimes times(h.settings().store.database());
        EXPECT_FALSE(times.best(1, 1));
        EXPECT_TRUE(times.recordWin(1, 1, 20000));
        EXPECT_FALSE(times.recordWin(1, 1, 20000));  // a tie beats nothing
        EXPECT_FALSE(times.recordWin(1, 1, 25000));
        EXPECT_TRUE(times.recordWin(1, 1, 19000));
        EXPECT_TRUE(times.recordWin(1, 2, 30000));  // each vehicle its own
        h.settings().store.resetGame();
        EXPECT_EQ(times.best(1, 1), 19000);
    }
    Harness again{raceOptions(1, 1, kDevices[0], {"--data-dir", docs.string()})};
    BestTimes times(again.settings().store.database());
    EXPECT_EQ(times.best(1, 1), 19000);
    EXPECT_EQ(times.best(1, 2), 30000);
    EXPECT_FALSE(times.best(2, 1));
    std::filesystem::remove_all(docs);
}

TEST(BestTimes, AWinShowsItsTimeAndMarksANewBest) {
    Harness h{raceOptions(1, 1)};
    RaceScene* scene = raceScene(h);
    ASSERT_TRUE(scene);
    h.runMs(1000);
    placeBody(*scene, 6400, 300);
    h.runFrames(2);
    ASSERT_TRUE(scene->card());
    auto texts = scene->card()->texts();
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[0], "You made it!");
    EXPECT_EQ(texts[1].rfind("Time: ", 0), 0u) << texts[1];
    EXPECT_EQ(texts[2], "New best time!");
    EXPECT_EQ(texts[3], "Go on");
    BestTimes times(h.settings().store.database());
    ASSERT_TRUE(times.best(1, 1));
    EXPECT_NEAR(*times.best(1, 1) / 1000.0, scene->raceSeconds(), 0.001);
}

} // namespace
} // namespace tarvik::test
