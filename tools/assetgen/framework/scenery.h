// Wasteland scenery shared by every picture: ridges of hills, city and factory
// skylines, dead trees, power lines, clouds, grass. Far layers are drawn flat
// and pale without outline; near layers get the full ShapeStyle treatment.
#pragma once

#include <cairo.h>

#include <functional>

#include "framework/color.h"
#include "framework/draw.h"
#include "framework/rng.h"

namespace assetgen {

/// A ridge from x0 to x1: y = baseY - amp * noise, closed down to `bottom`.
/// With `period` > 0 the ridge repeats every `period` pixels (seamless bands).
struct Ridge {
  double x0 = 0, x1 = 960;
  double baseY = 400, amp = 40, bottom = 640;
  double feature = 160;  ///< width of the largest bumps in pixels
  int octaves = 4;
  double period = 0;
  double step = 4;  ///< sampling step in pixels
};
Poly ridge(const Ridge& r, uint64_t seed);
/// The ridge's height function y(x) (same noise as `ridge` with the same seed).
std::function<double(double)> ridgeHeight(const Ridge& r, uint64_t seed);

/// A skyline of blocks of flats, chimneys, cooling towers and sheds.
struct Skyline {
  double x0 = 0, x1 = 960, groundY = 420;
  double minH = 30, maxH = 120;
  Color color = pal::concreteDark;
  double windowChance = 0.0;  ///< share of windows drawn (dark holes or lit)
  Color window = pal::ink;
  double litChance = 0.0;     ///< share of drawn windows that glow warm
  double ruin = 0.3;          ///< share of broken tops
  double period = 0;          ///< repeat width for seamless bands (0 = none)
  double scale = 1.0;         ///< size of buildings relative to a 960 x 640 picture
  double wobble = 0.7;        ///< hand-drawn unevenness of the outlines, in pixels
};
void skyline(cairo_t* cr, Rng& rng, const Skyline& s);

/// A leafless grey tree; `height` from root to crown.
void deadTree(cairo_t* cr, Rng& rng, double x, double groundY, double height, Color c, double outline = 0);

/// A sagging wire from a to b.
void wire(cairo_t* cr, Pt a, Pt b, double sag, double width, Color c);
/// A wooden power pole with a cross-arm; returns the two points where wires hang.
std::pair<Pt, Pt> powerPole(cairo_t* cr, Rng& rng, double x, double groundY, double height, Color c, double outline = 0);

/// A dusk cloud: dark body, underside lit by the sun below the horizon.
void cloud(cairo_t* cr, Rng& rng, double cx, double cy, double w, double h, Color body, Color lit);

/// Scattered stones along a ground line, lit from the left, outlined.
void stones(cairo_t* cr, Rng& rng, const std::function<double(double)>& groundY, double x0, double x1, int count, double size, Color c, double depth = 30);

/// Dry grass blades along a ground line y(x).
void grass(cairo_t* cr, Rng& rng, const std::function<double(double)>& groundY, double x0, double x1, double density, double height, Color c);

}  // namespace assetgen
