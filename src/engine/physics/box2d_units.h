#pragma once
// The one place where the game's units meet Box2D's: content pixels <-> metres (40 px per
// metre), degrees <-> radians. Densities, forces and torques pass through unchanged.
#include <box2d/box2d.h>

#include <cmath>

#include "engine/physics/physics.h"

namespace engine::box2d_units {

inline constexpr double kDegPerRad = 180.0 / M_PI;

inline float metres(double pixels) { return static_cast<float>(pixels / kPixelsPerMetre); }
inline double pixels(float metres) { return static_cast<double>(metres) * kPixelsPerMetre; }
inline b2Vec2 metres(Point p) { return {metres(p.x), metres(p.y)}; }
inline Point pixels(const b2Vec2& v) { return {pixels(v.x), pixels(v.y)}; }

inline float radians(double degrees) { return static_cast<float>(degrees / kDegPerRad); }
inline double degrees(float radians) { return static_cast<double>(radians) * kDegPerRad; }

} // namespace engine::box2d_units
