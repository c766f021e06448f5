// Objects that appear in more than one picture: wheels, the old car, the bar
// (the railway canteen), barrels, rails, a lattice mast. Each is drawn around a
// local origin at its ground contact; callers translate and scale.
#pragma once

#include <cairo.h>

#include "framework/color.h"
#include "framework/draw.h"
#include "framework/rng.h"

namespace assetgen {

/// A treaded tyre on a steel rim with holes; `r` is the tyre's outer radius.
struct WheelStyle {
  Color tyre = Color::hex(0x3a322c);
  Color rim = pal::concrete.mix(pal::rust, 0.25);
  Color hub = pal::ochre;
  int treads = 26;
  int holes = 6;
  bool trefoil = false;  ///< the hazard sign on the hub cap
};
void drawWheel(cairo_t* cr, Rng& rng, double cx, double cy, double r, const WheelStyle& s = {});

/// The old boxy car of the wasteland, facing right, about 160 px long; origin on
/// the ground under the middle of the car.
struct CarStyle {
  Color paint = pal::olivePaint;
  bool roofRack = true;
  bool headlightOn = false;
};
void drawCar(cairo_t* cr, Rng& rng, const CarStyle& s = {});

/// The bar: a one-storey railway canteen, 320 px long and about 180 px high,
/// origin at the bottom-left corner of its wall.
struct BarStyle {
  bool windowsLit = true;
  double smoke = 1.0;  ///< chimney smoke opacity
};
void drawBarBuilding(cairo_t* cr, Rng& rng, const BarStyle& s = {});

/// A rusty oil drum, about 30 x 44, origin under its middle.
void drawBarrel(cairo_t* cr, Rng& rng, Color paint = pal::rust);

/// A railway track along y = groundY from x0 to x1 (rails, sleepers, ballast).
void drawRails(cairo_t* cr, Rng& rng, double x0, double x1, double groundY, double scale = 1.0);

/// A rusted lattice mast from groundY up to topY, `width` wide, centred on x.
void drawMast(cairo_t* cr, Rng& rng, double x, double groundY, double topY, double width);

}  // namespace assetgen
