/*
 * Paints the shared props with Cairo by stacking polygons from back to front, so each later shape
 * covers the edges of the one before. The larger bodies follow one pattern: fill without an
 * outline, clip to the shape, add dirt and seams, restore the clip, then ink the outline.
 * Randomness comes from the caller's `Rng`, so adding, removing or reordering a draw changes
 * whatever is drawn from that stream afterwards. The car ends by calling the wheel painter twice,
 * and its wheels share the car's stream.
 */
#include "framework/props.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

// An arc of a circle as polygon points, from angle a0 to a1 (radians, screen y down).
void arcPoints(Poly& p, double cx, double cy, double r, double a0, double a1, int n) {
  // The loop includes both ends, so `n` segments give n + 1 points; `n` must be at least 1, since
  // it divides the angle. An `a1` below `a0` walks the arc the other way, which the car's wheel
  // arches rely on.
  for (int i = 0; i <= n; ++i) {
    double a = a0 + (a1 - a0) * i / n;
    p.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
  }
}

}  // namespace

// Paints from the outside in: tyre, groove, rim, holes, hub. The rust on the rim is the one step
// that uses `rng`, so the other style settings never shift the caller's stream.
void drawWheel(cairo_t* cr, Rng& rng, double cx, double cy, double r, const WheelStyle& s) {
  // Tyre with tread: a ring whose outer edge steps in and out.
  Poly tyre;
  // Two segments per tread, one at full radius and one at 93 percent. The default 26 treads give
  // 52 segments of about 7 degrees each.
  int n = s.treads * 2;
  for (int i = 0; i < n; ++i) {
    double a0 = 2 * M_PI * i / n, a1 = 2 * M_PI * (i + 1) / n;
    double rr = (i % 2 == 0) ? r : r * 0.93;
    // Both ends of a segment use the same radius, and the next segment starts at the same angle
    // with the other radius. That pair of points makes the steep step between lug and gap.
    tyre.push_back({cx + std::cos(a0) * rr, cy + std::sin(a0) * rr});
    tyre.push_back({cx + std::cos(a1) * rr, cy + std::sin(a1) * rr});
  }
  // The shadow goes down first, shifted right and down, so the tyre leaves only a sliver of it
  // showing.
  fillPoly(cr, translated(tyre, r * 0.06, r * 0.08), pal::ink.alpha(0.35));
  drawShape(cr, tyre, {.fill = s.tyre, .rim = std::max(1.5, r * 0.05), .rimMix = 0.22, .shade = r * 0.14, .shadeAlpha = 0.4, .outline = std::max(1.5, r * 0.04)});
  // Sidewall groove
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * M_PI);
  setColor(cr, pal::ink.alpha(0.55));
  cairo_set_line_width(cr, std::max(1.0, r * 0.03));
  cairo_stroke(cr);
  // Rim
  Poly rim = ellipsePoly(cx, cy, r * 0.64, r * 0.64, 48);
  drawShape(cr, rim, {.fill = s.rim, .rim = std::max(1.5, r * 0.045), .rimMix = 0.45, .shade = r * 0.13, .shadeAlpha = 0.5, .outline = std::max(1.2, r * 0.035)});
  // A Cairo clip can only shrink until it is restored. Without this save and restore pair,
  // whatever the caller draws next would be cut to the rim.
  cairo_save(cr);
  tracePoly(cr, rim);
  cairo_clip(cr);
  rustSpots(cr, rng, cx, cy, r * 0.55, r * 0.55, 7, r * 0.09);
  cairo_restore(cr);
  for (int i = 0; i < s.holes; ++i) {
    // Holes are spread evenly and turned by 0.3 radians. They reach from 0.32 r to 0.52 r, so they
    // stay clear of the hub at 0.24 r and the rim's edge at 0.64 r.
    double a = 2 * M_PI * i / s.holes + 0.3;
    Poly hole = ellipsePoly(cx + std::cos(a) * r * 0.42, cy + std::sin(a) * r * 0.42, r * 0.1, r * 0.1, 16);
    fillPoly(cr, hole, pal::ink.lighter(0.05));
    edgeBand(cr, hole, -r * 0.03, -r * 0.03, pal::paper.alpha(0.35));
    inkOutline(cr, hole, std::max(1.0, r * 0.022));
  }
  Poly hub = ellipsePoly(cx, cy, r * 0.24, r * 0.24, 28);
  drawShape(cr, hub, {.fill = s.hub, .rim = std::max(1.2, r * 0.03), .rimMix = 0.4, .shade = r * 0.06, .outline = std::max(1.2, r * 0.03)});
  if (s.trefoil) {
    setColor(cr, pal::ink.alpha(0.85));
    for (int i = 0; i < 3; ++i) {
      // The blades centre on -90, 30 and 150 degrees, and each is one radian wide, about 57
      // degrees. Starting the path at the hub's centre turns each arc into a full wedge.
      double a = -M_PI / 2 + 2 * M_PI * i / 3;
      cairo_new_path(cr);
      cairo_move_to(cr, cx, cy);
      cairo_arc(cr, cx, cy, r * 0.2, a - 0.5, a + 0.5);
      cairo_close_path(cr);
      cairo_fill(cr);
    }
    // This disc cuts the blades off at 0.06 r, leaving a ring of hub colour around the smaller dot
    // painted last.
    fillPoly(cr, ellipsePoly(cx, cy, r * 0.06, r * 0.06, 16), s.hub);
  }
  fillPoly(cr, ellipsePoly(cx, cy, r * 0.035, r * 0.035, 12), pal::ink);
}

