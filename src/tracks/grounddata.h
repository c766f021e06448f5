#pragma once
// The shape library of a track's ground, `grounddata<N>`: the shapes "1" to "4", one
// per segment, made from the track's surface profile (the same line that the segment
// images are drawn from), and the table's named shapes (race 4's "board", from the same
// polygon its picture is drawn from). Every polygon has the world filter (category 1,
// mask 65535).
#include "shapes/shape_set.h"
#include "tracks/surface_profile.h"

namespace tarvik {

/// A fresh shape set; every coordinate multiplied by `scale`.
ShapeSet groundPhysicsData(const surface::Profile& profile, double scale = 1);

} // namespace tarvik
