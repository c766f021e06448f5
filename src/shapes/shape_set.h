#pragma once
// A shape library's product: per named shape, the fixtures that make up one body, in a
// fixed order. physicsData(scale) of every library returns a fresh ShapeSet, so callers
// may change what they get.
#include <map>
#include <string>
#include <vector>

#include "engine/physics/physics.h"

namespace tarvik {

/// The collision categories of the whole game (category / mask pairs).
namespace collision {
inline constexpr engine::Filter kWorld{1, 0xFFFF};        ///< ground, bodies, boards, anchors
inline constexpr engine::Filter kPivot{2, 3};             ///< wheel pivots, rider's limbs
inline constexpr engine::Filter kCrateLight{2, 1};        ///< crate pieces of groups 1, 3, 4
inline constexpr engine::Filter kWheel{4, 5};             ///< wheels, motorbike body, rider's trunk
inline constexpr engine::Filter kHazardSensor{4, 4};      ///< static hazard sensors
inline constexpr engine::Filter kNothing{0, 0};           ///< mass boxes
} // namespace collision

struct ShapeSet {
    std::map<std::string, std::vector<engine::FixtureDef>> data;
    /// The fixtures of shape `name` in order; empty when the library has no such shape.
    const std::vector<engine::FixtureDef>& get(const std::string& name) const;
};

} // namespace tarvik