void drawCar(cairo_t* cr, Rng& rng, const CarStyle& s) {
  // The wheel centres sit one radius above the ground, so the tyres touch y = 0.
  const double wr = 17, rearX = -50, frontX = 52, wy = -wr;
  // Ground shadow
  cairo_save(cr);
  // The squash turns a round glow of radius 95 into a flat pool about 17 px high on either side of
  // the ground line. It must be undone before the body is drawn.
  cairo_scale(cr, 1, 0.18);
  radialGlow(cr, 0, 0, 95, pal::ink.alpha(0.55));
  cairo_restore(cr);
  // Body outline, with wheel arches cut into the sill.
  Poly body = {{-80, -18}, {-81, -40}, {-74, -47}, {-50, -49}, {-38, -76}, {-32, -79}, {14, -80}, {20, -78}, {38, -52}, {72, -48}, {80, -42}, {81, -20}};
  // Front arch (right to left along the bottom)
  body.push_back({frontX + wr + 5, -16});
  // Going from 0 to -pi passes over the top, because y points down, so the arc cuts upwards into
  // the body. Its radius of 21 leaves 4 px of air around the 17 px wheel.
  arcPoints(body, frontX, wy, wr + 4, 0, -M_PI, 14);
  body.push_back({rearX + wr + 4, -14});
  arcPoints(body, rearX, wy, wr + 4, 0, -M_PI, 14);
  body.push_back({-80, -16});
  // The fork takes a single number from `rng`. However many numbers the wobble uses, the rust
  // below stays where it was.
  Rng wob = rng.fork();
  body = wobble(body, wob, 0.8, 8);
  // No outline yet: the dust and rust painted next would cover its inner half. The ink follows
  // once the clip is gone.
  drawShape(cr, body, {.fill = s.paint, .rim = 3, .rimMix = 0.4, .shade = 10, .shadeAlpha = 0.4, .outline = 0});
  cairo_save(cr);
  tracePoly(cr, body);
  cairo_clip(cr);
  // Dust on the lower body, rust along the sills and arches.
  setLinear(cr, 0, -40, 0, -14, {{0, pal::ochre.alpha(0)}, {1, pal::ochre.alpha(0.45)}});
  cairo_paint(cr);
  rustSpots(cr, rng, -10, -24, 70, 8, 14, 5);
  rustSpots(cr, rng, 0, -60, 60, 12, 5, 3);
  // Door seams and handles
  setColor(cr, pal::ink.alpha(0.6));
  cairo_set_line_width(cr, 1.4);
  // The three seams and the waistline share one path and one stroke. Stroked separately, the
  // half-transparent ink would come out darker where they cross.
  for (double x : {-34.0, 8.0, 36.0}) {
    cairo_move_to(cr, x, -50);
    cairo_line_to(cr, x + (x > 30 ? 2 : 0), -19);
  }
  cairo_move_to(cr, -79, -44);
  cairo_line_to(cr, 79, -44);
  cairo_stroke(cr);
  setColor(cr, pal::ink.alpha(0.8));
  cairo_rectangle(cr, -28, -42, 8, 2.5);
  cairo_rectangle(cr, 14, -42, 8, 2.5);
  cairo_fill(cr);
  cairo_restore(cr);
  inkOutline(cr, body, 2.5);
  // Windows: dirty glass, split by the door pillar.
  Poly rearWin = {{-44, -51}, {-34, -74}, {-8, -75}, {-8, -51}};
  // The 4 px left between x = -8 and x = -4 is the door pillar.
  Poly frontWin = {{-4, -51}, {-4, -75}, {13, -75}, {31, -52}};
  for (const Poly& w : {rearWin, frontWin}) {
    setLinear(cr, 0, -76, 0, -50, {{0, pal::skyMid.lighter(0.1)}, {0.6, pal::skyTop.darker(0.2)}, {1, pal::ink.lighter(0.1)}});
    fillPoly(cr, w);
    cairo_save(cr);
    tracePoly(cr, w);
    cairo_clip(cr);
    // Grime at the bottom and a glint of the low sun.
    setLinear(cr, 0, -62, 0, -50, {{0, pal::ochre.alpha(0)}, {1, pal::ochre.alpha(0.35)}});
    cairo_paint(cr);
    setColor(cr, pal::paper.alpha(0.35));
    cairo_set_line_width(cr, 3);
    // The first point of both window polygons is the bottom-left corner, and the glint is placed
    // from it. Keep that order if the shapes change: the rear glint starts at x = -44 + 4 = -40.
    cairo_move_to(cr, w[0].x + 4, -56);
    cairo_line_to(cr, w[0].x + 14, -72);
    cairo_stroke(cr);
    cairo_restore(cr);
    inkOutline(cr, w, 1.8);
  }
  // Bumpers, lights
  Poly rearBumper = rectPoly(-84, -24, 10, 6), frontBumper = rectPoly(76, -25, 10, 6);
  for (const Poly& b : {rearBumper, frontBumper}) {
    drawShape(cr, b, {.fill = pal::concrete, .rim = 1.5, .rimMix = 0.5, .shade = 2, .outline = 1.6});
  }
  Poly headlight = rectPoly(76, -42, 5, 8), taillight = rectPoly(-82, -42, 4, 9);
  drawShape(cr, headlight, {.fill = s.headlightOn ? pal::sunGlow : pal::paper.darker(0.25), .rim = 0, .shade = 0, .outline = 1.5});
  drawShape(cr, taillight, {.fill = pal::rust.mix(Color::hex(0xc03020), 0.5), .rim = 0, .shade = 0, .outline = 1.5});
  if (s.headlightOn) radialGlow(cr, 90, -38, 40, pal::sunGlow.alpha(0.4), 16);
  // Roof rack with a spare tyre and a jerrycan.
  if (s.roofRack) {
    // The rack's bar lies at y = -86. The can (-100 + 14) and the spare (-92 + 6) both end there,
    // so they rest on it.
    strokeLine(cr, {{-30, -80}, {-28, -86}, {12, -86}, {14, -80}}, 2.2, pal::ink);
    Poly can = rectPoly(-24, -100, 20, 14);
    drawShape(cr, can, {.fill = pal::olive.darker(0.2), .rim = 2, .rimMix = 0.35, .shade = 3, .outline = 1.8});
    Poly spare = ellipsePoly(8, -92, 12, 6, 24);
    drawShape(cr, spare, {.fill = Color::hex(0x3a322c), .rim = 1.5, .rimMix = 0.2, .shade = 2, .outline = 1.8});
    fillPoly(cr, ellipsePoly(8, -93, 5, 2.2, 16), pal::ink);
  }
  WheelStyle ws;
  // At radius 17, 20 treads make lugs about 2.7 px wide; the default 26 would leave about 2 px.
  ws.treads = 20;
  // Wheels go on last, over the sill and the arches. Both draw from the same stream in turn, so
  // their rust differs.
  drawWheel(cr, rng, rearX, wy, wr, ws);
  drawWheel(cr, rng, frontX, wy, wr, ws);
}

