// A careful driver stops before a hazard and waits: from every such place the vehicle
// must get going again and climb out, on mud as on grit. Once the world's right end is
// on screen the race no longer runs the vehicle's motor regulation, so the last stretch
// runs downhill: a vehicle let go there rolls over the finish by itself.
#include <gtest/gtest.h>

#include <cmath>

#include "race/race_scene.h"
#include "track_rig.h"

namespace tarvik::test {
namespace {

/// A driver's hand on the race's controls: one pedal held at a time, pressed once as a
/// finger would (each press restarts the pedal's motor regulation from the wheels'
/// present speed), and small touches of the tilt buttons to keep the body level.
struct Driver {
    Harness& h;
    RaceScene& scene;
    enum class Pedal { None, Gas, Brake } pedal = Pedal::None;

    void use(Pedal p) {
        if (p == pedal) return;
        if (pedal == Pedal::Gas) scene.release(Control::Gas);
        if (pedal == Pedal::Brake) scene.release(Control::Brake);
        if (p == Pedal::Gas) scene.press(Control::Gas);
        if (p == Pedal::Brake) scene.press(Control::Brake);
        pedal = p;
    }
    double x() const { return scene.car().carBody->x; }
    double vx() const { return scene.car().body->linearVelocity().x; }
    /// One frame; false once the race has ended (the scene then goes within a frame).
    bool frame() {
        const double a = std::remainder(scene.car().body->angle(), 360.0);
        scene.release(Control::TiltLeft);
        scene.release(Control::TiltRight);
        if (a > 25) scene.press(Control::TiltLeft);
        if (a < -25) scene.press(Control::TiltRight);
        h.runFrames(1);
        return h.director().currentScene() == &scene && !scene.ended();
    }
    bool won() const { return h.director().currentScene() != &scene || scene.ending() == RaceScene::Ending::Won; }
};

RaceScene* startRace(Harness& h) {
    auto* scene = dynamic_cast<RaceScene*>(h.director().currentScene());
    if (scene) h.runMs(600);
    if (scene) disarmHazard(scene->track());  // the ground is under test here, not the dangers
    return scene;
}

/// From about here on (5860 on the tall iPhone, about 5970 on the others) the world's
/// right end is on screen and the vehicle's motors are no longer regulated.
constexpr double kLastStretch = 5850;

struct Stop {
    int race;
    double x;  ///< where the driver starts braking (world x of the body)
};

// Before the anomalies of race 5, the smoke and fire of race 6, in race 7's pools (where
// the bubbles rise), on race 9's trench floors, and below race 3's steepest climbs.
const Stop kStops[] = {
    {5, 330},  {5, 1420}, {5, 2760}, {5, 4650}, {5, 5380}, {6, 400},  {6, 1420}, {6, 2620}, {6, 2860},
    {6, 4650}, {6, 5080}, {7, 1400}, {7, 2520}, {7, 4180}, {7, 4580}, {7, 5080}, {7, 5645}, {9, 960},
    {9, 2240}, {9, 3500}, {9, 4540}, {9, 5580}, {3, 1640}, {3, 2720}, {3, 3900},
};

struct Restart : ::testing::TestWithParam<int> {};

TEST_P(Restart, TheVehicleGetsGoingAgainWhereverTheDriverStops) {
    const int car = GetParam();
    for (const Stop& stop : kStops) {
        HarnessOptions o = deviceOptions(kIPhone);
        o.extraArgs = {"--race", std::to_string(stop.race), "--car", std::to_string(car)};
        Harness h{o};
        RaceScene* scene = startRace(h);
        ASSERT_TRUE(scene);
        Driver d{h, *scene};
        const std::string what =
            "race " + std::to_string(stop.race) + " at " + std::to_string(stop.x) + " with vehicle " + std::to_string(car);
        d.use(Driver::Pedal::Gas);
        bool running = true;
        for (int i = 0; i < 60 * 60 && d.x() < stop.x && running; ++i) running = d.frame();
        ASSERT_TRUE(running) << what << ": the race ended on the way";
        ASSERT_GE(d.x(), stop.x) << what << ": never got there";
        // Stop and wait four seconds, braking or giving a touch of gas whenever the
        // vehicle starts to roll (the brake, held on, would drive it backwards).
        for (int i = 0; i < 60 * 4 && running; ++i) {
            d.use(d.vx() > 8 ? Driver::Pedal::Brake : d.vx() < -8 ? Driver::Pedal::Gas : Driver::Pedal::None);
            running = d.frame();
        }
        ASSERT_TRUE(running) << what << ": the race ended while waiting";
        d.use(Driver::Pedal::None);
        running = d.frame();
        const double from = d.x();
        EXPECT_LT(std::abs(d.vx()), 60) << what << ": did not stop";
        // A vehicle brought to a stand where the race no longer regulates its motors cannot
        // drive off again (the last-stretch test below covers rolling out); the stops are
        // all before that, but a long braking distance can carry a vehicle into it.
        if (from > kLastStretch) continue;
        // And off again: 250 units on, or over the finish.
        d.use(Driver::Pedal::Gas);
        for (int i = 0; i < 60 * 10 && running && d.x() < from + 250; ++i) running = d.frame();
        if (running) {
            EXPECT_GE(d.x(), from + 250) << what << ": stuck";
        } else {
            EXPECT_TRUE(d.won()) << what << ": the race was lost";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Vehicles, Restart, ::testing::Values(1, 3), [](const auto& info) { return "car" + std::to_string(info.param); });

TEST(LastStretch, AVehicleLetGoRollsOverTheFinish) {
    for (int race : {2, 3, 5, 6, 7, 8, 9, 10}) {
        for (const Device& device : {kIPhone, kAndroid}) {
            HarnessOptions o = deviceOptions(device);
            o.extraArgs = {"--race", std::to_string(race), "--car", "1"};
            // The stretch is about the ground: race 2's gas gets ten minutes.
            if (race == 2) o.extraArgs.insert(o.extraArgs.end(), {"--items", "5:1,10:1"});
            Harness h{o};
            RaceScene* scene = startRace(h);
            ASSERT_TRUE(scene);
            Driver d{h, *scene};
            const std::string what = "race " + std::to_string(race) + " on " + device.name;
            d.use(Driver::Pedal::Gas);
            bool running = true;
            for (int i = 0; i < 60 * 60 && d.x() < 5900 && running; ++i) running = d.frame();
            ASSERT_TRUE(running) << what << ": the race ended on the way";
            // Brake to a crawl, then hands off: the vehicle rolls on by itself.
            for (int i = 0; i < 60 * 3 && running && d.vx() > 40; ++i) {
                d.use(Driver::Pedal::Brake);
                running = d.frame();
            }
            d.use(Driver::Pedal::None);
            for (int i = 0; i < 60 * 40 && running; ++i) running = d.frame();
            EXPECT_FALSE(running) << what << ": still short of the finish at x " << d.x();
            EXPECT_TRUE(d.won()) << what;
        }
    }
}

} // namespace
} // namespace tarvik::test
