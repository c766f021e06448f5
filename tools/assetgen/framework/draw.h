// Hand-drawn shapes: wobbly outlines, dark ink, a rim of light from the low sun
// on the left, soft shade to the right, grain on large fills, gradients.
#pragma once

#include <cairo.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "framework/canvas.h"
#include "framework/color.h"
#include "framework/rng.h"

namespace assetgen {

struct Pt {
  double x = 0, y = 0;
};
using Poly = std::vector<Pt>;

// ---- shapes ---------------------------------------------------------------
Poly rectPoly(double x, double y, double w, double h);
Poly ellipsePoly(double cx, double cy, double rx, double ry, int segments = 48);
/// A polygon from alternating x, y values.
Poly polyOf(std::initializer_list<double> xy);
Poly translated(const Poly& p, double dx, double dy);
/// Scaled about (cx, cy).
Poly scaled(const Poly& p, double sx, double sy, double cx = 0, double cy = 0);

/// Subdivides every edge into steps of about `step` pixels and pushes the points
/// sideways by smooth noise of up to `amp` pixels: the hand-drawn wobble.
Poly wobble(const Poly& p, Rng& rng, double amp, double step = 9.0, bool closed = true);
/// A wobbly straight line from a to b (an open polyline).
Poly wobbleLine(Pt a, Pt b, Rng& rng, double amp, double step = 9.0);

// ---- paths ------------------------------------------------------------------
void tracePoly(cairo_t* cr, const Poly& p, bool closed = true);
/// Fills the polygon with the current source.
void fillPoly(cairo_t* cr, const Poly& p);
void fillPoly(cairo_t* cr, const Poly& p, Color c);
/// The dark ink outline of foreground objects (2-3 px).
void inkOutline(cairo_t* cr, const Poly& p, double width = 2.5, bool closed = true, Color c = pal::ink);
/// Strokes an open polyline.
void strokeLine(cairo_t* cr, const Poly& p, double width, Color c);

/// The part of `p` not covered by `p` moved by (dx, dy), painted with `c`: a band
/// along the edges that face away from the move.
void edgeBand(cairo_t* cr, const Poly& p, double dx, double dy, Color c);
/// Light from the low sun on the left: a lighter band along the left and top edges.
void rimLight(cairo_t* cr, const Poly& p, Color c, double width = 3.0);
/// Soft shade along the right and bottom edges.
void shadeRight(cairo_t* cr, const Poly& p, Color c, double width = 8.0);

/// Everything a foreground object gets: fill, shade, rim light and ink outline.
struct ShapeStyle {
  Color fill = pal::umber;
  double rim = 3.0;       ///< rim light width; 0 for none
  double rimMix = 0.35;   ///< how far the rim goes towards paper
  double shade = 8.0;     ///< shade width; 0 for none
  double shadeAlpha = 0.35;
  double outline = 2.5;   ///< ink width; 0 for none (far layers)
};
void drawShape(cairo_t* cr, const Poly& p, const ShapeStyle& s);

// ---- fills and textures -------------------------------------------------------
/// A linear gradient source from (x0, y0) to (x1, y1) through the given stops.
void setLinear(cairo_t* cr, double x0, double y0, double x1, double y1, std::initializer_list<std::pair<double, Color>> stops);
/// A radial glow: `inner` at the centre fading to transparent at radius r.
void radialGlow(cairo_t* cr, double cx, double cy, double r, Color inner, double ry = -1);

/// Monochrome grain of +-`amount` (0..1) on every pixel, scaled by its alpha.
void grain(Canvas& c, double amount, uint64_t seed);
/// Low-frequency light and dark patches (dirt, stains, haze) of +-`amount`;
/// `cellsX` x `cellsY` noise cells across the canvas, so it tiles across its width.
void mottle(Canvas& c, int cellsX, int cellsY, double amount, uint64_t seed, int octaves = 4);
/// Darkens the corners: `amount` 0..1 at the far corners.
void vignette(Canvas& c, double amount);
/// Soft blur (three box passes, close to a gaussian of about `radius` px). With
/// `wrapX` the left and right edges blur into each other (seamless bands).
void blur(Canvas& c, int radius, bool wrapX = false);
/// Lays `c` over what is already drawn, leaving transparent pixels alone: the dusk
/// light over a layer of near objects.
void tint(Canvas& c, Color color);

// ---- small details ------------------------------------------------------------
void rivet(cairo_t* cr, double x, double y, double r);
/// Rust blotches inside the current clip, around (cx, cy) within rx x ry.
void rustSpots(cairo_t* cr, Rng& rng, double cx, double cy, double rx, double ry, int count, double size);
/// Thin light and dark scratches in the rectangle.
void scratches(cairo_t* cr, Rng& rng, double x, double y, double w, double h, int count, double alpha);

}  // namespace assetgen
