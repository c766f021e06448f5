/*
 * Builds landscape pieces from noise and random draws: terrain lines, city silhouettes, trees,
 * poles, clouds and ground cover. Terrain is expressed as a function from x to y, and the stones
 * and grass take such a function so that they can sit on the same ground that was drawn. Pole
 * painting returns two points on its cross arm that can serve as the ends of a wire. Results
 * depend on the order of draws from the caller's `Rng`, so a new draw in the middle changes what
 * follows it.
 */
#include "framework/scenery.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "framework/noise.h"

namespace assetgen {

// With a period, the feature size is bent so that whole cells fit: period 1000 and feature 300
// give 3 cells of 333.3, and the line meets itself. Without one, the feature size is exact, and
// the same numbers give 4 + 4 = 8 cells, more than the 3.3 that x0 to x1 covers, so no repeat
// shows.
std::function<double(double)> ridgeHeight(const Ridge& r, uint64_t seed) {
  int cells;
  double unit;
  if (r.period > 0) {
    // A feature more than twice as long as the period would round to zero cells, hence the floor
    // of one.
    cells = std::max(1, static_cast<int>(std::lround(r.period / r.feature)));
    unit = r.period / cells;
  } else {
    cells = static_cast<int>(std::ceil((r.x1 - r.x0) / r.feature)) + 4;
    unit = r.feature;
  }
  // A `std::function` may be copied freely; the shared pointer lets the copies use one noise
  // table, and the copied `Ridge` lets them outlive the argument.
  auto noise = std::make_shared<Noise1>(seed, cells);
  Ridge copy = r;
  // The noise is subtracted because y points down: positive noise raises the ridge.
  return [noise, copy, unit](double x) { return copy.baseY - copy.amp * noise->fbm((x - copy.x0) / unit, copy.octaves); };
}

// The same ridge and seed give the same line as `ridgeHeight`, so objects placed with that
// function sit on this polygon. `step` must be positive.
Poly ridge(const Ridge& r, uint64_t seed) {
  auto h = ridgeHeight(r, seed);
  Poly p;
  for (double x = r.x0; x < r.x1; x += r.step) p.push_back({x, h(x)});
  // The loop stops short of `x1`, so the right end is added exactly before the two bottom corners
  // close the shape.
  p.push_back({r.x1, h(r.x1)});
  p.push_back({r.x1, r.bottom});
  p.push_back({r.x0, r.bottom});
  return p;
}

namespace {

void windows(cairo_t* cr, Rng& rng, const Skyline& s, double x, double top, double w, double h, double cell) {
  if (s.windowChance <= 0) return;
  double ww = cell * 0.45, wh = cell * 0.55;
  for (double wy = top + cell * 0.6; wy + wh < h + top - cell * 0.3; wy += cell) {
    for (double wx = x + cell * 0.5; wx + ww < x + w - cell * 0.3; wx += cell * 0.9) {
      // A skipped window uses one random number, a dark one two and a lit one three. Changing
      // either chance therefore also changes the buildings that follow.
      if (!rng.chance(s.windowChance)) continue;
      bool lit = rng.chance(s.litChance);
      setColor(cr, lit ? pal::windowWarm.alpha(rng.range(0.6, 0.95)) : s.window);
      // Whole coordinates keep the edges crisp, and the floor of 1 keeps distant windows visible:
      // at scale 0.1 the width is 0.495, which would round to 0.
      cairo_rectangle(cr, std::round(wx), std::round(wy), std::max(1.0, std::round(ww)), std::max(1.0, std::round(wh)));
      cairo_fill(cr);
    }
  }
}

}  // namespace

void skyline(cairo_t* cr, Rng& rng, const Skyline& s) {
  double k = s.scale;
  double x = s.x0 - rng.range(0, 40 * k);
  double end = s.period > 0 ? s.x0 + s.period : s.x1;
  while (x < end) {
    // Half of the picks are flats, a tenth each chimney, cooling tower and shed, and a fifth gaps.
    int kind = rng.between(0, 9);
    double h = rng.range(s.minH, s.maxH);
    double w;
    Poly shape;
    double base = s.groundY + 2;
    if (kind <= 4) {  // block of flats, maybe broken at the top
      w = rng.range(50, 110) * k;
      double top = base - h;
      shape = {{x, base}, {x, top}};
      if (rng.chance(s.ruin)) {
        // The inner points run from 1 to teeth - 1, so 3 to 6 teeth give 2 to 5 notches, each up
        // to 30 percent of the height deep.
        int teeth = rng.between(3, 6);
        for (int t = 1; t < teeth; ++t) {
          shape.push_back({x + w * t / teeth, top + rng.range(0, h * 0.3)});
        }
      }
      shape.push_back({x + w, top + (rng.chance(0.3) ? rng.range(0, h * 0.15) : 0)});
      shape.push_back({x + w, base});
      if (s.wobble > 0) shape = wobble(shape, rng, s.wobble, 10);
      fillPoly(cr, shape, s.color);
      if (rng.chance(0.4)) {  // roof antenna or water tank
        setColor(cr, s.color);
        cairo_rectangle(cr, x + w * 0.7, top - 10 * k, 2 * k, 10 * k);
        cairo_fill(cr);
      }
      windows(cr, rng, s, x, top, w, h, 11 * k);
    } else if (kind == 5) {  // chimney
      w = rng.range(10, 16) * k;
      double ch = h * rng.range(1.3, 1.9);
      shape = polyOf({x, base, x + w * 0.2, base - ch, x + w * 0.8, base - ch, x + w, base});
      if (s.wobble > 0) shape = wobble(shape, rng, s.wobble * 0.6, 12);
      fillPoly(cr, shape, s.color);
      // The chimney is already painted; widening `w` here only leaves space before the next
      // building.
      w += rng.range(10, 30) * k;
    } else if (kind == 6) {  // cooling tower: a waisted hyperboloid
      w = rng.range(60, 90) * k;
      double th = std::min(h * 1.1, w * 1.2);
      Poly left, right;
      for (int i = 0; i <= 12; ++i) {
        double t = i / 12.0;
        // The tower narrows to 72 percent of its width at about 59 percent of its height, then
        // flares to about 87 percent at the top.
        double waist = 1.0 - 0.28 * std::sin(t * M_PI * 0.85);
        double half = w / 2 * waist;
        left.push_back({x + w / 2 - half, base - th * t});
        right.push_back({x + w / 2 + half, base - th * t});
      }
      shape = left;
      // The right side is added in reverse, so the outline goes up one side and down the other
      // without crossing itself.
      shape.insert(shape.end(), right.rbegin(), right.rend());
      if (s.wobble > 0) shape = wobble(shape, rng, s.wobble, 10);
      fillPoly(cr, shape, s.color);
    } else if (kind == 7) {  // shed with a saw-tooth roof
      w = rng.range(80, 140) * k;
      double sh = h * 0.45;
      shape = {{x, base}, {x, base - sh}};
      int teeth = rng.between(3, 5);
      for (int t = 0; t < teeth; ++t) {
        double tx = x + w * t / teeth;
        // Each tooth climbs over three quarters of its width and drops in the last quarter.
        shape.push_back({tx + w / teeth * 0.75, base - sh - 14 * k});
        shape.push_back({tx + w / teeth, base - sh});
      }
      shape.push_back({x + w, base});
      if (s.wobble > 0) shape = wobble(shape, rng, s.wobble, 10);
      fillPoly(cr, shape, s.color);
    } else {  // a gap with a low wall or a pole
      w = rng.range(20, 50) * k;
      setColor(cr, s.color);
      cairo_rectangle(cr, x, base - 8 * k, w, 8 * k);
      cairo_fill(cr);
    }
    // Seamless bands: a shape that crosses the period's edge is drawn on the other side too.
    if (s.period > 0 && !shape.empty() && (x + w > s.x0 + s.period || x < s.x0)) {
      // With x0 = 0 and period 1000, a building from 960 to 1040 gets a copy from -40 to 40. Gaps
      // leave `shape` empty and are not repeated.
      double shift = x < s.x0 ? s.period : -s.period;
      fillPoly(cr, translated(shape, shift, 0), s.color);
    }
    // The narrowest advance is 20 k - 6 k = 14 k, so the loop ends as long as the scale is
    // positive.
    x += w + rng.range(-6, 14) * k;
  }
}

namespace {

// Paints nothing itself: it appends limbs to `parts`, so that the caller can ink the whole tree
// before filling it. Angles are in radians, with -pi/2 pointing up.
void branch(cairo_t* cr, Rng& rng, Pt a, double angle, double len, double width, int depth, Color c, double outline, std::vector<Poly>& parts) {
  Pt b{a.x + std::cos(angle) * len, a.y + std::sin(angle) * len};
  // The tip has 62 percent of the base width, and the children start with that width, so the
  // joints match.
  double w2 = width * 0.62;
  double nx = -std::sin(angle), ny = std::cos(angle);
  // A slightly bent limb: a mid point pushed sideways.
  double bend = rng.range(-0.12, 0.12) * len;
  Pt m{(a.x + b.x) / 2 + nx * bend, (a.y + b.y) / 2 + ny * bend};
  double wm = (width + w2) / 2;
  Poly limb = {{a.x + nx * width / 2, a.y + ny * width / 2}, {m.x + nx * wm / 2, m.y + ny * wm / 2}, {b.x + nx * w2 / 2, b.y + ny * w2 / 2},
               {b.x - nx * w2 / 2, b.y - ny * w2 / 2},       {m.x - nx * wm / 2, m.y - ny * wm / 2}, {a.x - nx * width / 2, a.y - ny * width / 2}};
  parts.push_back(limb);
  // The check follows the push, so the last limb is kept. Starting at depth 4 gives at most five
  // levels, or 1 + 3 + 9 + 27 + 81 = 121 limbs.
  if (depth <= 0 || len < 4) return;
  int kids = rng.between(2, 3);
  for (int i = 0; i < kids; ++i) {
    double spread = rng.range(0.25, 0.75) * (i % 2 == 0 ? -1 : 1);
    double na = angle + spread;
    // Branches reach up and out; keep them from drooping below the horizontal.
    na = std::clamp(na, -M_PI + 0.15, -0.15);
    branch(cr, rng, b, na, len * rng.range(0.55, 0.78), w2, depth - 1, c, outline, parts);
  }
}

}  // namespace

void deadTree(cairo_t* cr, Rng& rng, double x, double groundY, double height, Color c, double outline) {
  std::vector<Poly> parts;
  double trunk = height * 0.42;
  double width = std::max(2.0, height * 0.07);
  branch(cr, rng, {x, groundY + 2}, -M_PI / 2 + rng.range(-0.12, 0.12), trunk, width, 4, c, outline, parts);
  // All outlines come before all fills, so the fills hide the ink at the joints and the tree reads
  // as one silhouette. The width is doubled because the fill covers the inner half.
  if (outline > 0) {
    for (const Poly& p : parts) inkOutline(cr, p, outline * 2);
  }
  for (const Poly& p : parts) fillPoly(cr, p, c);
}

void wire(cairo_t* cr, Pt a, Pt b, double sag, double width, Color c) {
  Poly p;
  for (int i = 0; i <= 24; ++i) {
    double t = i / 24.0;
    // The factor 4 t (1 - t) is 1 in the middle, so `sag` is the exact drop there: a sag of 20
    // gives 15 at a quarter of the span.
    p.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t + sag * 4 * t * (1 - t)});
  }
  strokeLine(cr, p, width, c);
}

