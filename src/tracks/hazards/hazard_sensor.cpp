/*
 * Makes, hides and removes animated sprites paired with a static sensor body of the frame's size.
 * makeHazardSensor places the sprite before giving it a body, setShown switches both halves
 * together, and clearSensors leaves the caller's list empty.
 */
#include "tracks/hazards/hazard_sensor.h"

#include "core/app_context.h"
#include "core/functions.h"
#include "core/settings.h"
#include "shapes/shape_set.h"

namespace tarvik {

void HazardSensor::setShown(bool shown) {
    if (sprite) sprite->isVisible = shown;
    if (body) body->setEnabled(shown);
}

bool HazardSensor::shown() const { return sprite && sprite->isVisible; }

HazardSensor makeHazardSensor(AppContext& app, engine::Physics& physics, engine::Group& world, const SensorDef& def) {
    HazardSensor s;
    s.sprite =
        app.functions.prepareSprite(def.sheet, def.sequence, def.frameWidth, def.frameHeight, def.frames, def.cycleMs, def.loopCount);
    world.insert(s.sprite);
    s.sprite->name = def.sequence;
    s.sprite->x = def.x;
    // Tables count y up from the bottom while the display counts it down: with a dHeight of 720, a
    // def.y of 100 lands at 620.
    s.sprite->y = app.settings.profile.dHeight - def.y;
    s.sprite->xScale = def.mirror;
    engine::FixtureDef box = engine::boxFixture(def.frameWidth, def.frameHeight, 0, 0, 0, collision::kHazardSensor);
    box.isSensor = true;
    s.body = physics.addBody(s.sprite, engine::BodyType::Static, {box});
    return s;
}

void clearSensors(engine::Physics& physics, std::vector<HazardSensor>& sensors) {
    for (auto& s : sensors) {
        if (s.body) physics.removeBody(s.body.get());
        if (s.sprite) s.sprite->removeSelf();
    }
    sensors.clear();
}

} // namespace tarvik
