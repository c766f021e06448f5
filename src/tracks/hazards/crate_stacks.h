#pragma once
// The crate stacks of race 8: seven stacks ahead of the vehicle that come apart when they
// are rammed, driven over or fall. After every running frame each intact joint's force
// is read; a joint whose horizontal force leaves +-breakForce[0] or whose vertical force
// leaves +-breakForce[1] is removed for good. The crates cannot lose the race.
// Welded pieces on the hanging ground tremble a little above Box2D's sleep bounds for
// good, so each piece has rest bounds of their own (pixels and degrees per second, see
// engine::Body::setRestBounds): `rest` while a piece may be on the screen, and the looser
// `restOffScreen` once every piece is behind the left edge of the screen, where a pile
// may rock for good; a piece in the air is never that slow for half a second.
//
//   "hazard": {"kind": "crates", "library": "boxdata1", "pieces": [...], "joints": [...],
//              "stacks": [[dx, H - dy], ...], "breakForce": [300, 650], "rest": [8, 12],
//              "restOffScreen": [80, 90], "crack": "crate.mp3"}
#include <vector>

#include "engine/audio/audio.h"
#include "tracks/hazards/crate_stack.h"
#include "tracks/hazards/hazard.h"

namespace tarvik {

/// A joint's force in the unit the break bounds are given in: newtons, the force the
/// weld applied over the last step of 1/60 s (see docs/DECISIONS.md).
engine::Point crateJointForce(const engine::Joint& joint);

/// True when a force lies outside the bounds (equal to a bound still holds).
bool breaksJoint(engine::Point force, engine::Point bounds);

class CrateStacks : public Hazard {
public:
    explicit CrateStacks(HazardContext& context);

    void buildWorld(engine::Group& world) override;
    void step(double groundWidth, double cameraX, double rise) override;
    void free() override;

    const std::vector<CrateStack>& stacks() const { return stacks_; }
    size_t intactJoints() const;

private:
    CrateStackDef def_;
    engine::Point bounds_{300, 650};
    engine::Point rest_{engine::kBox2dRestSpeed, engine::kBox2dRestTurn};
    engine::Point restOffScreen_ = rest_;
    bool offScreen_ = false;
    /// Gives every piece the rest bounds for where the pieces are now.
    void setRestBounds(bool offScreen);
    std::vector<CrateStack> stacks_;
    engine::SoundPtr crack_;
};

} // namespace tarvik