// Works upwards from the wall's foot at y = 0, so heights are negative. `rng` feeds the smoke,
// rust and plaster patches, while the forked `wob` feeds the hand-drawn edges; the lit or unlit
// choice touches neither stream.
void drawBarBuilding(cairo_t* cr, Rng& rng, const BarStyle& s) {
  const double W = 320, H = 118;
  // Roof: corrugated rusted sheets on a low gable.
  Poly roof = {{-14, -H + 2}, {16, -H - 46}, {W - 16, -H - 46}, {W + 14, -H + 2}};
  Rng wob = rng.fork();
  roof = wobble(roof, wob, 1.0);
  // Chimney with smoke, behind the roof line.
  Poly chimney = polyOf({236, -H - 40, 238, -H - 78, 258, -H - 78, 260, -H - 40});
  // The chimney's foot at -H - 40 lies below the ridge at -H - 46, so the roof painted afterwards
  // hides it.
  drawShape(cr, chimney, {.fill = pal::rust.darker(0.2), .rim = 2.5, .rimMix = 0.3, .shade = 5, .outline = 2.2});
  // Each puff takes one number from `rng`. Turning the smoke off skips seven draws, which also
  // moves the roof's rust and the plaster patches; the wobbled edges stay, as `wob` was forked
  // earlier.
  if (s.smoke > 0) {
    for (int i = 0; i < 7; ++i) {
      // Along t the puffs drift 60 px right, rise 70 px and grow from radius 16 to 38. At full
      // smoke, opacity falls from 0.32 to about 0.13.
      double t = i / 6.0;
      radialGlow(cr, 250 + t * 60 + rng.range(-6, 6), -H - 92 - t * 70, 16 + t * 22, pal::concrete.lighter(0.2).alpha(0.32 * s.smoke * (1 - t * 0.6)));
    }
  }
  drawShape(cr, roof, {.fill = pal::rust, .rim = 3, .rimMix = 0.35, .shade = 10, .outline = 0});
  cairo_save(cr);
  tracePoly(cr, roof);
  cairo_clip(cr);
  for (double x = -10; x < W + 14; x += 9) {  // corrugation
    setColor(cr, pal::ink.alpha(0.28));
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, x, -H + 4);
    // The top end moves by a tenth of the distance from the middle, so the lines fan out: at x =
    // 60 it shifts 10 px left. Both ends overrun the roof and the clip trims them.
    cairo_line_to(cr, x + (x - W / 2) * 0.1, -H - 48);
    cairo_stroke(cr);
  }
  rustSpots(cr, rng, W / 2, -H - 22, W / 2, 20, 22, 9);
  // A patched sheet of a different colour.
  fillPoly(cr, polyOf({60, -H - 2, 70, -H - 40, 118, -H - 40, 112, -H - 2}), pal::concrete.darker(0.1).alpha(0.8));
  cairo_restore(cr);
  inkOutline(cr, roof, 2.5);

  // Wall: old plaster over brick, patches fallen off.
  Poly wall = wobble(rectPoly(0, -H, W, H), wob, 0.8);
  drawShape(cr, wall, {.fill = pal::ochre.mix(pal::concrete, 0.45), .rim = 4, .rimMix = 0.3, .shade = 14, .shadeAlpha = 0.3, .outline = 0});
  cairo_save(cr);
  tracePoly(cr, wall);
  cairo_clip(cr);
  setLinear(cr, 0, -H, 0, 0, {{0, pal::ink.alpha(0.25)}, {0.2, pal::ink.alpha(0)}, {0.8, pal::ink.alpha(0)}, {1, pal::umber.alpha(0.4)}});
  cairo_paint(cr);
  for (int i = 0; i < 7; ++i) {  // bare brick where the plaster fell
    // Declarators are evaluated from left to right, so the draws keep a fixed order. As arguments
    // of one call their order would be up to the compiler, and the picture could change with it.
    double px = rng.range(10, W - 40), py = rng.range(-H + 10, -20);
    double pw = rng.range(18, 36), ph = rng.range(10, 20);
    Poly patch = wobble(ellipsePoly(px, py, pw / 2, ph / 2, 14), wob, 3);
    fillPoly(cr, patch, pal::rust.mix(pal::umber, 0.3));
    setColor(cr, pal::ink.alpha(0.35));
    cairo_set_line_width(cr, 1);
    for (double by = py - ph / 2; by < py + ph / 2; by += 5) {
      cairo_move_to(cr, px - pw / 2, by);
      cairo_line_to(cr, px + pw / 2, by);
    }
    cairo_stroke(cr);
  }
  // Plinth
  fillPoly(cr, rectPoly(0, -14, W, 14), pal::concreteDark);
  cairo_restore(cr);
  inkOutline(cr, wall, 2.5);

  // Arched windows, warm light inside, one boarded up.
  for (int i = 0; i < 4; ++i) {
    double x = 18 + i * 54, y = -H + 24, w = 36, h = 56;
    // The first three windows start at 18, 72 and 126, so the third ends at 162. The fourth moves
    // from 180 to 248, past the door, which spans 186 to 226.
    if (i == 3) x += 68;  // room for the door
    Poly win = {{x, y + h}, {x, y + 12}};
    // From pi to 2 pi the arc runs left to right over the top. Its radius of 18 around y + 12
    // lifts the crown 6 px above `y`.
    arcPoints(win, x + w / 2, y + 12, w / 2, M_PI, 2 * M_PI, 10);
    win.push_back({x + w, y + h});
    bool boarded = (i == 1);
    if (s.windowsLit && !boarded) {
      setLinear(cr, 0, y, 0, y + h, {{0, pal::windowWarm.lighter(0.2)}, {1, pal::windowWarm.mix(pal::rust, 0.35)}});
      fillPoly(cr, win);
      // The glow spills past the opening onto the wall. It comes before the frame lines so that
      // they stay dark.
      radialGlow(cr, x + w / 2, y + h / 2, 46, pal::windowWarm.alpha(0.25));
    } else {
      fillPoly(cr, win, pal::ink.lighter(0.1));
    }
    // Frames: mullion and transom
    strokeLine(cr, {{x + w / 2, y + 2}, {x + w / 2, y + h}}, 2.2, pal::ink);
    strokeLine(cr, {{x, y + 24}, {x + w, y + 24}}, 2.2, pal::ink);
    if (boarded) {
      for (int b = 0; b < 3; ++b) {
        // Each board overhangs the window by 4 px per side and climbs 6 px to the right; boards
        // are 16 px apart and 9 px thick.
        Poly board = {{x - 4, y + 14 + b * 16.0}, {x + w + 4, y + 8 + b * 16.0}, {x + w + 4, y + 17 + b * 16.0}, {x - 4, y + 23 + b * 16.0}};
        drawShape(cr, board, {.fill = pal::umber.lighter(0.1), .rim = 1.5, .rimMix = 0.3, .shade = 2, .outline = 1.6});
      }
    }
    inkOutline(cr, win, 2.4);
    // Sill
    drawShape(cr, rectPoly(x - 4, y + h, w + 8, 5), {.fill = pal::concrete, .rim = 1.5, .shade = 2, .outline = 1.6});
  }
  // Door with a lamp and a sign with a mug on it.
  double dx = 186, dw = 40, dh = 78;
  Poly door = rectPoly(dx, -dh - 2, dw, dh);
  drawShape(cr, door, {.fill = pal::umber.darker(0.1), .rim = 2.5, .rimMix = 0.3, .shade = 6, .outline = 2.4});
  if (s.windowsLit) {
    fillPoly(cr, rectPoly(dx + 6, -dh + 6, dw - 12, 18), pal::windowWarm.mix(pal::rust, 0.2));
    inkOutline(cr, rectPoly(dx + 6, -dh + 6, dw - 12, 18), 1.6);
  }
  fillPoly(cr, ellipsePoly(dx + dw - 8, -dh / 2, 2.5, 2.5, 10), pal::ochre);
  radialGlow(cr, dx + dw / 2, -dh - 14, 60, pal::sunGlow.alpha(s.windowsLit ? 0.35 : 0.0));
  drawShape(cr, rectPoly(dx + dw / 2 - 6, -dh - 20, 12, 7), {.fill = s.windowsLit ? pal::sunGlow : pal::concrete, .rim = 0, .shade = 0, .outline = 1.6});
  Poly sign = wobble(rectPoly(dx - 20, -H - 10, dw + 40, 32), wob, 1.2);
  drawShape(cr, sign, {.fill = pal::olivePaint, .rim = 2.5, .rimMix = 0.35, .shade = 5, .outline = 2.4});
  // Mug: body, handle, foam.
  double mx = dx + dw / 2 - 6, my = -H - 4;
  Poly mug = rectPoly(mx - 6, my, 16, 20);
  drawShape(cr, mug, {.fill = pal::ochre, .rim = 1.5, .rimMix = 0.4, .shade = 2, .outline = 1.6});
  cairo_new_path(cr);
  // A half circle from -90 to 90 degrees bulges to the right, with its open side against the mug's
  // edge at mx + 10.
  cairo_arc(cr, mx + 11, my + 10, 5, -M_PI / 2, M_PI / 2);
  setColor(cr, pal::ink);
  cairo_set_line_width(cr, 2.2);
  cairo_stroke(cr);
  fillPoly(cr, wobble(ellipsePoly(mx + 2, my, 10, 4, 14), wob, 1), pal::paper.darker(0.1));
  inkOutline(cr, wobble(ellipsePoly(mx + 2, my, 10, 4, 14), wob, 1), 1.4);
  // Station clock from the railway days, stopped.
  Poly clock = ellipsePoly(120, -H - 16, 12, 12, 28);
  drawShape(cr, clock, {.fill = pal::paper.darker(0.25), .rim = 1.5, .shade = 3, .outline = 2.2});
  // The long hand points straight up and the short one right and slightly down, so the clock reads
  // about four.
  strokeLine(cr, {{120, -H - 16}, {120, -H - 25}}, 1.8, pal::ink);
  strokeLine(cr, {{120, -H - 16}, {126, -H - 13}}, 1.8, pal::ink);
  // Concrete platform in front.
  Poly platform = wobble(rectPoly(-24, -4, W + 48, 10), wob, 0.8);
  // Painted last because it covers y = -4 to 6, hiding the foot of the wall, the plinth's lower
  // edge and the bottom of the door.
  drawShape(cr, platform, {.fill = pal::concrete.darker(0.1), .rim = 2, .rimMix = 0.35, .shade = 3, .outline = 2.2});
}

