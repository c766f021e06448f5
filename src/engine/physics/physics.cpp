#include "engine/physics/physics.h"

namespace engine {

FixtureDef boxFixture(double width, double height, double density, double friction, double bounce, Filter filter, Point center) {
    FixtureDef f;
    const double l = center.x - width / 2, r = center.x + width / 2;
    const double t = center.y - height / 2, b = center.y + height / 2;
    // Clockwise on screen (y down): top-left, top-right, bottom-right, bottom-left.
    f.polygon = {{l, t}, {r, t}, {r, b}, {l, b}};
    f.density = density;
    f.friction = friction;
    f.bounce = bounce;
    f.filter = filter;
    return f;
}

} // namespace engine
