#pragma once
// The vehicle as the race scene sees it: its body (read for finish, fall, camera and
// tilt) and the three calls it drives (gas, brake, the per-frame step).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/physics/physics.h"
#include "race/vehicle.h"

namespace tarvik {

struct AppContext;

struct RaceCar {
    engine::ObjectPtr carBody;             ///< the body picture, in world-group coordinates
    engine::BodyPtr body;                  ///< its physics body
    std::unique_ptr<Vehicle> vehicle;      ///< the vehicle and its rider; null when none was built
    // The calls drive `vehicle`, which stays where it is when the RaceCar moves; they are
    // empty when there is no vehicle and must not be kept beyond it.
    std::function<void(bool)> run, stop;   ///< gas and brake pressed (true) or released
    std::function<void()> process;         ///< once per running frame
    engine::BodyPtr riderHead;             ///< the motorbike's rider's head; null on the others
    engine::BodyPtr drivenWheel;           ///< the rear wheel, whose spin the engine sound follows
    std::function<bool()> gasHeld;         ///< the gas pedal is down
    /// The pictures a ghost copies, back to front: the back layer, the wheels, the body,
    /// the rider's parts (those the vehicle has).
    std::vector<engine::ObjectPtr> poseParts;
};

/// Builds vehicle `car` (1 to 6) for a race into the world group. An empty car (no body)
/// with the reason in `error` when it cannot be built.
RaceCar buildRaceCar(AppContext& app, engine::Physics& physics, engine::Group& world, int car, std::string& error);

} // namespace tarvik