void drawBarrel(cairo_t* cr, Rng& rng, Color paint) {
  Poly drum = polyOf({-15, 0, -16, -22, -15, -44, 15, -44, 16, -22, 15, 0});
  drawShape(cr, drum, {.fill = paint, .rim = 3, .rimMix = 0.35, .shade = 7, .shadeAlpha = 0.45, .outline = 0});
  cairo_save(cr);
  tracePoly(cr, drum);
  cairo_clip(cr);
  rustSpots(cr, rng, 0, -22, 12, 18, 6, 4);
  // The bands are drawn to the widest half-width, 16, and the clip trims them to the drum's sides.
  for (double y : {-31.0, -14.0}) strokeLine(cr, {{-16, y}, {16, y}}, 2.0, pal::ink.alpha(0.7));
  cairo_restore(cr);
  inkOutline(cr, drum, 2.2);
  // The lid is centred on the drum's top edge and painted after the outline, so it hides the
  // straight ink line there.
  fillPoly(cr, ellipsePoly(0, -44, 15, 3, 18), paint.darker(0.3));
  inkOutline(cr, ellipsePoly(0, -44, 15, 3, 18), 1.6);
}

// `k` scales every size and also the loop steps, so it must be above zero or the loops would never
// reach `x1`. The ballast uses two random numbers per stone, so a longer track moves the caller's
// stream further on.
void drawRails(cairo_t* cr, Rng& rng, double x0, double x1, double groundY, double k) {
  // Ballast bed
  Poly bed = {{x0, groundY + 6 * k}, {x0, groundY - 3 * k}, {x1, groundY - 3 * k}, {x1, groundY + 6 * k}};
  fillPoly(cr, bed, pal::concreteDark.mix(pal::umber, 0.3));
  for (double x = x0; x < x1; x += 3 * k) {
    setColor(cr, pal::concrete.mix(pal::umber, rng.uniform()).alpha(0.7));
    cairo_rectangle(cr, x, groundY - 3 * k + rng.range(0, 8 * k), 2 * k, 1.5 * k);
    cairo_fill(cr);
  }
  // Sleepers seen from the side: short dark blocks.
  for (double x = x0 + rng.range(0, 10 * k); x < x1; x += 22 * k) {
    fillPoly(cr, rectPoly(x, groundY - 6 * k, 14 * k, 5 * k), pal::umber.darker(0.35));
  }
  // The rail: a rust-brown bar with a worn bright top.
  fillPoly(cr, rectPoly(x0, groundY - 11 * k, x1 - x0, 5 * k), pal::rust.darker(0.25));
  // The bright strip takes the top 1.5 k of the 5 k bar, and the ink line below marks the bar's
  // foot at groundY - 6 k.
  fillPoly(cr, rectPoly(x0, groundY - 11 * k, x1 - x0, 1.5 * k), pal::concrete.lighter(0.2));
  strokeLine(cr, {{x0, groundY - 6 * k}, {x1, groundY - 6 * k}}, 1.2 * k, pal::ink.alpha(0.7));
}

