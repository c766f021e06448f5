#include "scenes/garage_vehicle.h"

#include <cstdio>

namespace tarvik {

GarageVehicle buildGarageVehicle(AppContext& app, engine::Group& group, int index) {
    GarageVehicle v;
    v.module = "car" + std::to_string(index);
    VehicleContext context{app, nullptr};  // pictures only: no physics world
    std::string error;
    std::unique_ptr<Vehicle> car = newCar(context, index, group, CarMode::Menu, &error);
    if (!car) {
        // The garage stays usable; the doors simply stand empty.
        std::fprintf(stderr, "tarvik: the garage cannot show vehicle %d: %s\n", index, error.c_str());
        return v;
    }
    v.frontWheel = car->frontWheel.view;
    v.rearWheel = car->rearWheel.view;
    v.vehicle = std::move(car);
    return v;
}

} // namespace tarvik
