/*
 * Looks up a shape's fixtures; unknown names share one static empty list, so the returned
 * reference never dangles on a miss.
 */
#include "shapes/shape_set.h"

namespace tarvik {

const std::vector<engine::FixtureDef>& ShapeSet::get(const std::string& name) const {
    static const std::vector<engine::FixtureDef> kNone;
    auto it = data.find(name);
    return it == data.end() ? kNone : it->second;
}

} // namespace tarvik
