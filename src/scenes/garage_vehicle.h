#pragma once
// The vehicle on show in the garage: the pictures that the vehicle's own module builds
// in "menu" mode (no bodies, no joints), and its two wheels, which the garage spins.
#include <memory>
#include <string>

#include "core/app_context.h"
#include "engine/display/group.h"
#include "race/vehicle.h"

namespace tarvik {

struct GarageVehicle {
    std::string module;             ///< "car" + the vehicle's index; empty when none is shown
    std::unique_ptr<Vehicle> vehicle;  ///< the previewed vehicle; dropped with the preview
    engine::ObjectPtr frontWheel, rearWheel;
};

/// Builds vehicle `index` (1 to 6) into `group` as the vehicle module does for a preview.
GarageVehicle buildGarageVehicle(AppContext& app, engine::Group& group, int index);

} // namespace tarvik
