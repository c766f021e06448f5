#include "race/race_car.h"

#include "core/app_context.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "shapes/shape_set.h"

namespace tarvik {

// A stand-in until the vehicle modules land: a box body on two motor-driven wheels
// with the sizes, densities and motor regulation of vehicle 1, so that the race scene
// can be driven and tested. Replaced by the vehicles' newCar.
RaceCar buildRaceCar(AppContext& app, engine::Physics& physics, engine::Group& world, int /*car*/,
                     std::string& /*error*/) {
    struct StandIn {
        engine::BodyPtr body, rear, front;
        engine::JointPtr rearMotor, frontMotor;
        bool gas = false, brake = false;
    };
    auto v = std::make_shared<StandIn>();
    auto& d = app.engine.display();
    const double w = 144, h = 46, r = 21;
    const double bx = w / 2 + 100, by = h / 2 + 100 * app.settings.offsetCar;
    auto bodyImg = d.newRect(&world, bx, by, w, h);
    bodyImg->setFillColor(0.4, 0.45, 0.3);
    bodyImg->name = "carbody";
    auto wheel = [&](double x) {
        auto c = d.newCircle(&world, x, by + h / 2, r);
        c->setFillColor(0.2, 0.2, 0.2);
        return physics.addBody(c, engine::BodyType::Dynamic,
                               {{{}, r, {}, 8.2, 5.8, 0.2, false, collision::kWheel}});
    };
    v->rear = wheel(bx - 38);
    v->front = wheel(bx + 47);
    v->body = physics.addBody(bodyImg, engine::BodyType::Dynamic, {engine::boxFixture(w, h, 2, 0, 0)});
    engine::PivotJointDef pd;
    pd.anchor = {bx - 38, by + h / 2};
    v->rearMotor = physics.newPivotJoint(*v->rear, *v->body, pd);
    pd.anchor = {bx + 47, by + h / 2};
    v->frontMotor = physics.newPivotJoint(*v->front, *v->body, pd);
    RaceCar car;
    car.carbody = bodyImg;
    car.body = v->body;
    auto set = [v](bool on, double torque) {
        for (auto& m : {v->rearMotor, v->frontMotor}) {
            m->enableMotor(on);
            m->setMaxMotorTorque(torque);
            m->setMotorSpeed(on ? m->jointSpeed() : 0);
        }
    };
    car.run = [v, set](bool on) {
        if (v->brake) return;
        set(on, 200);
        v->gas = on;
    };
    car.stop = [v, set](bool on) {
        if (v->gas) return;
        set(on, 200);
        v->brake = on;
    };
    car.process = [v] {
        if (!v->gas && !v->brake) return;
        const double s = v->gas ? -1 : 1;
        const double speed = v->rearMotor->jointSpeed();
        double cmd = v->rearMotor->motorSpeed() + (speed * s < 1000 ? 25 * s : -25 * s);
        v->rearMotor->setMotorSpeed(cmd);
        v->frontMotor->setMotorSpeed(cmd);
    };
    car.record = v;
    return car;
}

} // namespace tarvik
