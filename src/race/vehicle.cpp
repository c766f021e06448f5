/*
 * Builds a vehicle from its table row as a chain of parts: wheels turn on pivots, and the pivots
 * hang from the body on pistons. newCar() makes the pictures first and, for a race, gives them
 * bodies and then joints, since a joint needs both of its bodies. Afterwards run() and stop() go
 * through pedal(), which switches the two motors, and process() regulates their speed frame by
 * frame. The pedal flags connect the two: pedal() writes them and process() reads them.
 */
#include "race/vehicle.h"

#include <cstdio>

#include "core/app_context.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "shapes/shape_library.h"

namespace tarvik {

namespace {

/// A picture at its natural size; a missing file keeps the size the art is made at, so
/// that a lost asset moves nothing (the picture then draws nothing).
engine::ImagePtr picture(engine::Display& display, const std::string& path, int w, int h, double scale) {
    auto img = display.newImage(nullptr, path);
    // A size of 0 marks a file that did not load; the size is set before scale(), so both cases
    // are scaled alike.
    if (img->width() <= 0 || img->height() <= 0) img->setSize(w, h);
    img->scale(scale);
    return img;
}

engine::FixtureDef circle(double radius, double density, double friction, double bounce, engine::Filter filter) {
    engine::FixtureDef f;
    f.radius = radius;
    f.density = density;
    f.friction = friction;
    f.bounce = bounce;
    f.filter = filter;
    return f;
}

} // namespace

std::unique_ptr<Vehicle> newCar(VehicleContext& context, int number, engine::Group& group, CarMode mode, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<Vehicle> {
        if (error) *error = why;
        return nullptr;
    };
    // Every check that can fail comes before the first picture, so a refused vehicle leaves
    // nothing in the group.
    const CarDef* model = findCar(number);
    if (!model) return fail("there is no vehicle " + std::to_string(number) + " (vehicles are 1 to 6)");
    if (mode == CarMode::Race && !context.physics) return fail("a vehicle for a race needs the race's physics world");
    ShapeLibrary library;
    if (mode == CarMode::Race) {
        std::string why;
        if (!loadCarData(context.app.engine.system.dataDir, number, library, why)) return fail(why);
    }

    AppContext& app = context.app;
    auto& display = app.engine.display();
    const std::string dir = app.settings.getImgPathPlay() + "cars/" + std::to_string(number) + "/";
    const double k = model->displayScale;
    auto car = std::make_unique<Vehicle>(*model, mode);

    // Placement: the body's top-left corner at (100, 100 x offsetCar) by its natural size.
    auto body = picture(display, dir + "body.png", model->bodyWidth, model->bodyHeight, k);
    body->name = "carbody";
    body->x = body->width() / 2 + 100;
    body->y = body->height() / 2 + 100 * app.settings.profile.offsetCar;
    car->carBody.view = body;
    // width() and height() stay natural after scale(), so a shown size needs the factor k: a body
    // 120 high at k = 0.5 gives H = 60, and a pivot with an offset of (0, 0) lies 30 below the
    // body's centre.
    const double H = body->height() * k;  // shown height: the pivots hang from the bottom edge

    if (model->hasLocker) {
        auto locker = picture(display, dir + "locker.png", model->lockerWidth, model->lockerHeight, k);
        locker->name = "carlockers";
        locker->x = locker->width() / 2 + 100;
        locker->y = body->height() / 2 + 100 * app.settings.profile.offsetCar;
        car->locker.view = locker;
    }
    auto pivot = [&](const PivotOffset& o, const char* name) {
        auto c = display.newCircle(nullptr, body->x + o.x, body->y + H / 2 + o.y, kPivotDrawnRadius);
        c->alpha = 0;
        c->name = name;
        return c;
    };
    auto rearPivot = pivot(model->rearPivot, "pivotrear");
    auto frontPivot = pivot(model->frontPivot, "pivotfront");
    car->rearPivot.view = rearPivot;
    car->frontPivot.view = frontPivot;
    auto wheel = [&](const engine::ObjectPtr& on, const char* name) {
        auto w = picture(display, dir + "wheel.png", model->wheelWidth, model->wheelWidth, k);
        w->name = name;
        w->x = on->x;
        w->y = on->y;
        return w;
    };
    auto rearWheel = wheel(rearPivot, "wheelrear");
    auto frontWheel = wheel(frontPivot, "wheelfront");
    car->rearWheel.view = rearWheel;
    car->frontWheel.view = frontWheel;
    // One pixel less than half the shown width: a picture 80 wide at k = 0.5 gives 80 * 0.5 / 2 -
    // 1 = 19.
    car->wheelRadius = frontWheel->width() * k / 2 - 1;

    // Back to front: back layer, pivots, wheels, body (the rider comes after).
    if (car->locker.view) group.insert(car->locker.view);
    group.insert(frontPivot);
    group.insert(rearPivot);
    group.insert(frontWheel);
    group.insert(rearWheel);
    group.insert(body);
    // The preview ends here with bodies and joints null, which is why run(), stop() and process()
    // ask hasControls() before they touch a joint.
    if (mode == CarMode::Menu) return car;

    engine::Physics& physics = *context.physics;
    const ShapeSet shapes = library.physicsData();
    if (model->hasRider) car->rider = newMan(app, physics, group, body->x - 20, body->y - 55);
    car->carBody.body = physics.addBody(body, engine::BodyType::Dynamic, shapes.get("body"));
    if (car->rider) {
        // The hand and the foot are pinned to the motorbike; the figure's own joints keep
        // their first anchors and draw the moved parts back into the figure.
        auto pin = [&](RiderPart& part, engine::Point at) {
            part.body->setPosition(at);
            engine::PivotJointDef def;
            def.anchor = at;
            return physics.newPivotJoint(*part.body, *car->carBody.body, def);
        };
        car->riderHand = pin(car->rider->hand3, {body->x + 15, body->y - 15});
        auto leg2 = car->rider->leg2.body->position();
        car->rider->leg2.body->setPosition({leg2.x + 15, leg2.y - 15});
        car->riderFoot = pin(car->rider->leg3, {body->x, body->y + 15});
    }
    if (car->locker.view) {
        auto& l = *car->locker.view;
        car->locker.body = physics.addBody(car->locker.view, engine::BodyType::Dynamic, {[&] {
            auto f =
                engine::boxFixture(l.width() * k, l.height() * k, model->lockerDensity, 0, 0, {model->lockerCategory, model->lockerMask});
            // A sensor reports contacts but is not pushed by them, so the back layer adds mass
            // without colliding.
            f.isSensor = true;
            return f;
        }()});
    }
    for (VehiclePart* p : {&car->rearPivot, &car->frontPivot})
        p->body = physics.addBody(p->view, engine::BodyType::Dynamic, {circle(kPivotRadius, model->wheelDensity, 0, 0, collision::kPivot)});
    for (VehiclePart* p : {&car->rearWheel, &car->frontWheel})
        p->body = physics.addBody(p->view, engine::BodyType::Dynamic,
                                  {circle(car->wheelRadius, model->wheelDensity, kWheelFriction, kWheelBounce, collision::kWheel)});

    if (car->locker.body) {
        engine::WeldJointDef weld;
        weld.anchor = {body->x, body->y};
        car->lockerWeld = physics.newWeldJoint(*car->carBody.body, *car->locker.body, weld);
    }
    auto piston = [&](VehiclePart& pivotPart) {
        engine::PistonJointDef def;
        def.anchor = {body->x, body->y};
        def.axis = {0, -10};  // straight up
        def.enableLimit = true;  // (0, 0) until the first process()
        auto& b = *car->carBody.body;
        auto& p = *pivotPart.body;
        // Box2D measures a joint's second body against its first, so the order of the two sets the
        // sign of the travel that the limits in process() apply to.
        return model->pistonBodyFirst ? physics.newPistonJoint(b, p, def) : physics.newPistonJoint(p, b, def);
    };
    car->frontPiston = piston(car->frontPivot);
    car->rearPiston = piston(car->rearPivot);
    auto motor = [&](VehiclePart& wheelPart, VehiclePart& pivotPart) {
        engine::PivotJointDef def;
        def.anchor = {wheelPart.view->x, wheelPart.view->y};
        auto& w = *wheelPart.body;
        auto& p = *pivotPart.body;
        // The same holds for the turn: with the pivot first forward() is 1, with the wheel first
        // it is -1.
        return model->revolutePivotFirst ? physics.newPivotJoint(p, w, def) : physics.newPivotJoint(w, p, def);
    };
    car->rearMotor = motor(car->rearWheel, car->rearPivot);
    car->frontMotor = motor(car->frontWheel, car->frontPivot);
    car->isAccelerating = false;
    car->isBraking = false;
    car->maxSpeed = model->maxSpeed;
    car->inc = kMotorStep;
    return car;
}

// Starts the motors from measured speeds and not from 0, so a press does not jerk the wheels to a
// halt. With StartSpeed::Own the front wheel keeps its own speed until process() next sets one,
// which it gives to both.
void Vehicle::motorsOn(double torque, StartSpeed start) {
    const double rear = rearMotor->jointSpeed();
    const double front = start == StartSpeed::Own ? frontMotor->jointSpeed() : rear;
    for (auto* j : {rearMotor.get(), frontMotor.get()}) {
        j->enableMotor(true);
        j->setMaxMotorTorque(torque);
    }
    rearMotor->setMotorSpeed(rear);
    frontMotor->setMotorSpeed(front);
}

// Without motors the wheels roll freely. The zeroed command does not slow the next start, since
// motorsOn() sets the measured speed again.
void Vehicle::motorsOff() {
    for (auto* j : {rearMotor.get(), frontMotor.get()}) {
        j->enableMotor(false);
        j->setMotorSpeed(0);
    }
}

// mine and other are references, so the rules below write straight into the flags that process()
// reads. Under Exclusive the release of an ignored pedal is ignored too, so it cannot switch off
// the motors of the pedal that is held.
void Vehicle::pedal(bool gas, bool on) {
    bool& mine = gas ? isAccelerating : isBraking;
    bool& other = gas ? isBraking : isAccelerating;
    switch (model.pedals) {
    case PedalRule::Exclusive:
        if (other) return;  // the pedal held first wins
        break;
    case PedalRule::Takeover: other = false; break;
    case PedalRule::Both: break;
    }
    if (on) motorsOn(gas ? model.gasTorque : model.brakeTorque, gas ? model.gasStart : model.brakeStart);
    else motorsOff();
    mine = on;
}

void Vehicle::run(bool on) {
    if (hasControls()) pedal(true, on);
}

void Vehicle::stop(bool on) {
    if (hasControls()) pedal(false, on);
}

void Vehicle::process() {
    if (!hasControls()) return;
    // Suspension: a hard push backwards on the body lets the pistons give by a pixel;
    // otherwise the body may rise a little on them.
    const double front = frontPiston->reactionForce().x, rear = rearPiston->reactionForce().x;
    if (front > kSuspensionThreshold) frontPiston->setLimits(0, kFrontTravel);
    else frontPiston->setLimits(kCompressedTravel, 0);
    if (rear > kSuspensionThreshold) rearPiston->setLimits(0, kRearTravel);
    else rearPiston->setLimits(kCompressedTravel, 0);

    if (!isAccelerating && !isBraking) return;
    // Multiplying by s makes speed in the pedal's direction positive, so one test serves both
    // pedals and both joint orders. With forward() = 1 the brake gives s = -1, and a wheel speed
    // of -900 counts as 900. If both flags are set, the gas decides.
    const double s = isAccelerating ? forward() : -forward();
    const double commanded = rearMotor->motorSpeed();
    double next = commanded;
    switch (model.regulation) {
    // Measured swings around maxSpeed, since it steps down as soon as the wheel reaches it. With s
    // = 1, maxSpeed 1000, inc 10 and a command of 1200, a measured 990 gives 1210 and a measured
    // 1000 gives 1190; a wheel that lags under load can thus be commanded beyond maxSpeed.
    case Regulation::Measured: next = rearMotor->jointSpeed() * s < maxSpeed ? commanded + inc * s : commanded - inc * s; break;
    case Regulation::Commanded:
        // Commanded stops raising at the limit and may pass it by less than one step: with s = 1,
        // maxSpeed 1000 and inc 10, 995 becomes 1005 and then stays.
        if (commanded * s >= maxSpeed) return;
        next = commanded + inc * s;
        break;
    }
    rearMotor->setMotorSpeed(next);
    frontMotor->setMotorSpeed(next);
}

} // namespace tarvik
