#pragma once
// The surface of a track's ground: one smooth line over the whole 6400 of the world,
// given by control points (x, height above the bottom of the world). The asset
// generator draws the four segment images from it and the game builds the segments'
// collision polygons from it, with the same code, so what the player sees is what the
// wheels roll on. Header-only and free of the engine, so that both can include it.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tarvik::surface {

inline constexpr double kSegmentWidth = 1600;
inline constexpr double kSegmentHeight = 480;
inline constexpr int kSegments = 4;
/// The segments' outer polygons stop this short of the segment's ends, so that the
/// polygons of two neighbouring segments (both welded in place) never touch.
inline constexpr double kSeamInset = 0.5;

struct Pt {
    double x = 0, y = 0;
};

struct Material {
    double density = 0.9, friction = 0.7, bounce = 0;
};

/// A shape of the ground's library besides the segments (race 4's "board"): one convex
/// polygon in pixels about the centre of its picture, clockwise on screen.
struct NamedShape {
    std::vector<Pt> polygon;
    Material material;
};

struct Profile {
    std::vector<Pt> points;  ///< (world x, height above the world's bottom), x increasing
    double step = 16;        ///< sampling step of the surface line, divides 1600
    Material material;
    std::map<std::string, NamedShape> shapes;  ///< "shapes": {"board": {...}}

    /// Height of the surface above the bottom at world x: a cubic through the control
    /// points (Catmull-Rom tangents), flat beyond the ends.
    double heightAt(double x) const {
        if (points.empty()) return 0;
        if (x <= points.front().x) return points.front().y;
        if (x >= points.back().x) return points.back().y;
        // The first control point at or past x (x increases along the points); the
        // autopilot asks this many times a frame, so a binary search.
        const size_t i = static_cast<size_t>(
            std::lower_bound(points.begin() + 1, points.end(), x, [](const Pt& q, double at) { return q.x < at; }) - points.begin());
        const Pt& a = points[i - 1];
        const Pt& b = points[i];
        auto tangent = [&](size_t k) {
            if (k == 0 || k + 1 >= points.size()) return 0.0;  // the ends are level
            return (points[k + 1].y - points[k - 1].y) / (points[k + 1].x - points[k - 1].x);
        };
        double h = b.x - a.x;
        double t = (x - a.x) / h;
        double t2 = t * t, t3 = t2 * t;
        double h00 = 2 * t3 - 3 * t2 + 1, h10 = t3 - 2 * t2 + t, h01 = -2 * t3 + 3 * t2, h11 = t3 - t2;
        double y = h00 * a.y + h10 * h * tangent(i - 1) + h01 * b.y + h11 * h * tangent(i);
        return std::clamp(y, 1.0, kSegmentHeight - 4);
    }

    /// The surface line of segment `segment` (1..4) in the segment image's pixels
    /// (x 0..1600 from its left edge, y 0..480 from its top), one point per step.
    std::vector<Pt> segmentLine(int segment) const {
        std::vector<Pt> out;
        const double x0 = kSegmentWidth * (segment - 1);
        const int n = static_cast<int>(std::lround(kSegmentWidth / step));
        for (int k = 0; k <= n; ++k) {
            double lx = kSegmentWidth * k / n;
            out.push_back({lx, kSegmentHeight - heightAt(x0 + lx)});
        }
        return out;
    }

