#pragma once
// Plain geometry of the display tree: points, axis-aligned bounds, 2D affine transforms
// and colours. All in content pixels, y pointing down, angles in degrees clockwise.
#include <algorithm>
#include <cmath>

namespace engine {

struct Point {
    double x = 0, y = 0;
};

/// Axis-aligned box in content coordinates, edges included.
struct Bounds {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    bool contains(double x, double y) const { return x >= xMin && x <= xMax && y >= yMin && y <= yMax; }
    double width() const { return xMax - xMin; }
    double height() const { return yMax - yMin; }
    void include(Point p) {
        xMin = std::min(xMin, p.x);
        yMin = std::min(yMin, p.y);
        xMax = std::max(xMax, p.x);
        yMax = std::max(yMax, p.y);
    }
};

/// x' = a*x + c*y + tx ; y' = b*x + d*y + ty
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// this ∘ other: apply `other` first, then this.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine inverse() const {
        double det = a * d - b * c;
        if (det == 0) return {};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    /// Translate, then rotate (degrees clockwise on screen), then scale: the usual
    /// transform of a display object relative to its parent.
    static Affine objectTransform(double x, double y, double rotationDeg, double sx, double sy) {
        double r = rotationDeg * M_PI / 180.0;
        double cs = std::cos(r), sn = std::sin(r);
        return {cs * sx, sn * sx, -sn * sy, cs * sy, x, y};
    }
};

struct Color {
    double r = 1, g = 1, b = 1, a = 1;  ///< 0..1
    static constexpr Color rgb255(int r, int g, int b, int a = 255) { return {r / 255.0, g / 255.0, b / 255.0, a / 255.0}; }
};

} // namespace engine
