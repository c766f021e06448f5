#pragma once
// The puzzles' touch zones: a square around a point, given by its half side in content
// pixels, bounds included. The half side is the same on every screen (it is not divided
// by the display profile), so a finger has the same room on a small screen as on a large one.

namespace tarvik {

/// True when (x, y) lies no further than `half` from (cx, cy) on each axis, bounds
/// included. A point computed as centre + half on a scaled layout may land a rounding
/// error outside; the slack keeps such a point inside.
inline bool withinSquare(double x, double y, double cx, double cy, double half) {
    constexpr double kSlack = 1e-9;
    const double dx = x - cx, dy = y - cy;
    return dx <= half + kSlack && -dx <= half + kSlack && dy <= half + kSlack && -dy <= half + kSlack;
}

} // namespace tarvik
