/*
 * Builds a vehicle and wraps it in shared handles and small callbacks, so the race can drive it
 * without knowing its parts.
 */
#include "race/race_car.h"

#include "race/vehicle.h"

namespace tarvik {

RaceCar buildRaceCar(AppContext& app, engine::Physics& physics, engine::Group& world, int car, std::string& error) {
    VehicleContext context{app, &physics};
    std::unique_ptr<Vehicle> vehicle = newCar(context, car, world, CarMode::Race, &error);
    RaceCar out;
    if (!vehicle || !vehicle->carBody.body) return out;
    out.carBody = vehicle->carBody.view;
    out.body = vehicle->carBody.body;
    // The callbacks hold the plain pointer because the unique_ptr is moved into the result below;
    // the vehicle itself keeps its address.
    Vehicle* v = vehicle.get();
    out.run = [v](bool on) { v->run(on); };
    out.stop = [v](bool on) { v->stop(on); };
    out.process = [v] { v->process(); };
    out.gasHeld = [v] { return v->isAccelerating; };
    out.drivenWheel = vehicle->rearWheel.body;
    // Ghost poses are matched by position in this list, so a new order would misplace the parts of
    // stored runs.
    for (const VehiclePart* p : {&vehicle->locker, &vehicle->rearWheel, &vehicle->frontWheel, &vehicle->carBody})
        if (p->view) out.poseParts.push_back(p->view);
    if (vehicle->rider) {
        out.riderHead = vehicle->rider->head.body;
        for (RiderPart* p : vehicle->rider->parts())
            if (p->view) out.poseParts.push_back(p->view);
    }
    out.vehicle = std::move(vehicle);
    return out;
}

} // namespace tarvik
