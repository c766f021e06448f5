#pragma once
// A real Box2D world inside the headless game (for the app context, the pictures and
// the data files), with a long flat static ground under the vehicles' start when asked.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/settings.h"
#include "engine/engine.h"
#include "engine/physics/physics.h"
#include "race/vehicle.h"
#include "support/harness.h"

namespace tarvik::test {

class VehicleWorld : public ::testing::Test {
protected:
    VehicleWorld() {
        physics->start();
        world = harness.engine().display().newGroup(nullptr);
    }

    std::unique_ptr<Vehicle> build(int number, CarMode mode) {
        std::string error;
        auto car = newCar(context, number, *world, mode, &error);
        EXPECT_TRUE(car) << "vehicle " << number << ": " << error;
        return car;
    }
    std::unique_ptr<Vehicle> race(int number) { return build(number, CarMode::Race); }

    /// A flat static ground, its top `below` pixels under the bodies' start, from
    /// x = -1000 to 20000, with race 1's ground material.
    void flatGround(double below = 40) {
        groundTop = 100 * harness.settings().profile.offsetCar + 70 + below;
        auto r = harness.engine().display().newRect(world.get(), 9500, groundTop + 50, 21000, 100);
        ground = physics->addBody(r, engine::BodyType::Static, {engine::boxFixture(21000, 100, 0.9, 0.7, 0)});
    }

    /// One race frame: the tilt a player gives to keep level (the race's own rule: 20
    /// degrees per second per frame up to 300), the vehicle's process(), the physics step.
    void frame(Vehicle& car, bool keepLevel = false) {
        if (keepLevel) {
            auto& body = *car.carBody.body;
            const double rot = car.carBody.view->rotation, w = body.angularVelocity();
            if (rot < -8 && w < 300) body.setAngularVelocity(w + 20);
            if (rot > 8 && w > -300) body.setAngularVelocity(w - 20);
        }
        car.process();
        physics->step();
    }
    void frames(Vehicle& car, int n, bool keepLevel = false) {
        for (int i = 0; i < n; ++i) frame(car, keepLevel);
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) physics->step();
    }

    Harness harness{HarnessOptions{.scene = "about"}};
    std::unique_ptr<engine::Physics> physics = engine::makeBox2dPhysics(harness.engine().dispatch);
    VehicleContext context{harness.ctx(), physics.get()};
    engine::GroupPtr world;
    engine::BodyPtr ground;
    double groundTop = 0;
};

/// The vehicle numbers, for tests over all six.
inline constexpr int kAllCars[] = {1, 2, 3, 4, 5, 6};

} // namespace tarvik::test
