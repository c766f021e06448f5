// The pedals and the per-frame motor regulation, per vehicle, on a vehicle hanging in
// the air (the physics is not stepped unless a test says so, so the measured wheel speeds
// are the ones the test sets).
#include <cmath>

#include "vehicle_fixture.h"

namespace tarvik::test {
namespace {

/// Sets the wheels' spin so that the rear and front wheel joints read `rear` and `front`.
void spinWheels(Vehicle& car, double rear, double front) {
    const double sign = car.model.revolutePivotFirst ? 1 : -1;  // joint speed = sign x wheel spin
    car.rearWheel.body->setAngularVelocity(rear * sign);
    car.frontWheel.body->setAngularVelocity(front * sign);
}

struct PressCase {
    int car;
    double gasTorque, brakeTorque;
    bool gasFromOwn, brakeFromOwn;  // true: each motor its own joint's speed; false: both the rear's
};

const PressCase kPresses[] = {
    {1, 200, 200, true, true},  {2, 200, 200, true, false}, {3, 200, 200, false, false},
    {4, 200, 200, true, false}, {5, 200, 200, true, false}, {6, 200, 250, true, false},
};

TEST_F(VehicleWorld, APressStartsTheMotorsFromTheWheelsPresentTurn) {
    for (const PressCase& c : kPresses) {
        for (bool gas : {true, false}) {
            SCOPED_TRACE("vehicle " + std::to_string(c.car) + (gas ? " gas" : " brake"));
            auto g = harness.engine().display().newGroup(nullptr);
            auto car = newCar(context, c.car, *g, CarMode::Race);
            ASSERT_TRUE(car);
            spinWheels(*car, 310, 470);
            const double rear = car->rearMotor->jointSpeed(), front = car->frontMotor->jointSpeed();
            ASSERT_NEAR(rear, 310, 0.5);
            ASSERT_NEAR(front, 470, 0.5);
            gas ? car->run(true) : car->stop(true);
            EXPECT_EQ(car->isAccelerating, gas);
            EXPECT_EQ(car->isBraking, !gas);
            for (auto* m : {car->rearMotor.get(), car->frontMotor.get()}) {
                EXPECT_TRUE(m->isMotorEnabled());
                EXPECT_DOUBLE_EQ(m->maxMotorTorque(), gas ? c.gasTorque : c.brakeTorque);
            }
            const bool own = gas ? c.gasFromOwn : c.brakeFromOwn;
            EXPECT_DOUBLE_EQ(car->rearMotor->motorSpeed(), rear);
            EXPECT_DOUBLE_EQ(car->frontMotor->motorSpeed(), own ? front : rear);
            // Release: motors off, commanded speeds 0, the wheels roll freely.
            gas ? car->run(false) : car->stop(false);
            for (auto* m : {car->rearMotor.get(), car->frontMotor.get()}) {
                EXPECT_FALSE(m->isMotorEnabled());
                EXPECT_EQ(m->motorSpeed(), 0);
            }
            EXPECT_FALSE(car->isAccelerating);
            EXPECT_FALSE(car->isBraking);
            g->removeSelf();
            steps(1);
        }
    }
}

TEST_F(VehicleWorld, OnTheExclusiveVehiclesThePedalHeldFirstWins) {
    for (int n : {1, 4, 5, 6}) {
        SCOPED_TRACE("vehicle " + std::to_string(n));
        auto g = harness.engine().display().newGroup(nullptr);
        auto car = newCar(context, n, *g, CarMode::Race);
        const CarDef& model = *findCar(n);
        car->stop(true);
        car->run(true);  // ignored: the brake is held
        EXPECT_TRUE(car->isBraking);
        EXPECT_FALSE(car->isAccelerating);
        EXPECT_DOUBLE_EQ(car->rearMotor->maxMotorTorque(), model.brakeTorque) << "still braking";
        car->stop(false);  // the gas is still held, but its press was ignored
        EXPECT_FALSE(car->isBraking);
        EXPECT_FALSE(car->isAccelerating);
        EXPECT_FALSE(car->rearMotor->isMotorEnabled()) << "both motors off";
        EXPECT_FALSE(car->frontMotor->isMotorEnabled());
        car->process();
        EXPECT_EQ(car->rearMotor->motorSpeed(), 0) << "no regulation without a pedal";
        // And the mirror image.
        car->run(true);
        car->stop(true);
        EXPECT_TRUE(car->isAccelerating);
        EXPECT_FALSE(car->isBraking);
        car->run(false);
        EXPECT_FALSE(car->rearMotor->isMotorEnabled());
        g->removeSelf();
        steps(1);
    }
}

TEST_F(VehicleWorld, OnVehicleTwoEachPressTakesOverAndEachReleaseEndsBoth) {
    auto car = race(2);
    car->stop(true);
    car->run(true);  // the gas takes over
    EXPECT_TRUE(car->isAccelerating);
    EXPECT_FALSE(car->isBraking);
    EXPECT_TRUE(car->rearMotor->isMotorEnabled());
    car->stop(false);  // releasing the brake also ends the gas
    EXPECT_FALSE(car->isAccelerating);
    EXPECT_FALSE(car->isBraking);
    EXPECT_FALSE(car->rearMotor->isMotorEnabled());
    car->process();
    EXPECT_EQ(car->rearMotor->motorSpeed(), 0) << "rolls freely until the gas is pressed again";
    car->run(true);
    car->stop(true);  // the brake takes over
    EXPECT_FALSE(car->isAccelerating);
    EXPECT_TRUE(car->isBraking);
    car->run(false);
    EXPECT_FALSE(car->isBraking);
    EXPECT_FALSE(car->frontMotor->isMotorEnabled());
}

TEST_F(VehicleWorld, OnVehicleThreeBothPedalsApplyAndTheGasDecidesTheWay) {
    auto car = race(3);
    car->stop(true);
    car->run(true);
    EXPECT_TRUE(car->isAccelerating);
    EXPECT_TRUE(car->isBraking);
    const double before = car->rearMotor->motorSpeed();
    car->process();
    EXPECT_DOUBLE_EQ(car->rearMotor->motorSpeed(), before - 25) << "forward is a negative joint speed";
    EXPECT_DOUBLE_EQ(car->frontMotor->motorSpeed(), car->rearMotor->motorSpeed());
    car->stop(false);  // either release switches both motors off; the other flag stays
    EXPECT_TRUE(car->isAccelerating);
    EXPECT_FALSE(car->rearMotor->isMotorEnabled());
    car->process();
    EXPECT_DOUBLE_EQ(car->rearMotor->motorSpeed(), -25) << "the regulation runs on, the motors stay off";
    EXPECT_FALSE(car->rearMotor->isMotorEnabled());
}

TEST_F(VehicleWorld, VehicleTwoReaches1200In48FramesAndStaysThere) {
    for (bool gas : {true, false}) {
        auto g = harness.engine().display().newGroup(world.get());
        auto car = newCar(context, 2, *g, CarMode::Race);
        flatGround(50);
        gas ? car->run(true) : car->stop(true);  // at a standstill, before the first step
        const double s = gas ? 1 : -1;  // the pivot comes first: a positive joint speed is forward
        for (int f = 1; f <= 48; ++f) {
            frame(*car);
            EXPECT_DOUBLE_EQ(car->rearMotor->motorSpeed(), s * 25 * f) << "frame " << f;
        }
        EXPECT_DOUBLE_EQ(car->rearMotor->motorSpeed(), s * 1200);
        frames(*car, 100);
        EXPECT_DOUBLE_EQ(car->rearMotor->motorSpeed(), s * 1200) << "and stays there";
        EXPECT_DOUBLE_EQ(car->frontMotor->motorSpeed(), s * 1200);
        g->removeSelf();
        ground.reset();
        world = harness.engine().display().newGroup(nullptr);
        steps(1);
    }
}

struct RegulationCase {
    int car;
    bool gas;
    double measuredForward;  // the rear wheel's turn in its pedal's direction, deg/s
    double change;           // of the commanded speed per process(), in that direction
};

TEST_F(VehicleWorld, TheMeasuredRegulationClimbsBelowMaxSpeedAndBacksOffAbove) {
    std::vector<RegulationCase> cases;
    for (int n : {1, 3, 4, 5, 6}) {
        const double max = findCar(n)->maxSpeed;
        for (bool gas : {true, false}) {
            cases.push_back({n, gas, 0, 25});
            cases.push_back({n, gas, max - 50, 25});
            cases.push_back({n, gas, max + 50, -25});
        }
    }
    for (const RegulationCase& c : cases) {
        SCOPED_TRACE("vehicle " + std::to_string(c.car) + (c.gas ? " gas" : " brake") + " at " + std::to_string(c.measuredForward));
        auto g = harness.engine().display().newGroup(nullptr);
        auto car = newCar(context, c.car, *g, CarMode::Race);
        c.gas ? car->run(true) : car->stop(true);
        // s: the sign of the pedal's direction in joint speed (wheel first: forward is negative).
        const double s = c.gas ? -1 : 1;
        spinWheels(*car, c.measuredForward * s, 0);
        double commanded = car->rearMotor->motorSpeed();
        for (int f = 0; f < 3; ++f) {
            car->process();
            commanded += c.change * s;
            EXPECT_NEAR(car->rearMotor->motorSpeed(), commanded, 1e-9);
            EXPECT_DOUBLE_EQ(car->frontMotor->motorSpeed(), car->rearMotor->motorSpeed()) << "the front copies the rear";
        }
        g->removeSelf();
        steps(1);
    }
}

TEST_F(VehicleWorld, VehicleOneBacksOffOnePerFrameWhileFasterThan1000) {
    auto car = race(1);
    car->run(true);
    spinWheels(*car, -1300, -1300);  // forward (negative joint speed), faster than 1000
    const double start = car->rearMotor->motorSpeed();
    for (int f = 1; f <= 10; ++f) {
        car->process();
        EXPECT_NEAR(car->rearMotor->motorSpeed(), start + 25 * f, 1e-9) << "25 back towards standstill";
    }
}

TEST_F(VehicleWorld, TheSuspensionFollowsEachPistonsOwnForce) {
    // A drive over a row of kerbs: the pistons' forces swing either side of -100.
    flatGround(50);
    for (int i = 0; i < 12; ++i) {
        auto kerb = harness.engine().display().newRect(world.get(), 600 + i * 260, groundTop - 4, 30, 8);
        physics->addBody(kerb, engine::BodyType::Static, {engine::boxFixture(30, 8, 0.9, 0.7, 0)});
    }
    for (int n : kAllCars) {
        SCOPED_TRACE("vehicle " + std::to_string(n));
        auto g = harness.engine().display().newGroup(world.get());
        auto car = newCar(context, n, *g, CarMode::Race);
        frames(*car, 60);
        car->run(true);
        int split = 0;
        for (int f = 0; f < 420; ++f) {
            const double front = car->frontPiston->reactionForce().x, rear = car->rearPiston->reactionForce().x;
            frame(*car, true);
            // process() has just read these same forces (nothing stepped in between).
            const double fl = front > -100 ? 0 : -1, fu = front > -100 ? 2 : 0;
            const double rl = rear > -100 ? 0 : -1, ru = rear > -100 ? 4 : 0;
            split += (front > -100) != (rear > -100);
            // The step after process() does not change limits, so they still show the rule.
            EXPECT_NEAR(car->rearPiston->lowerLimit(), rl, 0.3);
            EXPECT_NEAR(car->rearPiston->upperLimit(), ru, 0.3);
            EXPECT_NEAR(car->frontPiston->lowerLimit(), fl, 0.3);
            EXPECT_NEAR(car->frontPiston->upperLimit(), fu, 0.3);
        }
        EXPECT_GT(split, 0) << "the two forces were on different sides of -100 at least once";
        g->removeSelf();
        steps(1);
    }
}

} // namespace
} // namespace tarvik::test
