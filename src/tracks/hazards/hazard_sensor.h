#pragma once
// A danger that hurts by touch: an animated sprite in the world with a static sensor
// body over its frame. The sensor meets only the wheels, the motorbike's body and the
// rider's trunk (the hazard sensor's collision class). Shown and active go together: a
// hidden danger has no body in the world and cannot hurt.
#include <string>
#include <vector>

#include "engine/display/group.h"
#include "engine/display/sprite.h"
#include "engine/physics/physics.h"

namespace tarvik {

struct AppContext;

struct HazardSensor {
    engine::SpritePtr sprite;
    engine::BodyPtr body;

    /// Shows and activates, or hides and deactivates.
    void setShown(bool shown);
    bool shown() const;
};

/// What a sensor is made of: its sheet and sequence, and where it stands.
struct SensorDef {
    std::string sheet;       ///< "media/play/race/<N>/..."
    std::string sequence;    ///< the sequence's name
    int frameWidth = 0, frameHeight = 0, frames = 1;
    double cycleMs = 1000;
    int loopCount = 0;       ///< 0: endless
    double x = 0, y = 0;     ///< centre, world units; y counts up from the world's bottom
    double mirror = 1;       ///< -1 draws the sprite mirrored
};

/// Makes a sensor in `world`, shown and active, centred at (x, H - y).
HazardSensor makeHazardSensor(AppContext& app, engine::Physics& physics, engine::Group& world, const SensorDef& def);

/// Removes the sprites of a list of sensors (their bodies go with them) and empties it.
void clearSensors(engine::Physics& physics, std::vector<HazardSensor>& sensors);

} // namespace tarvik