    /// The collision polygons of segment `segment`: convex pieces of the ground below
    /// the surface line, down to the image's bottom edge, in pixels relative to the
    /// image's centre, clockwise on screen, at most 8 vertices each.
    std::vector<std::vector<Pt>> segmentPolygons(int segment) const {
        std::vector<Pt> line = segmentLine(segment);
        line.front().x += kSeamInset;
        line.back().x -= kSeamInset;
        const double cx = kSegmentWidth / 2, cy = kSegmentHeight / 2;
        std::vector<std::vector<Pt>> polys;
        size_t start = 0;
        while (start + 1 < line.size()) {
            // Grow a run of surface points while the run stays convex from above (its
            // slope on screen never decreases) and the polygon keeps to 8 vertices.
            size_t end = start + 1;
            while (end + 1 < line.size() && end - start + 1 < 6) {
                double s1 = (line[end].y - line[end - 1].y) / (line[end].x - line[end - 1].x);
                double s2 = (line[end + 1].y - line[end].y) / (line[end + 1].x - line[end].x);
                if (s2 < s1 - 1e-9) break;
                ++end;
            }
            std::vector<Pt> poly;
            for (size_t k = start; k <= end; ++k) poly.push_back({line[k].x - cx, line[k].y - cy});
            poly.push_back({line[end].x - cx, kSegmentHeight - cy});
            poly.push_back({line[start].x - cx, kSegmentHeight - cy});
            polys.push_back(std::move(poly));
            start = end;
        }
        return polys;
    }
};

/// Reads the "ground" object of a track table: {"surface": [[x, height], ...],
/// "step": 16, "material": {"density", "friction", "bounce"}, and optionally
/// "shapes": {"name": {"polygon": [[x, y], ...], "material": {...}}}}. Says what is wrong
/// in `error` and returns what it could read.
inline Profile parseProfile(const nlohmann::json& ground, std::string& error) {
    Profile p;
    if (!ground.is_object()) {
        error = "\"ground\" must be an object";
        return p;
    }
    if (auto it = ground.find("shapes"); it != ground.end()) {
        if (!it->is_object()) error = "\"shapes\" must be an object of named shapes";
        else
            for (const auto& [name, shape] : it->items()) {
                NamedShape n;
                const auto poly = shape.is_object() ? shape.find("polygon") : shape.end();
                if (poly == shape.end() || !poly->is_array() || poly->size() < 3 || poly->size() > 8) {
                    error = "shape \"" + name + "\" needs a \"polygon\" of 3 to 8 points [x, y]";
                    continue;
                }
                for (const auto& pt : *poly) {
                    if (!pt.is_array() || pt.size() != 2 || !pt[0].is_number() || !pt[1].is_number()) {
                        error = "every point of shape \"" + name + "\" must be [x, y]";
                        n.polygon.clear();
                        break;
                    }
                    n.polygon.push_back({pt[0].get<double>(), pt[1].get<double>()});
                }
                if (n.polygon.empty()) continue;
                if (auto m = shape.find("material"); m != shape.end() && m->is_object()) {
                    n.material.density = m->value("density", n.material.density);
                    n.material.friction = m->value("friction", n.material.friction);
                    n.material.bounce = m->value("bounce", n.material.bounce);
                }
                p.shapes[name] = std::move(n);
            }
    }
    if (auto it = ground.find("step"); it != ground.end()) {
        if (!it->is_number() || it->get<double>() <= 0) error = "\"step\" must be a positive number";
        else p.step = it->get<double>();
    }
    if (auto it = ground.find("material"); it != ground.end() && it->is_object()) {
        p.material.density = it->value("density", p.material.density);
        p.material.friction = it->value("friction", p.material.friction);
        p.material.bounce = it->value("bounce", p.material.bounce);
    }
    auto surface = ground.find("surface");
    if (surface == ground.end() || !surface->is_array() || surface->size() < 2) {
        error = "\"surface\" must list at least two points [x, height]";
        return p;
    }
    for (const auto& pt : *surface) {
        if (!pt.is_array() || pt.size() != 2 || !pt[0].is_number() || !pt[1].is_number()) {
            error = "every surface point must be [x, height]";
            p.points.clear();
            return p;
        }
        Pt q{pt[0].get<double>(), pt[1].get<double>()};
        if (!p.points.empty() && q.x <= p.points.back().x) {
            error = "surface points must have increasing x";
            p.points.clear();
            return p;
        }
        p.points.push_back(q);
    }
    return p;
}

} // namespace tarvik::surface
