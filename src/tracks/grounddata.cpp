/*
 * Turns a surface profile into physics fixtures, first the numbered ground segments, then the
 * named shapes, each with its own material.
 */
#include "tracks/grounddata.h"

namespace tarvik {

ShapeSet groundPhysicsData(const surface::Profile& profile, double scale) {
    ShapeSet set;
    for (int i = 1; i <= surface::kSegments; ++i) {
        // The entry is created even when the segment has no polygons, so its key is present with
        // an empty list.
        auto& fixtures = set.data[std::to_string(i)];
        for (const auto& poly : profile.segmentPolygons(i)) {
            engine::FixtureDef f;
            // Only coordinates scale: at 0.5 the point (100, 40) becomes (50, 20), while density,
            // friction and bounce stay as given.
            for (const auto& p : poly) f.polygon.push_back({p.x * scale, p.y * scale});
            f.density = profile.material.density;
            f.friction = profile.material.friction;
            f.bounce = profile.material.bounce;
            f.filter = collision::kWorld;
            fixtures.push_back(std::move(f));
        }
    }
    for (const auto& [name, shape] : profile.shapes) {
        engine::FixtureDef f;
        for (const auto& p : shape.polygon) f.polygon.push_back({p.x * scale, p.y * scale});
        f.density = shape.material.density;
        f.friction = shape.material.friction;
        f.bounce = shape.material.bounce;
        f.filter = collision::kWorld;
        set.data[name].push_back(std::move(f));
    }
    return set;
}

} // namespace tarvik
