/*
 * Turns a race's crate table into welded piles and, step by step, drops the welds whose force
 * leaves the bounds. The constructor reads the piece layout and limits, buildWorld makes the
 * stacks from them, and step then works on the surviving joints. The stacks own pictures, bodies
 * and joints until free takes them out of the world.
 */
#include "tracks/hazards/crate_stacks.h"

#include <cstdio>

#include "core/app_context.h"
#include "core/functions.h"
#include "core/settings.h"
#include "engine/engine.h"
#include "shapes/shape_library.h"
#include "tracks/table_track.h"

namespace tarvik {

namespace {
constexpr double kLongestPiece = 50;  // px: the crate pieces are at most 49 wide (box1/3.1.png)
} // namespace

std::unique_ptr<Hazard> makeCrateStacks(HazardContext& c) { return std::make_unique<CrateStacks>(c); }

engine::Point crateJointForce(const engine::Joint& joint) { return joint.reactionForce(); }

// Each axis is tested by itself: with bounds 300 and 650 a force of (300, -650) holds, while (301,
// 0) breaks the joint.
bool breaksJoint(engine::Point f, engine::Point bounds) { return f.x > bounds.x || f.x < -bounds.x || f.y > bounds.y || f.y < -bounds.y; }

CrateStacks::CrateStacks(HazardContext& context) : Hazard(context) {
    const auto& p = context.params;
    std::string error;
    if (!parseCrateStack(p, context.track.imageDir() + "box1/", def_, error))
        std::fprintf(stderr, "tarvik: race %d: %s\n", context.track.race(), error.c_str());
    const auto b = p.value("breakForce", std::vector<double>{300, 650});
    // A list of any other length leaves the default bounds in place.
    if (b.size() == 2) bounds_ = {b[0], b[1]};
    const auto r = p.value("rest", std::vector<double>{});
    if (r.size() == 2) rest_ = {r[0], r[1]};
    const auto o = p.value("restOffScreen", std::vector<double>{});
    // Falls back to rest_, so it must come after rest_ has been read.
    restOffScreen_ = o.size() == 2 ? engine::Point{o[0], o[1]} : rest_;
}

void CrateStacks::buildWorld(engine::Group& world) {
    auto& app = context_.app;
    ShapeLibrary library;
    std::string error;
    if (!loadShapeLibrary(app.engine.system.dataDir, context_.params.value("library", std::string("boxdata1")), library, error)) {
        std::fprintf(stderr, "tarvik: race %d: the crates have no shapes: %s\n", context_.track.race(), error.c_str());
        // Leaves stacks_ empty, so step and free find nothing to work on.
        return;
    }
    const double H = app.settings.profile.dHeight;
    for (const auto& s : context_.params.value("stacks", nlohmann::json::array()))
        stacks_.push_back(
            newBox(app, context_.physics, world, def_, library.physicsData(1), s.at(0).get<double>(), H - s.at(1).get<double>()));
    setRestBounds(false);
    if (context_.params.contains("crack"))
        crack_ = app.engine.audio().loadSound("media/sounds/race/" + context_.params["crack"].get<std::string>());
}

void CrateStacks::setRestBounds(bool offScreen) {
    offScreen_ = offScreen;
    const engine::Point b = offScreen ? restOffScreen_ : rest_;
    for (auto& stack : stacks_)
        for (auto& body : stack.bodies) body->setRestBounds(b.x, b.y);
}

void CrateStacks::step(double, double cameraX, double) {
    // The screen's left edge in the world, as the camera leaves it; a piece is behind it
    // once its centre is further left than its largest picture is long.
    const double left = -2 * cameraX;
    // One piece still in reach clears this for all stacks. With cameraX -400 the edge is 800: a
    // piece at 749 is behind, one at 751 is not.
    bool behind = true;
    for (const auto& stack : stacks_)
        for (const auto& piece : stack.pieces)
            if (piece->x + kLongestPiece > left) behind = false;
    // Bodies are touched only when the state changes, not on every step.
    if (behind != offScreen_) setRestBounds(behind);
    bool cracked = false;
    for (auto& stack : stacks_) {
        for (auto it = stack.jn.begin(); it != stack.jn.end();) {
            if (breaksJoint(crateJointForce(**it), bounds_)) {
                // Removed from the physics before the erase drops the stack's own pointer to it.
                context_.physics.removeJoint(it->get());
                it = stack.jn.erase(it);
                cracked = true;
            } else {
                ++it;
            }
        }
    }
    // One sound per step, however many joints broke in it.
    if (cracked && crack_) context_.app.functions.playSound(crack_);
}

size_t CrateStacks::intactJoints() const {
    size_t n = 0;
    for (const auto& s : stacks_) n += s.jn.size();
    return n;
}

void CrateStacks::free() {
    for (auto& stack : stacks_) {
        // Joints go first, while the bodies they connect still exist.
        for (auto& j : stack.jn) context_.physics.removeJoint(j.get());
        for (auto& b : stack.bodies) context_.physics.removeBody(b.get());
        for (auto& p : stack.pieces) p->removeSelf();
    }
    // Makes a second call harmless and brings intactJoints to 0.
    stacks_.clear();
}

} // namespace tarvik