std::pair<Pt, Pt> powerPole(cairo_t* cr, Rng& rng, double x, double groundY, double height, Color c, double outline) {
  double lean = rng.range(-0.06, 0.06);
  double w = std::max(2.0, height * 0.035);
  Pt top{x + lean * height, groundY - height};
  Poly pole = {{x - w, groundY + 2}, {top.x - w * 0.7, top.y}, {top.x + w * 0.7, top.y}, {x + w, groundY + 2}};
  double arm = height * 0.22, ay = top.y + height * 0.08;
  Poly cross = {{top.x - arm, ay - w * 0.5}, {top.x + arm, ay - w * 0.5 + lean * arm * 2}, {top.x + arm, ay + w * 0.6 + lean * arm * 2}, {top.x - arm, ay + w * 0.6}};
  if (outline > 0) {
    inkOutline(cr, pole, outline * 2);
    inkOutline(cr, cross, outline * 2);
  }
  fillPoly(cr, pole, c);
  fillPoly(cr, cross, c);
  // The points lie 1.7 arm lengths apart, so the right one drops by lean * arm * 1.7, matching the
  // slope of the cross arm.
  return {{top.x - arm * 0.85, ay}, {top.x + arm * 0.85, ay + lean * arm * 1.7}};
}

void cloud(cairo_t* cr, Rng& rng, double cx, double cy, double w, double h, Color body, Color lit) {
  // Many puffs, fuller in the middle, on a ragged floor.
  int puffs = std::max(8, static_cast<int>(w / (h * 0.18)));
  cairo_save(cr);
  cairo_new_path(cr);
  for (int i = 0; i < puffs; ++i) {
    double t = rng.uniform();
    // Zero at both ends and 1 in the middle: puffs near the centre are larger and may rise higher.
    double profile = std::pow(std::sin(M_PI * t), 0.7);
    double rx = h * rng.range(0.35, 0.8) * (0.4 + 0.6 * profile);
    double ry = rx * rng.range(0.45, 0.75);
    double x = cx - w / 2 + w * (0.08 + 0.84 * t);
    double y = cy - ry * 0.25 - profile * h * rng.range(0.0, 0.4);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, rx, ry);
    // Without a new sub-path, Cairo would join each puff to the previous one with a line.
    // Restoring the transform afterwards leaves the path as built.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
  }
  // Clipping and filling consume the current path, so a copy is kept for the three uses below and
  // freed at the end.
  cairo_path_t* shape = cairo_copy_path(cr);
  // A ragged floor, not a ruler line.
  Poly floor = {{cx - w, cy - h * 3}, {cx + w, cy - h * 3}};
  // Over the 41 points i * 0.4 runs from 0 to 16, exactly one period of this noise.
  Noise1 fl(rng.next(), 16);
  for (int i = 0; i <= 40; ++i) {
    double x = cx + w - 2 * w * i / 40.0;
    floor.push_back({x, cy + h * 0.12 + h * 0.22 * fl.fbm(i * 0.4, 3)});
  }
  cairo_new_path(cr);
  tracePoly(cr, floor);
  cairo_clip(cr);
  cairo_new_path(cr);
  cairo_append_path(cr, shape);
  setLinear(cr, 0, cy - h * 0.9, 0, cy + h * 0.12, {{0, body.lighter(0.06)}, {0.55, body}, {0.85, body.mix(lit, 0.45)}, {1.0, lit}});
  cairo_fill(cr);
  // A bright lit seam along the underside: the shape minus itself moved up.
  cairo_push_group(cr);
  cairo_new_path(cr);
  cairo_append_path(cr, shape);
  setColor(cr, lit.lighter(0.25).alpha(lit.a * 0.8));
  cairo_fill(cr);
  // Inside the group this operator erases only the lit shape, not the picture behind it. The copy
  // shifted up removes everything but a strip along the underside.
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  cairo_translate(cr, 0, -h * 0.1);
  cairo_append_path(cr, shape);
  setColor(cr, Color{0, 0, 0, 1});
  cairo_fill(cr);
  // Popping the group also undoes the operator and the shift, so the strip is painted normally and
  // in place.
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  cairo_path_destroy(shape);
  cairo_restore(cr);
}

