#include "scenes/garage_vehicle.h"

#include "engine/engine.h"

namespace tarvik {

// Until the vehicle modules offer their "menu" mode, the preview is the body picture
// with a wheel under each end.
GarageVehicle buildGarageVehicle(AppContext& app, engine::Group& group, int index) {
    auto& d = app.engine.display();
    const std::string dir = "media/play/cars/" + std::to_string(index) + "/";
    GarageVehicle v;
    v.module = "car" + std::to_string(index);
    auto body = d.newImage(nullptr, dir + "body.png");
    body->anchorX = 0;
    body->anchorY = 0;
    auto wheel = [&](double x) {
        auto w = d.newImage(&group, dir + "wheel.png");
        w->x = x;
        w->y = body->height();
        return w;
    };
    v.wheelfront = wheel(body->width() * 0.8);
    v.wheelrear = wheel(body->width() * 0.2);
    group.insert(body);
    return v;
}

} // namespace tarvik
