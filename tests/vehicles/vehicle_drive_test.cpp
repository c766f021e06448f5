// Vehicles in a real Box2D world on flat ground: they settle on their wheels, drive to
// the right at about their top speed, and reverse under the brake.
#include <cmath>

#include "vehicle_fixture.h"

namespace tarvik::test {
namespace {

TEST_F(VehicleWorld, EachVehicleSettlesOnItsWheelsThenDrivesRightAtItsTopSpeed) {
    flatGround(50);
    // All six vehicles share one world and one ground, so each car's group is removed at the end
    // of its pass, before the next is built at the same start.
    for (int n : kAllCars) {
        SCOPED_TRACE("vehicle " + std::to_string(n));
        auto g = harness.engine().display().newGroup(world.get());
        std::string error;
        auto car = newCar(context, n, *g, CarMode::Race, &error);
        ASSERT_TRUE(car) << error;
        frames(*car, 120);
        const auto& body = *car->carBody.view;
        EXPECT_LT(std::abs(body.rotation), 4) << "level on flat ground";
        for (const auto* w : {car->rearWheel.view.get(), car->frontWheel.view.get()})
            EXPECT_NEAR(w->y, groundTop - car->wheelRadius, 1.5) << "the wheels stand on the ground";
        EXPECT_LT(body.y, car->rearWheel.view->y) << "the body rides above its wheels";
        const double x0 = body.x, spin0 = car->rearWheel.view->rotation;

        car->run(true);
        frames(*car, 300, true);
        EXPECT_GT(body.x, x0 + 800) << "five seconds of gas";
        EXPECT_LT(std::abs(body.rotation), 30);
        EXPECT_GT(car->rearWheel.view->rotation, spin0 + 1000) << "the wheels turn clockwise on screen";
        // With the pivot first, driving forward reads as a positive joint speed, otherwise as a
        // negative one; the factor makes forward positive for both.
        const double forward = car->model.revolutePivotFirst ? 1 : -1;
        EXPECT_NEAR(car->rearMotor->jointSpeed() * forward, car->maxSpeed, 80) << "the rear wheel turns at maxSpeed";
        const double v = car->carBody.body->linearVelocity().x;
        // Degrees per second become radians and then the speed of a wheel rolling without slip:
        // 1200 with a radius of 20 gives about 419 pixels per second. The quarter on either side
        // leaves room for slip.
        const double rolling = car->maxSpeed * M_PI / 180 * car->wheelRadius;
        EXPECT_GT(v, 0.75 * rolling);
        EXPECT_LT(v, 1.25 * rolling);

        // The gas must go first: on some vehicles a brake pressed while the gas is held is
        // ignored, and on vehicle 2 a later release of the gas would end the brake too.
        car->run(false);
        car->stop(true);
        frames(*car, 300, true);
        EXPECT_LT(car->carBody.body->linearVelocity().x, -100) << "held long enough, the brake reverses";
        g->removeSelf();
        steps(1);
    }
}

TEST_F(VehicleWorld, VehicleOneCoversATracksLengthWellInsideTwentySeconds) {
    // 6400 pixels: the length of every track.
    flatGround(50);
    auto car = race(1);
    frames(*car, 60);
    const double x0 = car->carBody.view->x;
    car->run(true);
    int f = 0;
    // The cap of 1200 frames ends the loop for a car that never arrives; f / 60.0 is then 20 and
    // fails the check below.
    while (car->carBody.view->x - x0 < 6400 && f < 20 * 60) {
        frame(*car, true);
        ++f;
    }
    EXPECT_LT(f / 60.0, 17.5) << "on flat ground; hills and the start leave the rest of 20 s";
}

} // namespace
} // namespace tarvik::test