void stones(cairo_t* cr, Rng& rng, const std::function<double(double)>& groundY, double x0, double x1, int count, double size, Color c, double depth) {
  for (int i = 0; i < count; ++i) {
    double x = rng.range(x0, x1);
    double d = rng.range(0, 1);  // 0 at the ground line, 1 nearer the viewer
    double y = groundY(x) + d * depth;
    // Stones nearer the viewer are larger: the factor goes from 0.6 at the ground line to 1 at
    // full depth.
    double s = size * rng.range(0.4, 1.0) * (0.6 + 0.4 * d);
    Poly st = wobble(ellipsePoly(x, y - s * 0.3, s, s * rng.range(0.45, 0.7), 12), rng, s * 0.15, s * 0.5);
    Color col = c.mix(pal::concrete, rng.range(0, 0.5)).darker(rng.range(0, 0.3));
    fillPoly(cr, translated(st, s * 0.4, s * 0.25), pal::ink.alpha(0.3));
    drawShape(cr, st, {.fill = col, .rim = std::max(1.0, s * 0.25), .rimMix = 0.35, .shade = s * 0.5, .outline = std::max(1.0, s * 0.18)});
  }
}

void grass(cairo_t* cr, Rng& rng, const std::function<double(double)>& groundY, double x0, double x1, double density, double height, Color c) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Steps average 1 / density: at 0.1, a tuft is tried every 5 to 15 px, and about two thirds of
  // them grow.
  for (double x = x0; x < x1; x += rng.range(0.5, 1.5) / density) {
    if (rng.chance(0.35)) continue;  // bare patches
    int blades = rng.between(2, 6);
    double base = groundY(x) + 1;
    for (int b = 0; b < blades; ++b) {
      double h = height * rng.range(0.4, 1.0);
      double lean = rng.range(-0.6, 0.6);
      double bx = x + rng.range(-2, 2);
      setColor(cr, c.mix(pal::ochre, rng.range(0, 0.5)).darker(rng.range(0, 0.3)));
      cairo_set_line_width(cr, rng.range(0.8, 1.6));
      cairo_move_to(cr, bx, base);
      // Half way up, the control point has only a fifth of the lean, so blades rise steeply and
      // bend towards the tip.
      cairo_curve_to(cr, bx + lean * h * 0.2, base - h * 0.5, bx + lean * h * 0.6, base - h * 0.8, bx + lean * h, base - h);
      cairo_stroke(cr);
    }
  }
  cairo_restore(cr);
}

}  // namespace assetgen
