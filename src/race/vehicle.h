#pragma once
// The vehicles `car1` ... `car6`: one design, driven by the table of car_table.h.
//
//   VehicleContext ctx{app, &physics};              // the race owns and steps the physics
//   std::string error;
//   auto car = newCar(ctx, number, worldGroup, CarMode::Race, &error);
//   if (!car) { ... error says why (unknown vehicle, damaged shape library) ... }
//   car->run(true);  car->run(false);               // gas pressed / released
//   car->stop(true); car->stop(false);              // brake pressed / released
//   car->process();                                 // once per running frame
//   car->carBody.view->x, car->carBody.view->y      // the body's centre, world-group pixels
//   car->carBody.body->setAngularVelocity(dps);     // tilt (degrees per second, clockwise +)
//
// A vehicle is made of a body (the picture media/play/cars/<N>/body.png with the fixtures
// of shape "body" of the library cardata<N>), an optional back layer (locker.png) welded
// behind it, two invisible wheel pivots hung from the body on short vertical pistons
// (`frontPiston` front, `rearPiston` rear), and two wheels (wheel.png) turning on the pivots, driven by
// motors (`rearMotor` on the REAR wheel, the leading one; `frontMotor` on the front wheel,
// which copies its commanded speed). Vehicle 4 carries the rider (`rider`).
//
// `CarMode::Menu` (the garage preview) makes only the pictures: no bodies, no joints, no
// rider, and hasControls() is false (run, stop and process then do nothing). The
// physics pointer of the context may be null in that mode.
//
// Units: content pixels of the race world (y down), degrees, degrees per second; forces,
// torques and densities are Box2D's. The pictures belong to `group`: removing the group
// removes them, and the physics world drops their bodies at its next step.
#include <memory>
#include <string>

#include "engine/display/group.h"
#include "engine/display/image.h"
#include "engine/physics/physics.h"
#include "race/car_table.h"
#include "race/rider.h"

namespace tarvik {

struct AppContext;

/// What a vehicle is built with: the application and, in a race, the race's physics world.
struct VehicleContext {
    AppContext& app;
    engine::Physics* physics = nullptr;
};

enum class CarMode {
    Race,  ///< pictures, bodies, joints; driven by run, stop and process
    Menu,  ///< pictures only (the garage preview)
};

struct VehiclePart {
    engine::ObjectPtr view;  ///< the picture (for a pivot an invisible circle); null if the vehicle has none
    engine::BodyPtr body;    ///< its dynamic body in a race; null in menu mode
};

class Vehicle {
public:
    Vehicle(const CarDef& def, CarMode mode) : model(def), mode_(mode) {}

    const CarDef& model;
    int number() const { return model.number; }
    CarMode mode() const { return mode_; }
    /// False in menu mode: there is then nothing to drive.
    bool hasControls() const { return mode_ == CarMode::Race; }

    VehiclePart carBody;     ///< the body; the race reads its position and sets its spin
    VehiclePart locker;  ///< the back layer, drawn behind everything; none on vehicle 4
    VehiclePart rearPivot, frontPivot;
    VehiclePart rearWheel, frontWheel;
    engine::JointPtr lockerWeld;   ///< body - back layer
    engine::JointPtr frontPiston, rearPiston;       ///< pistons of the front and the rear pivot
    engine::JointPtr rearMotor;      ///< rear wheel - rear pivot, with motor (the leading one)
    engine::JointPtr frontMotor;      ///< front wheel - front pivot, with motor
    engine::JointPtr riderHand, riderFoot;  ///< vehicle 4: the rider pinned to the body
    bool isAccelerating = false;  ///< the gas is held
    bool isBraking = false;       ///< the brake is held
    double maxSpeed = 0;       ///< what the regulation aims at, degrees per second
    double inc = 0;            ///< change of the commanded speed per frame
    double wheelRadius = 0;    ///< of the wheels' bodies, pixels
    std::unique_ptr<Rider> rider;  ///< vehicle 4 in a race

    /// Gas pressed (true) or released (false).
    void run(bool on);
    /// Brake pressed (true) or released (false); held long enough it reverses the vehicle.
    void stop(bool on);
    /// Once per running frame: suspension limits from the pistons' forces, then the motor
    /// regulation towards `maxSpeed`.
    void process();

private:
    void motorsOn(double torque, StartSpeed start);
    void motorsOff();
    void pedal(bool gas, bool on);
    /// The sign of a forward joint speed of the wheel joints.
    double forward() const { return model.revolutePivotFirst ? 1 : -1; }
    CarMode mode_;
};

/// Builds vehicle `number` (1 to 6) into `group`. In a race (`CarMode::Race`) the context
/// needs the physics world. nullptr, with the reason in `error` when given, for an unknown
/// vehicle, a race without a world, or a shape library that cannot be read.
std::unique_ptr<Vehicle> newCar(VehicleContext& context, int number, engine::Group& group, CarMode mode = CarMode::Race,
                                std::string* error = nullptr);

} // namespace tarvik
