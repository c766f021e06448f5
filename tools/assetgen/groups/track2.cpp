// Race 2: the poisoned woods. A forest road under a sky yellowed by the gas: pines gone
// grey and bare, leaking drums by the road, warning signs, yellow-green fog lying
// between the trunks. The ground is dark forest soil with a mat of dead moss.
#include <cmath>

#include "framework/context.h"
#include "framework/draw.h"
#include "framework/props.h"
#include "framework/scenery.h"
#include "groups/track_common.h"

namespace assetgen {
namespace {

using namespace track;
constexpr int kRace = 2;

const Color kGas = Color::hex(0xb9b46a);          // the yellow-green of the gas
const Color kFarPine = Color::hex(0x7d8275);      // far forest, pale with haze
const Color kMidPine = Color::hex(0x4f5a45);
const Color kNearPine = Color::hex(0x343a2c);
const Color kDeadWood = pal::deadWood.mix(pal::ink, 0.3);

/// A fog band lying on the forest floor, thicker at the bottom.
void fogBand(Canvas& c, double y, double thick, Color col, uint64_t seed) {
  cairo_t* cr = c.cr();
  Rng rng(seed);
  for (double x = -60; x < c.width() + 60; x += rng.range(40, 90)) {
    double w = rng.range(120, 260);
    radialGlow(cr, x, y + rng.range(-thick * 0.3, thick * 0.3), w, col.alpha(col.a * rng.range(0.5, 1)), thick);
  }
}

/// A forest edge: a row of pines standing on a line, their feet in the fog.
void forestRow(cairo_t* cr, Rng& rng, double x0, double x1, double baseY, double hMin, double hMax, Color c, double outline, double bare, double spacing) {
  for (double x = x0; x < x1; x += rng.range(spacing * 0.5, spacing * 1.2)) {
    double h = rng.range(hMin, hMax);
    if (rng.chance(0.2)) deadTree(cr, rng, x, baseY, h * 0.8, c.lighter(0.08), outline);
    else pine(cr, rng, x, baseY + rng.range(0, 12), h, c.mix(kDeadWood, rng.range(0, 0.4)), outline, bare);
  }
}

const Register kSky{"race2", "sky", [](Context& ctx) {
  // sky1 and sky2 side by side: one picture of 3200 cut in two.
  Canvas c(3200, 640);
  paintSky(c, {{0, pal::skyTop.darker(0.1)}, {0.35, pal::skyMid.mix(kGas, 0.25)}, {0.62, kGas.mix(pal::apricot, 0.35)}, {0.78, kGas.lighter(0.2)}, {1, kGas.mix(pal::apricot, 0.2)}});
  sunDisc(c.cr(), 900, 380, 30, pal::sunGlow.mix(kGas, 0.4).alpha(0.9), pal::sunGlow.mix(kGas, 0.3).alpha(0.5));
  Rng rng = ctx.rng("clouds");
  cloudBand(c, rng, {.count = 16, .yMin = 70, .yMax = 330, .wMin = 200, .wMax = 480, .hMin = 26, .hMax = 60, .body = pal::skyMid.mix(kGas, 0.3).darker(0.1).alpha(0.75), .lit = kGas.lighter(0.35)});
  // Long streaks of gas across the low sky.
  for (int i = 0; i < 10; ++i) {
    double y = rng.range(300, 470);
    radialGlow(c.cr(), rng.range(0, 3200), y, rng.range(300, 700), kGas.lighter(0.2).alpha(0.35), rng.range(10, 24));
  }
  mottle(c, 32, 4, 0.04, ctx.seed("mottle"));
  grain(c, 0.03, ctx.seed("grain"));
  writePieces(ctx, c, kRace, {{"sky1.png", 1600}, {"sky2.png", 1600}});
}};

const Register kFarForest{"race2", "far forest", [](Context& ctx) {
  Canvas c(1368, 640);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("far");
  fillPoly(cr, ridge({.x0 = 0, .x1 = 1368, .baseY = 452, .amp = 22, .bottom = 640, .feature = 260}, ctx.seed("hill")), kFarPine.mix(kGas, 0.35));
  forestRow(cr, rng, -20, 1390, 460, 50, 110, kFarPine.mix(kGas, 0.2), 0, 0.3, 16);
  fillPoly(cr, rectPoly(0, 470, 1368, 170), kFarPine.mix(kGas, 0.3));
  fogBand(c, 470, 26, kGas.lighter(0.25).alpha(0.55), ctx.seed("fog"));
  grain(c, 0.02, ctx.seed("grain"));
  ctx.png(c, dirOf(kRace) + "bg2.png");
}};

const Register kNearForest{"race2", "near forest", [](Context& ctx) {
  Canvas c(1600, 640);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("near");
  forestRow(cr, rng, -30, 1630, 488, 120, 230, kMidPine, 0, 0.55, 34);
  auto ground = ridgeHeight({.x0 = 0, .x1 = 1600, .baseY = 492, .amp = 10, .bottom = 640, .feature = 180}, ctx.seed("floor"));
  fillPoly(cr, ridge({.x0 = 0, .x1 = 1600, .baseY = 492, .amp = 10, .bottom = 640, .feature = 180}, ctx.seed("floor")), kMidPine.mix(pal::umber, 0.3));
  // A ruined forester's hut in a clearing, a watch tower beyond it.
  building(cr, rng, {.x = 610, .base = ground(660), .w = 110, .h = 70, .floors = 1, .wall = pal::umber.mix(kMidPine, 0.4), .broken = 0.8, .bricks = false, .outline = 0});
  drawMast(cr, rng, 1180, ground(1180), ground(1180) - 170, 22);
  fillPoly(cr, rectPoly(1160, ground(1180) - 190, 40, 22), kMidPine.darker(0.2));
  fogBand(c, 500, 30, kGas.alpha(0.5), ctx.seed("fog"));
  haze(c, kGas.mix(pal::skyMid, 0.4).alpha(0.25));
  grain(c, 0.025, ctx.seed("grain"));
  ctx.png(c, dirOf(kRace) + "bg.png");
}};

/// A leaking drum with a puddle of green ooze.
void leakingDrum(cairo_t* cr, Rng& rng, double x, double base, double angle) {
  fillPoly(cr, ellipsePoly(x + 18, base + 1, 34, 4, 20), Color::hex(0x9fb33a).alpha(0.8));
  cairo_save(cr);
  cairo_translate(cr, x, base);
  cairo_rotate(cr, angle);
  drawBarrel(cr, rng, rng.chance(0.5) ? pal::rust : Color::hex(0x6f7a3a));
  cairo_restore(cr);
  inkOutline(cr, ellipsePoly(x + 18, base + 1, 34, 4, 20), 1.2, true, pal::ink.alpha(0.5));
}

void backObjects(Canvas& c, const Surface& s, Context& ctx) {
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("behind");
  auto base = s.at(6);
  // Trunks right behind the road, dense, with the fog among them.
  for (double x = 30; x < kWorldW; x += rng.range(70, 170)) {
    double h = rng.range(170, 300);
    if (rng.chance(0.3)) deadTree(cr, rng, x, base(x), h * 0.7, kDeadWood, 1.0);
    else pine(cr, rng, x, base(x) + 2, h, kNearPine.mix(kDeadWood, rng.range(0.1, 0.6)), 1.0, rng.range(0.4, 0.9));
  }
  for (double x : {380.0, 1720.0, 2990.0, 4460.0, 5800.0}) warningSign(cr, rng, x, base(x), 70, rng.chance(0.5) ? Sign::Danger : Sign::Radiation, rng.range(-0.15, 0.15));
  for (double x : {820.0, 2420.0, 3700.0, 5150.0}) leakingDrum(cr, rng, x, base(x) + 2, rng.range(-0.3, 0.3));
  // Fallen trunks along the verge.
  for (double x : {1250.0, 3340.0, 4900.0}) {
    double len = rng.range(160, 240);
    Poly log = {{x, base(x) - 4}, {x + len, base(x + len) - 16}, {x + len + 4, base(x + len) - 2}, {x + 2, base(x) + 6}};
    drawShape(cr, wobble(log, rng, 1.2, 10), {.fill = kDeadWood.darker(0.2), .rim = 2, .shade = 4, .outline = 2});
  }
  wreck(cr, rng, 2050, base(2050), 0.12, 0.9, pal::rust.mix(kMidPine, 0.3));
  // The fog lies in the dips.
  for (double x = 0; x < kWorldW; x += 60) {
    double y = base(x);
    radialGlow(cr, x, y - 10, rng.range(90, 160), kGas.lighter(0.15).alpha(0.35), 28);
  }
}

const Register kSegments{"race2", "ground segments", [](Context& ctx) {
  Surface s = loadSurface(ctx, kRace);
  Canvas world(kWorldW, kSegH);
  Canvas back(kWorldW, kSegH);
  backObjects(back, s, ctx);
  haze(back, kGas.mix(pal::skyMid, 0.3).alpha(0.2));
  world.paint(back, 0, 0);
  Rng moss = ctx.rng("moss");
  paintGround(world, s,
              {.soilTop = pal::darkUmber.mix(kMidPine, 0.3),
               .soilMid = pal::darkUmber,
               .soilBottom = pal::ink.lighter(0.08),
               .stones = 300,
               .stone = pal::concreteDark.mix(kMidPine, 0.3),
               .top = Top::Grass,
               .crust = kMidPine.mix(kGas, 0.25),
               .crustDepth = 12,
               .sunEdge = kGas.lighter(0.3),
               .grass = kGas.mix(pal::olive, 0.5),
               .grassDensity = 0.5,
               .grassHeight = 12},
              ctx);
  // Needles and cones on the moss.
  for (int i = 0; i < 900; ++i) {
    double x = moss.range(0, kWorldW);
    fillPoly(world.cr(), ellipsePoly(x, s.y(x) + moss.range(2, 9), moss.range(1, 3), 1, 6), pal::lightRust.alpha(0.6));
  }
  writeSegments(ctx, world, kRace, "", "");
}};

const Register kHazeMark{"race2", "haze mark", [](Context& ctx) {
  // One patch of the gas (t2.png, shown at this size over the screen, pulsing): a sickly
  // yellow-green cloud with a darker, oily core and curls at its edge. Even at full
  // alpha it stays see-through, so it never hides the vehicle or the road.
  Canvas c(320, 200);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("puffs");
  const Color gas = kGas.mix(Color::hex(0x9fc23a), 0.55);
  for (int i = 0; i < 16; ++i) {
    double x = 160 + rng.gauss() * 45, y = 104 + rng.gauss() * 20;
    double r = rng.range(34, 62);
    radialGlow(cr, x, y, r, gas.alpha(rng.range(0.16, 0.3)), r * rng.range(0.55, 0.8));
  }
  for (int i = 0; i < 6; ++i) {  // the denser, darker core
    double x = 160 + rng.gauss() * 26, y = 106 + rng.gauss() * 10;
    radialGlow(cr, x, y, rng.range(22, 36), gas.mix(pal::oliveDark, 0.45).alpha(0.2), rng.range(14, 22));
  }
  for (int i = 0; i < 5; ++i) {  // curls of vapour at the edge
    double a = rng.range(0, 2 * M_PI), x = 160 + std::cos(a) * 100, y = 100 + std::sin(a) * 52;
    cairo_set_line_width(cr, rng.range(3, 6));
    cairo_set_source_rgba(cr, gas.lighter(0.25).r, gas.lighter(0.25).g, gas.lighter(0.25).b, 0.22);
    cairo_arc(cr, x, y, rng.range(10, 20), a, a + rng.range(2.2, 3.6));
    cairo_stroke(cr);
  }
  blur(c, 5);
  grain(c, 0.04, ctx.seed("grain"));
  ctx.png(c, dirOf(kRace) + "t2.png");
}};

const Register kMusic{"race2", "music", [](Context& ctx) {
  // A tense walk through the fog: slow, minor, the wind in the dead branches.
  raceMusic(ctx, kRace,
            {.bpm = 92,
             .bars = 12,
             .root = 40,
             .progression = {0, 1, -2, -4},
             .minor = true,
             .kick = "x.........x.....",
             .snare = "....x.......x..x",
             .hat = "x.x.x.x.x.x.x.x.",
             .bass = "x..x..x...x..x..",
             .riff = {4, -99, 3, -99, 2, -99, -99, 0, -99, -99, 1, -99, 2, -99, -99, -99},
             .riffFromBar = 4,
             .hatGain = 0.08,
             .bassGain = 0.45,
             .leadGain = 0.16,
             .padGain = 0.14,
             .leadBright = 0.45,
             .texture = Texture::Wind,
             .textureGain = 0.16,
             .reverb = 0.3});
}};

}  // namespace
}  // namespace assetgen
