// The garage: a block of brick garages at dusk, seen with the eye at roof height, so
// that the row recedes along one ground line to a vanishing point on the horizon. The
// game lays the garages out with their tops on y = 150 and each one 0.74 of the one
// before; the bottom-left corners then all lie on the line drawn here, and the yard in
// the frame picture covers the row exactly below it.
//
// Pictures: the closed garage, the open garage's doorway and its swung-out door leaf,
// the frame (sky above the row, the yard below it), the lamp swinging on its wire,
// the lock badge and the caption of the exit button in both languages.
#include <algorithm>
#include <cmath>
#include <tuple>

#include "framework/context.h"
#include "framework/draw.h"
#include "framework/menu_kit.h"
#include "framework/noise.h"
#include "framework/props.h"
#include "framework/scenery.h"
#include "framework/targets.h"
#include "framework/text.h"

namespace assetgen {
namespace {

// The row's geometry on the 960 x 640 layout (the game's own numbers).
constexpr double kGarageW = 280, kGarageH = 423, kRowTop = 150, kStep = 0.74;
// Every garage's bottom-left corner lies on the line from (0, top + H) to the
// vanishing point on the horizon: x advances by W*s while the bottom rises by H*s*(1-0.74).
constexpr double kVanishX = kGarageW / (1 - kStep);
double groundLineY(double x) { return kRowTop + kGarageH * (1 - x / kVanishX); }
// The frame covers the garages' edges by a few pixels, so that rounding on any screen
// never opens a gap between them.
constexpr double kOverlap = 5;

const Color kBrick = Color::hex(0x6e4636);
const Color kMortar = Color::hex(0x8e8576);
const Color kDoorPaint = Color::hex(0x4a5236).mix(Color::hex(0x5c5953), 0.2);  // worn army green
const Color kConcrete = pal::concrete.mix(pal::umber, 0.12);

// Brick courses inside a rectangle; bricks are `bw` x `bh`.
void bricks(cairo_t* cr, Rng& rng, double x, double y, double w, double h, double bw, double bh) {
  cairo_save(cr);
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  setColor(cr, kMortar.darker(0.25));
  cairo_paint(cr);
  int row = 0;
  for (double by = y; by < y + h; by += bh, ++row) {
    double off = (row % 2) ? -bw / 2 : 0;
    for (double bx = x + off; bx < x + w; bx += bw) {
      Color c = kBrick.mix(rng.chance(0.3) ? pal::rust : pal::umber, rng.range(0, 0.35));
      if (rng.chance(0.12)) c = c.mix(pal::concrete, 0.35);  // a patched brick
      c = c.darker(rng.range(0, 0.18));
      Poly b = rectPoly(bx + 0.8, by + 0.8, bw - 1.6, bh - 1.6);
      fillPoly(cr, b, c);
      edgeBand(cr, b, 1.2, 1.0, c.lighter(0.18));
    }
  }
  cairo_restore(cr);
}

// Rust streaks running down from a line of bolts or a seam.
void streaks(cairo_t* cr, Rng& rng, double x0, double x1, double y, double len, int count) {
  for (int i = 0; i < count; ++i) {
    double x = rng.range(x0, x1), l = len * rng.range(0.4, 1.0), w = rng.range(1.5, 4);
    setLinear(cr, 0, y, 0, y + l, {{0, pal::rust.alpha(0.55)}, {1, pal::rust.alpha(0)}});
    cairo_rectangle(cr, x, y, w, l);
    cairo_fill(cr);
  }
}

// A leaf of a steel garage door: ribbed sheet in worn paint.
void doorLeaf(cairo_t* cr, Rng& rng, const Poly& leaf, Color paint, double ribTop, double ribBottom, double ribX0, double ribX1) {
  drawShape(cr, leaf, {.fill = paint, .rim = 2.5, .rimMix = 0.3, .shade = 6, .shadeAlpha = 0.3, .outline = 0});
  cairo_save(cr);
  tracePoly(cr, leaf);
  cairo_clip(cr);
  // Corrugated sheet: faint light and dark flutes.
  for (double x = ribX0 + 3; x < ribX1; x += 7) {
    setColor(cr, pal::paper.alpha(0.06));
    cairo_rectangle(cr, x, ribTop, 2, ribBottom - ribTop);
    cairo_fill(cr);
    setColor(cr, pal::ink.alpha(0.1));
    cairo_rectangle(cr, x + 3, ribTop, 2, ribBottom - ribTop);
    cairo_fill(cr);
  }
  // Horizontal stiffening ribs, lit on top.
  for (double t : {0.18, 0.5, 0.82}) {
    double y = ribTop + (ribBottom - ribTop) * t;
    setColor(cr, paint.lighter(0.22));
    cairo_rectangle(cr, ribX0, y - 3, ribX1 - ribX0, 2);
    cairo_fill(cr);
    setColor(cr, pal::ink.alpha(0.45));
    cairo_rectangle(cr, ribX0, y, ribX1 - ribX0, 2);
    cairo_fill(cr);
  }
  rustSpots(cr, rng, (ribX0 + ribX1) / 2, ribBottom - 20, (ribX1 - ribX0) / 2, 22, 16, 9);
  rustSpots(cr, rng, (ribX0 + ribX1) / 2, (ribTop + ribBottom) / 2, (ribX1 - ribX0) / 2, (ribBottom - ribTop) / 2, 8, 4);
  streaks(cr, rng, ribX0, ribX1, ribTop + (ribBottom - ribTop) * 0.18, 40, 6);
  scratches(cr, rng, ribX0, ribTop, ribX1 - ribX0, ribBottom - ribTop, 30, 0.25);
  // Dust thrown up from the yard.
  setLinear(cr, 0, ribBottom - 90, 0, ribBottom, {{0, pal::ochre.alpha(0)}, {1, pal::umber.alpha(0.55)}});
  cairo_paint(cr);
  cairo_restore(cr);
}

// The concrete roof slab that runs along the whole block.
void roofSlab(cairo_t* cr, Rng& rng, double x, double w, double h) {
  Poly slab = rectPoly(x, 0, w, h);
  setLinear(cr, 0, 0, 0, h, {{0, kConcrete.lighter(0.12)}, {0.7, kConcrete}, {1, kConcrete.darker(0.35)}});
  fillPoly(cr, slab);
  cairo_save(cr);
  tracePoly(cr, slab);
  cairo_clip(cr);
  streaks(cr, rng, x, x + w, h * 0.5, h, 8);
  scratches(cr, rng, x, 0, w, h, 12, 0.2);
  cairo_restore(cr);
  strokeLine(cr, {{x, h}, {x + w, h}}, 2.5, pal::ink);
  // Bitumen drips over the edge.
  for (int i = 0; i < 5; ++i) {
    double dx = x + rng.range(8, w - 8);
    fillPoly(cr, ellipsePoly(dx, h + 1, rng.range(2, 4), rng.range(3, 7), 12), pal::ink.lighter(0.08));
  }
}

// A closed garage of the block: brick pillars, a concrete lintel, the double steel
// door with a wicket in the right leaf, and the concrete apron in front.
void drawClosedGarage(cairo_t* cr, Rng& rng) {
  const double W = kGarageW, H = kGarageH;
  const double slabH = 24, lintelB = 52, doorB = 362, pillar = 24;
  bricks(cr, rng, 0, slabH, W, doorB - slabH, 20, 9);
  // The pillars and the wall above the door catch the low sun from the left.
  setLinear(cr, 0, 0, W, 0, {{0, pal::sunGlow.alpha(0.12)}, {1, pal::ink.alpha(0.12)}});
  cairo_rectangle(cr, 0, slabH, W, doorB - slabH);
  cairo_fill(cr);
  // Concrete lintel over the door.
  Poly lintel = rectPoly(pillar - 4, lintelB - 18, W - 2 * pillar + 8, 18);
  drawShape(cr, lintel, {.fill = kConcrete, .rim = 2, .rimMix = 0.3, .shade = 4, .outline = 1.8});
  // The door: two leaves in a dark frame.
  Poly opening = rectPoly(pillar, lintelB, W - 2 * pillar, doorB - lintelB);
  fillPoly(cr, opening, pal::ink);
  const double mid = W / 2;
  Poly left = rectPoly(pillar + 3, lintelB + 3, mid - pillar - 4, doorB - lintelB - 3);
  Poly right = rectPoly(mid + 1, lintelB + 3, W - pillar - mid - 4, doorB - lintelB - 3);
  Rng wobL = rng.fork(), wobR = rng.fork();
  Color paintL = kDoorPaint.mix(pal::olive, rng.range(0, 0.3));
  doorLeaf(cr, rng, wobble(left, wobL, 0.6, 12), paintL, lintelB + 3, doorB, pillar + 3, mid - 1);
  doorLeaf(cr, rng, wobble(right, wobR, 0.6, 12), paintL.darker(0.06), lintelB + 3, doorB, mid + 1, W - pillar - 3);
  // The wicket door in the right leaf, with its handle.
  Poly wicket = rectPoly(mid + 18, lintelB + 70, 70, doorB - lintelB - 76);
  inkOutline(cr, wicket, 1.6, true, pal::ink.alpha(0.8));
  edgeBand(cr, wicket, 1.5, 1.5, pal::paper.alpha(0.15));
  fillPoly(cr, rectPoly(mid + 74, lintelB + 170, 8, 4), pal::concreteDark);
  // Hinges on the outer edges, the hasp and a padlock at the seam.
  for (double y : {lintelB + 40, doorB - 50}) {
    fillPoly(cr, rectPoly(pillar - 2, y, 14, 10), pal::concreteDark.darker(0.2));
    fillPoly(cr, rectPoly(W - pillar - 12, y, 14, 10), pal::concreteDark.darker(0.2));
  }
  fillPoly(cr, rectPoly(mid - 12, lintelB + 150, 24, 8), pal::concreteDark);
  Poly lock = rectPoly(mid - 6, lintelB + 160, 12, 14);
  drawShape(cr, lock, {.fill = pal::ochre.darker(0.3), .rim = 1, .shade = 2, .outline = 1.4});
  strokeLine(cr, {{mid - 8, doorB + 0.5}, {mid + 8, doorB + 0.5}}, 1.0, pal::ink);
  inkOutline(cr, opening, 2.5);
  // A painted number plate gone blank with rust.
  Poly plate = rectPoly(mid - 16, lintelB - 15, 32, 12);
  fillPoly(cr, plate, pal::paper.darker(0.35));
  rustSpots(cr, rng, mid, lintelB - 9, 14, 4, 4, 3);
  inkOutline(cr, plate, 1.2);
  // Pillars: edges of the brickwork.
  for (double px : {0.0, W - pillar}) {
    Poly p = rectPoly(px, slabH, pillar, doorB - slabH);
    edgeBand(cr, p, 2, 0, pal::paper.alpha(0.18));
    edgeBand(cr, p, -3, 0, pal::ink.alpha(0.3));
  }
  strokeLine(cr, {{1.2, slabH}, {1.2, doorB}}, 2.4, pal::ink);
  roofSlab(cr, rng, 0, W, slabH);
  // The concrete apron in front of the door, its far edge in the door's shadow.
  Poly apron = rectPoly(0, doorB, W, H - doorB);
  setLinear(cr, 0, doorB, 0, H, {{0, kConcrete.darker(0.35)}, {0.25, kConcrete.darker(0.1)}, {1, kConcrete.mix(pal::ochre, 0.25)}});
  fillPoly(cr, apron);
  cairo_save(cr);
  tracePoly(cr, apron);
  cairo_clip(cr);
  // Cracks and a dark oil stain.
  for (int i = 0; i < 4; ++i) {
    double x = rng.range(20, W - 20);
    Poly crack = wobbleLine({x, doorB + 4}, {x + rng.range(-30, 30), H}, rng, 3, 6);
    strokeLine(cr, crack, 1.2, pal::ink.alpha(0.5));
  }
  radialGlow(cr, rng.range(90, 190), doorB + 30, 40, pal::ink.alpha(0.35), 9);
  cairo_restore(cr);
  strokeLine(cr, {{0, doorB}, {W, doorB}}, 2.0, pal::ink);
  grass(cr, rng, [&](double) { return doorB + 1.0; }, 0, pillar + 6, 0.5, 9, pal::olive);
  grass(cr, rng, [&](double) { return doorB + 1.0; }, W - pillar - 6, W, 0.5, 9, pal::olive);
}

const Register kClosed{"garage", "closed garage", [](Context& ctx) {
  Canvas c(static_cast<int>(kGarageW), static_cast<int>(kGarageH));
  Rng rng = ctx.rng("garage");
  drawClosedGarage(c.cr(), rng);
  mottle(c, 4, 6, 0.1, ctx.seed("mottle"));
  tint(c, pal::skyTop.mix(pal::apricot, 0.35).alpha(0.16));  // the dusk light
  grain(c, 0.04, ctx.seed("grain"));
  ctx.png(c, menuTotal() + "garageclose.png");
}};

// The open garage (garagedoor2, 139 x 189 on screen from (541, 170)): its doorway with
// the dark workshop inside, the right leaf folded back against the jamb.
const Register kDoorway{"garage", "open doorway", [](Context& ctx) {
  const int W = 139, H = 189;
  Canvas c(W, H);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("doorway");
  const double pillar = 12, lintel = 22;
  bricks(cr, rng, 0, 0, W, H, 11, 5);
  Poly lintelP = rectPoly(pillar - 2, lintel - 10, W - 2 * pillar + 4, 10);
  drawShape(cr, lintelP, {.fill = kConcrete, .rim = 1.5, .shade = 2, .outline = 1.4});
  // Inside: darkness, a bulb's glow on the back wall, shelves with cans and tyres.
  Poly hole = rectPoly(pillar, lintel, W - 2 * pillar, H - lintel);
  setLinear(cr, 0, lintel, 0, H, {{0, pal::ink}, {0.6, pal::ink.lighter(0.06)}, {1, pal::darkUmber.darker(0.4)}});
  fillPoly(cr, hole);
  cairo_save(cr);
  tracePoly(cr, hole);
  cairo_clip(cr);
  radialGlow(cr, W * 0.45, lintel + 40, 60, pal::windowWarm.alpha(0.3), 45);
  Color shelf = pal::umber.darker(0.45);
  for (double y : {lintel + 48.0, lintel + 88.0}) {
    fillPoly(cr, rectPoly(pillar + 6, y, 54, 3), shelf);
    for (double x = pillar + 9; x < pillar + 56; x += rng.range(9, 14)) {
      double h = rng.range(7, 14);
      fillPoly(cr, rectPoly(x, y - h, rng.range(5, 8), h), pal::rust.darker(rng.range(0.3, 0.6)));
    }
  }
  // A stack of old tyres in the back corner.
  for (int i = 0; i < 3; ++i) {
    double y = H - 12 - i * 11;
    fillPoly(cr, ellipsePoly(W - pillar - 26, y, 18, 6, 24), pal::ink.lighter(0.1 + 0.03 * i));
    strokeLine(cr, {{W - pillar - 44.0, y}, {W - pillar - 8.0, y}}, 1, pal::ink.lighter(0.2));
  }
  // The floor, lit a little from the yard.
  setLinear(cr, 0, H - 30, 0, H, {{0, pal::ochre.alpha(0)}, {1, pal::ochre.darker(0.4).alpha(0.6)}});
  cairo_rectangle(cr, 0, H - 30, W, 30);
  cairo_fill(cr);
  cairo_restore(cr);
  // The right leaf, open against the jamb: a narrow slanted sheet.
  Poly leaf = {{W - pillar - 16, lintel + 3}, {W - pillar, lintel - 1}, {W - pillar, H}, {W - pillar - 16, H - 6}};
  doorLeaf(cr, rng, leaf, kDoorPaint.darker(0.2), lintel, H, W - pillar - 16, W - pillar);
  inkOutline(cr, leaf, 1.6);
  inkOutline(cr, hole, 2.0);
  for (double px : {0.0, W - pillar}) edgeBand(cr, rectPoly(px, 0, pillar, H), 1.5, 0, pal::paper.alpha(0.15));
  mottle(c, 3, 4, 0.08, ctx.seed("mottle"));
  grain(c, 0.04, ctx.seed("grain"));
  ctx.png(c, menuTotal() + "garagedoor2.png");
}};

// The left leaf (garagedoor1, 53 x 233 on screen from (485, 150)), swung open towards
// the viewer: its free edge is nearer, so it is taller than its hinge edge, which
// meets the doorway's left jamb.
const Register kLeaf{"garage", "open leaf", [](Context& ctx) {
  const int W = 53, H = 233;
  Canvas c(W, H);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("leaf");
  // Hinge edge at the right, spanning the doorway's height (y 192..359 on screen).
  Poly leaf = {{2, 2}, {W - 3, 42}, {W - 3, 205}, {2, H - 2}};
  Poly inner = {{2, 2}, {W - 3, 42}, {W - 3, 205}, {2, H - 2}};
  doorLeaf(cr, rng, leaf, kDoorPaint.darker(0.12), 10, H - 10, 0, W);
  // The inside of the leaf: a frame of angle iron, in shade.
  cairo_save(cr);
  tracePoly(cr, inner);
  cairo_clip(cr);
  setLinear(cr, 0, 0, W, 0, {{0, pal::sunGlow.alpha(0.18)}, {1, pal::ink.alpha(0.35)}});
  cairo_paint(cr);
  for (double t : {0.08, 0.92}) {
    Poly bar = {{2, 2 + t * (H - 4) - 4}, {W - 3, 42 + t * 163 - 3}, {W - 3, 42 + t * 163 + 3}, {2, 2 + t * (H - 4) + 4}};
    fillPoly(cr, bar, pal::concreteDark.darker(0.2));
  }
  cairo_restore(cr);
  // A hanging padlock, unlocked.
  fillPoly(cr, rectPoly(12, 108, 8, 10), pal::ochre.darker(0.3));
  inkOutline(cr, rectPoly(12, 108, 8, 10), 1.2);
  inkOutline(cr, leaf, 2.2);
  grain(c, 0.04, ctx.seed("grain"));
  ctx.png(c, menuTotal() + "garagedoor1.png");
}};

// The frame: the dusk sky above the roofs, and the yard in front of the block. Between
// them, along the row, it is clear, and the garages show through.
void drawFrame(Canvas& c, Context& ctx) {
  cairo_t* cr = c.cr();
  const double W = 960, H = 640, skyB = kRowTop + 2;
  // Sky
  cairo_save(cr);
  cairo_rectangle(cr, 0, 0, W, skyB);
  cairo_clip(cr);
  setLinear(cr, 0, 0, 0, skyB, {{0, pal::skyTop.darker(0.15)}, {0.55, pal::skyMid}, {0.9, pal::apricot.mix(pal::skyMid, 0.2)}, {1, pal::apricot}});
  cairo_paint(cr);
  radialGlow(cr, 120, skyB, 300, pal::sunGlow.alpha(0.45), 90);
  Rng rng = ctx.rng("sky");
  for (int i = 0; i < 6; ++i) {
    cloud(cr, rng, rng.range(0, W), rng.range(20, 90), rng.range(160, 320), rng.range(18, 32), pal::skyTop.mix(pal::skyMid, 0.4), pal::apricot.mix(pal::skyMid, 0.3).alpha(0.85));
  }
  // Far off beyond the roofs: hazy hills, the dead city and a smoking stack.
  Color far = pal::skyMid.mix(pal::apricot, 0.3).darker(0.08);
  fillPoly(cr, ridge({.x0 = 0, .x1 = W, .baseY = skyB - 6, .amp = 10, .bottom = skyB + 4, .feature = 140}, ctx.seed("far hills")), far);
  Rng city = ctx.rng("city");
  skyline(cr, city, {.x0 = 470, .x1 = 960, .groundY = skyB - 2, .minH = 6, .maxH = 24, .color = far.darker(0.12), .ruin = 0.5, .scale = 0.35});
  radialGlow(cr, 760, 70, 60, pal::concrete.alpha(0.18));
  cairo_restore(cr);

  // The yard: everything below the row's ground line. It is a flat ground seen with
  // the eye at roof height, so its depth follows y alone: a point at height y is as far
  // as the foot of a garage of scale (y - 150) / 423.
  auto edge = [](double x) { return groundLineY(x) - kOverlap; };
  auto depth = [](double y) { return std::max(0.05, (y - kRowTop) / kGarageH); };
  Poly yard;
  for (double x = -2; x < W + 2; x += 8) yard.push_back({x, edge(x)});
  yard.push_back({W + 2, edge(W + 2)});
  yard.push_back({W + 2, H + 2});
  yard.push_back({-2, H + 2});
  Canvas ground(static_cast<int>(W), static_cast<int>(H));
  cairo_t* g = ground.cr();
  tracePoly(g, yard);
  cairo_clip(g);
  // Packed earth and old asphalt: dark near the viewer, pale and hazy far off.
  setLinear(g, 0, kRowTop, 0, H,
            {{0, pal::apricot.mix(pal::concrete, 0.5)}, {0.18, pal::ochre.mix(pal::concrete, 0.45)}, {0.45, pal::umber.mix(pal::concreteDark, 0.35)}, {1, pal::darkUmber.darker(0.3)}});
  cairo_paint(g);
  Rng yardRng = ctx.rng("yard");
  // Patches of broken asphalt, squashed by the distance.
  for (int i = 0; i < 26; ++i) {
    double y = yardRng.range(kRowTop + 40, H + 20), d = depth(y);
    double x = yardRng.range(-40, W + 40), r = yardRng.range(40, 110) * d;
    Poly patch = wobble(ellipsePoly(x, y, r, r * 0.28, 28), yardRng, r * 0.25, std::max(3.0, r * 0.2));
    fillPoly(g, patch, pal::concreteDark.darker(0.35).alpha(yardRng.range(0.25, 0.5)));
    edgeBand(g, patch, 0, -1.5 * d, pal::paper.alpha(0.08));
  }
  // Joints of the old concrete slabs: lines across, closer together towards the
  // horizon, and lines running to the vanishing point.
  for (int k = 1; k < 9; ++k) {
    double y = kRowTop + 560.0 / (0.55 + 0.45 * k);
    if (y > H + 10) continue;
    Poly joint = wobbleLine({-10, y}, {W + 10, y}, yardRng, 1.2 * depth(y), 12);
    strokeLine(g, joint, 2.2 * depth(y), pal::ink.alpha(0.35));
  }
  for (int i = 0; i < 11; ++i) {
    double y0 = 420 + i * 70.0;
    Poly track = wobbleLine({-60, y0}, {kVanishX, kRowTop}, yardRng, 2.0, 14);
    strokeLine(g, track, 1.6, pal::ink.alpha(0.22));
  }
  // Ruts where vehicles have rolled out of the garages, and a trail of oil.
  for (double y0 : {570.0, 640.0}) {
    Poly rut = wobbleLine({-40, y0}, {kVanishX, kRowTop}, yardRng, 1.5, 14);
    strokeLine(g, rut, 14 * depth(y0) * 0.6, pal::darkUmber.darker(0.45).alpha(0.45));
  }
  // Gravel, bigger near the viewer.
  for (int i = 0; i < 900; ++i) {
    double y = yardRng.range(kRowTop, H), d = depth(y);
    double x = yardRng.range(0, W), r = yardRng.range(0.6, 2.2) * d;
    Color c = yardRng.chance(0.5) ? pal::paper.alpha(0.22) : pal::ink.alpha(0.35);
    fillPoly(g, ellipsePoly(x, y, r, r * 0.6, 8), c);
  }
  // Puddles holding the dusk sky.
  for (auto [x, y, r] : {std::tuple{330.0, 575.0, 80.0}, {130.0, 470.0, 44.0}, {860.0, 330.0, 24.0}, {560.0, 440.0, 30.0}}) {
    Rng pr = yardRng.fork();
    double d = depth(y);
    Poly puddle = wobble(ellipsePoly(x, y, r, r * 0.2, 32), pr, r * 0.07, 6);
    setLinear(g, 0, y - r * 0.2, 0, y + r * 0.2, {{0, pal::skyTop.mix(pal::skyMid, 0.5)}, {1, pal::apricot.darker(0.1)}});
    fillPoly(g, puddle);
    edgeBand(g, puddle, 0, 2.5 * d, pal::ink.alpha(0.45));
    strokeLine(g, {{x - r * 0.5, y - r * 0.05}, {x + r * 0.1, y - r * 0.08}}, 1.5 * d, pal::paper.alpha(0.45));
  }
  // Oil stain where the shown vehicle stands.
  radialGlow(g, 700, 356, 110, pal::ink.alpha(0.4), 16);
  mottle(ground, 10, 8, 0.12, ctx.seed("yard mottle"));
  c.paint(ground, 0, 0);

  // Weeds and stones along the foot of the block, smaller towards the horizon.
  Rng weeds = ctx.rng("weeds");
  for (double x = 0; x < W; x += 40) {
    double y = edge(x + 20) + 2, d = depth(y);
    grass(cr, weeds, [&](double xx) { return edge(xx) + 2; }, x, x + 40, 0.45, 14 * d, pal::olive.darker(0.15));
  }
  stones(cr, weeds, [&](double x) { return edge(x) + 10; }, 0, 560, 14, 5, pal::concrete.darker(0.25), 10);
  // Near the viewer: a stack of old tyres at the lower left, two drums at
  // the lower right.
  Rng props = ctx.rng("props");
  for (int i = 0; i < 4; ++i) {
    double y = 636 - i * 24, x0 = 8, x1 = 132;
    Poly band = {{x0 + 6, y - 23}, {x1 - 6, y - 23}, {x1, y - 12}, {x1 - 6, y}, {x0 + 6, y}, {x0, y - 12}};
    drawShape(cr, wobble(band, props, 0.6, 8), {.fill = Color::hex(0x3a322c), .rim = 2, .rimMix = 0.2, .shade = 5, .outline = 2.2});
    for (double tx = x0 + 12; tx < x1 - 8; tx += 9) strokeLine(cr, {{tx, y - 20}, {tx + 3, y - 3}}, 1.4, pal::ink.alpha(0.6));
  }
  Poly top = ellipsePoly(70, 541, 62, 12, 40);
  drawShape(cr, top, {.fill = Color::hex(0x3a322c).lighter(0.06), .rim = 2, .rimMix = 0.25, .shade = 0, .outline = 2.2});
  fillPoly(cr, ellipsePoly(70, 542, 34, 6, 32), pal::ink);
  for (double bx : {862.0, 912.0}) {
    cairo_save(cr);
    cairo_translate(cr, bx, 628 - (bx > 900 ? 6 : 0));
    cairo_scale(cr, 1.3, 1.3);
    drawBarrel(cr, props, bx > 900 ? pal::olivePaint : pal::rust);
    cairo_restore(cr);
  }
  // The yard's far edge is the foot of the block: a thin shadow line.
  Poly foot;
  for (double x = -2; x < W + 2; x += 8) foot.push_back({x, edge(x)});
  foot.push_back({W + 2, edge(W + 2)});
  strokeLine(cr, foot, 2.0, pal::ink.alpha(0.7));
  grain(c, 0.04, ctx.seed("grain"));
  // Darker corners, only where the frame is drawn: the row shows through unchanged.
  Canvas dark(static_cast<int>(W), static_cast<int>(H));
  vignette(dark, 0.45);
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  cairo_set_source_surface(cr, dark.surface(), 0, 0);
  cairo_paint(cr);
  cairo_restore(cr);
}

const Register kFrame{"garage", "frame", [](Context& ctx) {
  Canvas c(960, 640);
  drawFrame(c, ctx);
  ctx.png(c, menuTotal() + "bggarage.png");
}};

// The lamp on its wire, hung from (881, 0): an enamel shade over a bulb and the cone
// of warm light below, faint enough to lie over the vehicle.
const Register kLight{"garage", "lamp", [](Context& ctx) {
  const int W = 1762, H = 799;
  const double cx = W / 2.0, shadeY = 96;
  Canvas c(W, H);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("lamp");
  // The cone: a soft wedge of light, brightest near the bulb.
  Canvas cone(W, H);
  cairo_t* cc = cone.cr();
  Poly wedge = {{cx - 26, shadeY + 8}, {cx + 26, shadeY + 8}, {cx + 430, H}, {cx - 430, H}};
  cairo_pattern_t* pat = cairo_pattern_create_radial(cx, shadeY, 10, cx, shadeY, H - shadeY);
  addStop(pat, 0, pal::sunGlow.alpha(0.42));
  addStop(pat, 0.35, pal::windowWarm.alpha(0.18));
  addStop(pat, 1, pal::windowWarm.alpha(0.0));
  cairo_set_source(cc, pat);
  fillPoly(cc, wedge);
  cairo_pattern_destroy(pat);
  blur(cone, 24);
  c.paint(cone, 0, 0);
  // The pool of light on the yard, where the vehicle stands.
  radialGlow(cr, cx - 60, 440, 260, pal::windowWarm.alpha(0.16), 60);
  // Wire and shade.
  strokeLine(cr, {{cx, 0}, {cx, shadeY - 26}}, 2.2, pal::ink);
  Poly shade = {{cx - 8, shadeY - 28}, {cx + 8, shadeY - 28}, {cx + 40, shadeY + 6}, {cx - 40, shadeY + 6}};
  drawShape(cr, wobble(shade, rng, 0.5, 6), {.fill = kDoorPaint.darker(0.1), .rim = 2.5, .rimMix = 0.4, .shade = 5, .outline = 2.2});
  fillPoly(cr, ellipsePoly(cx, shadeY + 6, 40, 6, 30), pal::paper.darker(0.15));
  radialGlow(cr, cx, shadeY + 10, 46, pal::sunGlow.alpha(0.9), 30);
  fillPoly(cr, ellipsePoly(cx, shadeY + 10, 11, 9, 24), pal::paper);
  inkOutline(cr, ellipsePoly(cx, shadeY + 6, 40, 6, 30), 1.8);
  ctx.png(c, menuTotal() + "garagelight.png");
}};

// The lock badge: a chain across the picture and a padlock on it, kept small enough
// that the vehicle behind it still shows.
const Register kLock{"garage", "lock badge", [](Context& ctx) {
  Canvas c(200, 200);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("lock");
  // Chain links from the upper left to the lower right, behind the lock.
  for (int i = -7; i <= 7; ++i) {
    double t = i / 7.0, x = 100 + t * 96, y = 92 + t * 66;
    bool across = i % 2 != 0;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, std::atan2(66, 96));
    Poly link = across ? rectPoly(-7, -2, 14, 4) : ellipsePoly(0, 0, 8.5, 5, 18);
    drawShape(cr, link, {.fill = pal::concrete.mix(pal::rust, 0.45), .rim = 1.2, .rimMix = 0.45, .shade = 1.5, .outline = 1.6});
    if (!across) fillPoly(cr, ellipsePoly(0, 0, 4.5, 1.6, 14), pal::ink);
    cairo_restore(cr);
  }
  // Shackle
  cairo_new_path(cr);
  cairo_arc(cr, 100, 88, 21, M_PI, 2 * M_PI);
  cairo_line_to(cr, 121, 102);
  cairo_move_to(cr, 79, 102);
  cairo_line_to(cr, 79, 88);
  setColor(cr, pal::ink);
  cairo_set_line_width(cr, 11);
  cairo_stroke_preserve(cr);
  setColor(cr, pal::concrete.mix(pal::rust, 0.3));
  cairo_set_line_width(cr, 6.5);
  cairo_stroke_preserve(cr);
  setColor(cr, pal::paper.alpha(0.35));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Body
  Poly body = wobble(polyOf({68, 100, 132, 100, 137, 106, 137, 150, 131, 156, 69, 156, 63, 150, 63, 106}), rng, 0.6, 8);
  drawShape(cr, body, {.fill = pal::ochre.mix(pal::rust, 0.45), .rim = 3, .rimMix = 0.45, .shade = 9, .shadeAlpha = 0.45, .outline = 0});
  cairo_save(cr);
  tracePoly(cr, body);
  cairo_clip(cr);
  rustSpots(cr, rng, 100, 134, 34, 20, 10, 5);
  scratches(cr, rng, 63, 100, 74, 56, 16, 0.3);
  cairo_restore(cr);
  inkOutline(cr, body, 2.6);
  // Keyhole
  fillPoly(cr, ellipsePoly(100, 122, 6.5, 6.5, 18), pal::ink);
  fillPoly(cr, polyOf({96.5, 124, 103.5, 124, 105.5, 142, 94.5, 142}), pal::ink);
  edgeBand(cr, ellipsePoly(100, 122, 6.5, 6.5, 18), -1.2, -1.2, pal::paper.alpha(0.3));
  for (auto [x, y] : {std::pair{71.0, 108.0}, {129.0, 108.0}, {71.0, 148.0}, {129.0, 148.0}}) rivet(cr, x, y, 2.6);
  grain(c, 0.04, ctx.seed("grain"));
  ctx.png(c, menuTotal() + "carlock.png");
}};

// The exit button's caption: the words under the button's window. The button stands
// at x = 75 / wQ, from 62 to 88 on the screens of the game, so the words keep to the
// part of the window that every screen shares.
const Register kSelect{"garage", "select caption", [](Context& ctx) {
  const Text2 select{"Select", "Выбрать"};
  for (Lang lang : kLanguages) {
    Canvas c(160, 100);
    Rng rng = ctx.rng("plate");  // the same plate in both languages
    menukit::drawPlate(c.cr(), rng, 75, 52);
    drawText(c.cr(), select.in(lang), boxAround(74, 52, 96, 44), {.size = 24, .color = pal::paper, .shadow = true, .align = Align::Center});
    ctx.png(c, menuLang(lang) + "select.png");
  }
}};

}  // namespace
}  // namespace assetgen
