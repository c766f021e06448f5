/*
 * Turns rectangles and circles into polygons, already transformed by parent and object, and passes
 * them to one shared fill and stroke step.
 */
#include "engine/display/shape.h"

#include <cmath>
#include <vector>

#include "engine/render/renderer.h"

namespace engine {

namespace {
void fillAndStroke(Renderer& r, const Shape& s, const std::vector<Point>& pts, double alpha) {
    // The fill goes first so that the stroke lies over its edge.
    if (s.fill.a > 0) r.fillPolygon(pts, s.fill, alpha);
    if (s.strokeWidth > 0) r.strokePolygon(pts, s.strokeWidth, s.strokeColor, alpha);
}
} // namespace

void Rect::draw(Renderer& renderer, const Affine& parentTransform, double parentAlpha) {
    if (!isVisible || alpha <= 0) return;
    double l, t, w, h;
    localRect(l, t, w, h);
    Affine m = parentTransform * localTransform();
    std::vector<Point> pts = {m.apply({l, t}), m.apply({l + w, t}), m.apply({l + w, t + h}), m.apply({l, t + h})};
    fillAndStroke(renderer, *this, pts, parentAlpha * alpha);
}

void Circle::draw(Renderer& renderer, const Affine& parentTransform, double parentAlpha) {
    if (!isVisible || alpha <= 0) return;
    double l, t, w, h;
    localRect(l, t, w, h);
    Affine m = parentTransform * localTransform();
    // The centre follows the anchor: local (0, 0) at 0.5, one radius right and down at 0.
    double cx = l + w / 2, cy = t + h / 2;
    // Larger circles get more corners, with 16 as the floor: at scale 1, radius 100 gives 50,
    // while radius 20 would give 10 and gets 16. Only the circle's own scale counts, not its
    // ancestors'.
    int segments = std::max(16, static_cast<int>(radius_ * std::max(std::abs(xScale), std::abs(yScale)) / 2));
    std::vector<Point> pts;
    pts.reserve(segments);
    for (int i = 0; i < segments; ++i) {
        double a = 2 * M_PI * i / segments;
        pts.push_back(m.apply({cx + radius_ * std::cos(a), cy + radius_ * std::sin(a)}));
    }
    fillAndStroke(renderer, *this, pts, parentAlpha * alpha);
}

} // namespace engine
