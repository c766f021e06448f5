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
    Vehicle* v = vehicle.get();
    out.run = [v](bool on) { v->run(on); };
    out.stop = [v](bool on) { v->stop(on); };
    out.process = [v] { v->process(); };
    out.vehicle = std::move(vehicle);
    return out;
}

} // namespace tarvik