void drawMast(cairo_t* cr, Rng& rng, double x, double groundY, double topY, double width) {
  double l = x - width / 2, r = x + width / 2;
  Color steel = pal::rust.mix(pal::concreteDark, 0.35);
  // Bracing first, the legs over it.
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
  // Each pass draws left, right, left over one step, and the next begins where it ended, forming a
  // continuous zigzag. `width` must be positive, or `y` would never climb to `topY`.
  double step = width * 1.1;
  for (double y = groundY; y > topY; y -= step) {
    Poly brace = {{l + 2, y}, {r - 2, y - step / 2}, {l + 2, y - step}};
    // The wide ink stroke shows 1.2 px on each side of the steel one, which gives the brace its
    // outline.
    strokeLine(cr, brace, 5.0, pal::ink);
    strokeLine(cr, brace, 2.6, steel.lighter(0.1));
  }
  cairo_restore(cr);
  for (double lx : {l, r}) {
    Poly leg = rectPoly(lx - 3.5, topY, 7, groundY - topY);
    drawShape(cr, leg, {.fill = steel, .rim = 2, .rimMix = 0.35, .shade = 3, .outline = 2.2});
  }
  cairo_save(cr);
  // The clip is the mast's box, so no rust lands above `topY` or below `groundY`.
  cairo_rectangle(cr, l - 4, topY, width + 8, groundY - topY);
  cairo_clip(cr);
  rustSpots(cr, rng, x, (groundY + topY) / 2, width / 2, (groundY - topY) / 2, 30, 3);
  cairo_restore(cr);
}

}  // namespace assetgen
