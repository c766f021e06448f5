// Race 5: the anomaly field. A bruised violet sky with streaks of strange light, a
// horizon where rocks hang in the air, birches bent into hoops and a helicopter that came
// down long ago; craters in the ground with faintly glowing cracks; twisted trees in front.
#include <cmath>

#include "framework/context.h"
#include "framework/draw.h"
#include "framework/noise.h"
#include "framework/props.h"
#include "framework/scenery.h"
#include "framework/targets.h"
#include "groups/hazard_fx.h"
#include "groups/track_common.h"

namespace assetgen {
namespace {

using namespace track;
constexpr int kRace = 5;

const Color kSkyTop = Color::hex(0x403c55);
const Color kSkyMid = Color::hex(0x786c8a);
const Color kHorizon = Color::hex(0xc09a98);
const Color kGlow = Color::hex(0x9fd6e0);
const Color kFar = Color::hex(0x6c6478);
const Color kMid = Color::hex(0x4d4656);

/// The sky at height y of a 640-high picture, the same in the cloud band and below it.
void skyGradient(Canvas& c, double offsetY) {
  cairo_t* cr = c.cr();
  setLinear(cr, 0, -offsetY, 0, 640 - offsetY, {{0, kSkyTop.darker(0.15)}, {0.3, kSkyTop.mix(kSkyMid, 0.6)}, {0.55, kSkyMid}, {0.7, kHorizon}, {1, kHorizon.lighter(0.1)}});
  cairo_paint(cr);
}

const Register kSky{"race5", "sky band", [](Context& ctx) {
  // sky1 and sky2 side by side, repeated by the two chained groups: one band of 2179 that joins itself.
  const int W = 2179;
  Canvas c(W, 350);
  skyGradient(c, 0);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("streaks");
  for (int i = 0; i < 7; ++i) {  // long bands of pale light, like a slow aurora
    double x = rng.range(0, W), y = rng.range(40, 250), len = rng.range(300, 700);
    Rng shape = rng.fork();
    tiled(x, len, W, [&](double px) {
      Rng r = shape;
      for (int k = 0; k < 10; ++k) radialGlow(cr, px - len / 2 + len * k / 9.0, y + std::sin(k * 0.7) * 14 + r.range(-4, 4), len * 0.12, kGlow.alpha(0.18), 12);
    });
  }
  cloudBand(c, rng, {.count = 10, .yMin = 60, .yMax = 300, .wMin = 200, .wMax = 420, .hMin = 24, .hMax = 52, .body = kSkyTop.mix(kSkyMid, 0.4).alpha(0.85), .lit = kHorizon.lighter(0.2)});
  grain(c, 0.03, ctx.seed("grain"));
  writePieces(ctx, c, kRace, {{"sky1.png", 1600}, {"sky2.png", 579}});
}};

const Register kHorizonLayer{"race5", "horizon", [](Context& ctx) {
  // bg.png: the sky below the cloud band, fading in, and the far field.
  Canvas c(1600, 640);
  cairo_t* cr = c.cr();
  Canvas sky(1600, 640);
  skyGradient(sky, 0);
  cairo_save(sky.cr());
  cairo_set_operator(sky.cr(), CAIRO_OPERATOR_DEST_IN);
  setLinear(sky.cr(), 0, 250, 0, 320, {{0, pal::ink.alpha(0)}, {1, pal::ink}});
  cairo_paint(sky.cr());
  cairo_restore(sky.cr());
  c.paint(sky, 0, 0);
  // A dome of light over the heart of the field, and rocks hanging in the air.
  radialGlow(cr, 1050, 470, 260, kGlow.alpha(0.35), 120);
  Rng rng = ctx.rng("rocks");
  for (int i = 0; i < 9; ++i) {
    double x = 880 + rng.range(-180, 180), y = rng.range(330, 430), r = rng.range(5, 16);
    fillPoly(cr, wobble(ellipsePoly(x, y, r * 1.4, r, 12), rng, r * 0.2, 4), kFar.darker(0.1));
  }
  fillPoly(cr, ridge({.x0 = 0, .x1 = 1600, .baseY = 470, .amp = 26, .bottom = 640, .feature = 280}, ctx.seed("hills")), kFar);
  Rng trees = ctx.rng("trees");
  for (double x = 20; x < 1600; x += trees.range(30, 90)) deadTree(cr, trees, x, 478 + trees.range(-6, 6), trees.range(20, 46), kFar.darker(0.12));
  fillPoly(cr, ridge({.x0 = 0, .x1 = 1600, .baseY = 500, .amp = 12, .bottom = 640, .feature = 200}, ctx.seed("near")), kFar.darker(0.15));
  grain(c, 0.025, ctx.seed("grain"));
  ctx.png(c, dirOf(kRace) + "bg.png");
}};

/// A birch bent over into a hoop, its crown touching the ground.
void bentBirch(cairo_t* cr, Rng& rng, double x, double groundY, double size, Color bark, double outline) {
  Poly trunk;
  for (int i = 0; i <= 16; ++i) {
    double a = M_PI * i / 16;
    trunk.push_back({x + size * (1 - std::cos(a)) * 0.5, groundY - std::sin(a) * size * 0.8});
  }
  strokeLine(cr, trunk, std::max(3.0, size * 0.06) + outline, pal::ink);
  strokeLine(cr, trunk, std::max(3.0, size * 0.06), bark);
  for (size_t i = 2; i + 2 < trunk.size(); i += 2)  // the birch's dark marks
    strokeLine(cr, {trunk[i], {trunk[i].x + 3, trunk[i].y + 1}}, 2.5, pal::ink.alpha(0.7));
  for (int k = 0; k < 6; ++k)  // twigs at the crown
    strokeLine(cr, {{x + size, groundY}, {x + size + rng.range(-14, 14), groundY - rng.range(4, 18)}}, 1.2, bark.darker(0.3));
}

const Register kField{"race5", "middle field", [](Context& ctx) {
  // bg2.png, laid twice side by side: it joins itself.
  const int W = 1692;
  Canvas c(W, 640);
  cairo_t* cr = c.cr();
  Ridge r{.x0 = 0, .x1 = W, .baseY = 492, .amp = 12, .bottom = 640, .feature = 240, .period = W};
  auto y = ridgeHeight(r, ctx.seed("ground"));
  Rng rng = ctx.rng("things");
  for (double x = 60; x < W; x += rng.range(140, 260)) {
    double s = rng.range(60, 110);
    Rng shape = rng.fork();
    tiled(x, s + 20, W, [&](double px) {
      Rng t = shape;
      bentBirch(cr, t, px, y(px) + 2, s, kMid.lighter(0.35), 0);
    });
  }
  // The helicopter: a fuselage nose-down in the ground, its rotor bent.
  Poly heli = polyOf({700, 500, 770, 438, 860, 424, 900, 440, 880, 470, 760, 512});
  fillPoly(cr, heli, kMid.darker(0.1));
  strokeLine(cr, {{780, 430}, {700, 380}}, 4, kMid.darker(0.15));
  strokeLine(cr, {{780, 430}, {880, 396}}, 4, kMid.darker(0.15));
  fillPoly(cr, rectPoly(880, 432, 90, 8), kMid.darker(0.1));
  building(cr, rng, {.x = 1180, .base = y(1250) + 2, .w = 140, .h = 60, .floors = 1, .wall = kMid.lighter(0.1), .broken = 0.5, .outline = 0});
  for (double gx : {420.0, 1010.0, 1500.0})  // shimmering spots
    radialGlow(cr, gx, y(gx) - 12, 60, kGlow.alpha(0.45), 26);
  fillPoly(cr, ridge(r, ctx.seed("ground")), kMid);
  haze(c, kSkyMid.mix(kHorizon, 0.4).alpha(0.2));
  grain(c, 0.025, ctx.seed("grain"));
  ctx.png(c, dirOf(kRace) + "bg2.png");
}};

void backObjects(Canvas& c, const Surface& s, Context& ctx) {
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("behind");
  auto base = s.at(6);
  for (double x : {250.0, 1180.0, 2050.0, 3330.0, 4150.0, 5150.0, 5980.0}) bentBirch(cr, rng, x, base(x), rng.range(80, 130), pal::paper.mix(pal::concrete, 0.45), 1.5);
  for (double x : {700.0, 1700.0, 2580.0, 3900.0, 4500.0, 5650.0}) deadTree(cr, rng, x, base(x), rng.range(110, 170), pal::deadWood.mix(kMid, 0.4), 1.0);
  // Concrete slabs thrown up and left leaning, bent fence posts.
  for (double x : {950.0, 2700.0, 3700.0, 5300.0}) {
    cairo_save(cr);
    cairo_translate(cr, x, base(x) + 4);
    cairo_rotate(cr, rng.range(-0.5, 0.5));
    drawShape(cr, wobble(rectPoly(-40, -70, 80, 70), rng, 1, 8), {.fill = pal::concrete.mix(kMid, 0.3), .rim = 2, .shade = 6, .outline = 2});
    cairo_restore(cr);
  }
  for (double x : {1500.0, 3100.0, 4800.0}) warningSign(cr, rng, x, base(x), 64, Sign::Danger, rng.range(-0.3, 0.3));
  for (double x = 0; x < kWorldW; x += rng.range(300, 600)) radialGlow(cr, x, base(x) - 20, 80, kGlow.alpha(0.25), 40);
}

const Register kSegments{"race5", "ground segments", [](Context& ctx) {
  Surface s = loadSurface(ctx, kRace);
  Canvas world(kWorldW, kSegH);
  Canvas back(kWorldW, kSegH);
  backObjects(back, s, ctx);
  haze(back, kSkyMid.mix(kHorizon, 0.4).alpha(0.2));
  world.paint(back, 0, 0);
  paintGround(world, s,
              {.soilTop = kFar.mix(pal::umber, 0.5),
               .soilMid = pal::umber.mix(kMid, 0.5),
               .soilBottom = pal::ink.lighter(0.1),
               .strata = {{34, 10, kGlow.alpha(0.12)}, {70, 20, pal::ink.alpha(0.2)}, {130, 14, kFar.alpha(0.3)}, {200, 30, pal::ink.alpha(0.2)}},
               .stones = 380,
               .stone = pal::concrete.mix(kFar, 0.4),
               .top = Top::Ash,
               .crust = kMid.mix(pal::olive, 0.35),
               .crustDepth = 11,
               .sunEdge = kHorizon.lighter(0.2),
               .grass = pal::olive.mix(kFar, 0.4),
               .grassDensity = 0.3,
               .grassHeight = 12},
              ctx);
  // Cracks in the soil that glow faintly.
  cairo_t* cr = world.cr();
  Rng rng = ctx.rng("cracks");
  for (int i = 0; i < 60; ++i) {
    double x = rng.range(0, kWorldW), y = s.y(x) + rng.range(16, 60);
    Poly crack = {{x, y}};
    for (int k = 0; k < 5; ++k) crack.push_back({crack.back().x + rng.range(4, 14), crack.back().y + rng.range(-6, 8)});
    strokeLine(cr, crack, 3, kGlow.alpha(0.25));
    strokeLine(cr, crack, 1.2, kGlow.lighter(0.3).alpha(0.7));
  }
  writeSegments(ctx, world, kRace, "", "");
}};

const Register kTrees{"race5", "trees", [](Context& ctx) {
  // Twisted trees in front of the field, rooted below the bottom edge; a stone or two floating.
  Canvas c(kWorldW, kSegH);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("trees");
  for (double x : {520.0, 1750.0, 3180.0, 4620.0, 6000.0}) deadTree(cr, rng, x, kSegH + 60, rng.range(220, 300), pal::ink.mix(kMid, 0.3), 1.2);
  for (double x : {900.0, 2900.0, 5000.0}) {
    double y = rng.range(60, 140), r = rng.range(12, 22);
    drawShape(cr, wobble(ellipsePoly(x, y, r * 1.5, r, 14), rng, r * 0.2, 5), {.fill = kMid.darker(0.2), .rim = 2, .rimMix = 0.3, .shade = 4, .outline = 2});
    radialGlow(cr, x, y + r * 1.6, r * 2, kGlow.alpha(0.3), r * 0.6);
  }
  grain(c, 0.04, ctx.seed("grain"));
  writeSegments(ctx, c, kRace, "", "tree");
}};

const Register kMusic{"race5", "music", [](Context& ctx) {
  // Wavering and strange: a whole-tone feel over a slow beat, glassy chirps.
  raceMusic(ctx, kRace,
            {.bpm = 88,
             .bars = 12,
             .root = 42,
             .progression = {0, 2, -2, 1},
             .minor = true,
             .kick = "x.......x..x....",
             .snare = "........x.......",
             .hat = "..x...x...x..xx.",
             .bass = "x.....x...x.....",
             .riff = {4, -99, -99, 6, -99, 5, -99, -99, 2, -99, 3, -99, -99, 1, -99, -99},
             .riffFromBar = 2,
             .hatGain = 0.07,
             .bassGain = 0.45,
             .leadGain = 0.16,
             .padGain = 0.16,
             .leadBright = 0.35,
             .texture = Texture::Shimmer,
             .textureGain = 0.12,
             .reverb = 0.38});
}};

// ---- the anomalies, the hit flash and their sounds -----------------------------------

const Color kAnomalyCore = Color::hex(0xf4fbff);
const Color kAnomalyRing = Color::hex(0xff5ad0);  // hot magenta: nothing else on the track has it
const Color kAnomalyCold = Color::hex(0x6ff3ff);

const Register kSplash{"race5", "anomaly sheet", [](Context& ctx) {
  // tr5.png: 4 frames of 69 x 41, an anomaly lying on the ground: a lens of bent light
  // whose rings run outwards and whose sparks jump; looping every 200 ms.
  hazard::writeSheet(ctx, dirOf(kRace) + "tr5.png", 69, 41, 4, [&](cairo_t* cr, int k) {
    const double cx = 34.5, cy = 24, phase = k / 4.0;
    radialGlow(cr, cx, cy, 34, kAnomalyRing.alpha(0.45), 18);
    radialGlow(cr, cx, cy, 22, kAnomalyCold.alpha(0.7), 12);
    for (int r = 0; r < 3; ++r) {  // rings running out
      const double t = std::fmod(r / 3.0 + phase, 1.0);
      Poly ring = ellipsePoly(cx, cy, 6 + 26 * t, 3 + 13 * t, 28);
      strokeLine(cr, ring, 2.2, kAnomalyRing.alpha(0.95 * (1 - t * 0.7)));
      ring.push_back(ring.front());
      strokeLine(cr, ring, 0.9, kAnomalyCore.alpha(0.8 * (1 - t)));
    }
    radialGlow(cr, cx, cy, 9, kAnomalyCore, 5);
    Rng rng(seedOf("race5/anomaly") + k);
    for (int i = 0; i < 4; ++i) {  // sparks thrown up
      const double a = rng.range(-M_PI * 0.95, -M_PI * 0.05), len = rng.range(9, 17);
      hazard::bolt(cr, rng, cx, cy, cx + std::cos(a) * len * 1.6, cy + std::sin(a) * len, 1.0, kAnomalyCore, kAnomalyCold.alpha(0.8));
    }
    inkOutline(cr, ellipsePoly(cx, cy + 1, 30, 11, 32), 1.5, true, pal::ink.alpha(0.55));
  });
}};

const Register kFlash{"race5", "hit flash sheet", [](Context& ctx) {
  // flash.png: 8 frames of 151 x 143, looping every 500 ms: a burst of white light with
  // jagged rays, swelling and shrinking (races 5 and 9 show it where a danger strikes).
  hazard::writeSheet(ctx, dirOf(kRace) + "flash.png", 151, 143, 8, [&](cairo_t* cr, int k) {
    const double cx = 75.5, cy = 71.5, pulse = 0.6 + 0.4 * std::sin(k * M_PI / 4);
    radialGlow(cr, cx, cy, 70 * pulse, Color::hex(0xfff2a0).alpha(0.55));
    radialGlow(cr, cx, cy, 40 * pulse, kAnomalyCold.alpha(0.8));
    Rng rng(seedOf("race5/flash") + k);
    for (int i = 0; i < 9; ++i) {
      const double a = i * 2 * M_PI / 9 + rng.range(-0.3, 0.3), len = rng.range(40, 68) * (0.7 + 0.3 * pulse);
      hazard::bolt(cr, rng, cx, cy, cx + std::cos(a) * len, cy + std::sin(a) * len, 2.2, kAnomalyCore, kAnomalyCold.alpha(0.9));
    }
    radialGlow(cr, cx, cy, 22 * (0.8 + 0.2 * pulse), kAnomalyCore);
  });
}};

const Register kAnomalySounds{"race5", "anomaly sounds", [](Context& ctx) {
  using namespace synth;
  Rng rng = ctx.rng("hum");
  // anomaly.mp3: the field wakes: a rising warble over a crackle, 0.9 s.
  const double s1 = 0.9;
  Mono warble(static_cast<size_t>(s1 * kRate));
  double ph = 0;
  for (size_t i = 0; i < warble.size(); ++i) {
    const double t = double(i) / kRate;
    ph += (220 + 260 * t + 40 * std::sin(t * 2 * M_PI * 11)) / kRate;
    warble[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * ph) * std::sin(M_PI * t / s1));
  }
  Mono crack = hazard::crackle(rng, s1, 40, 120, [&](double t) { return 0.5 * std::sin(M_PI * t / s1); });
  for (size_t i = 0; i < warble.size(); ++i) warble[i] += crack[i];
  hazard::writeEffect(ctx, soundsDir() + "race/anomaly.mp3", warble);
  // hit5.mp3: struck by it: a sharp electric crack, 0.45 s.
  Mono hit = hazard::crackle(rng, 0.45, 400, 90, [](double t) { return std::exp(-t * 9); });
  Mono thump = hazard::noiseBand(rng, 0.45, 40, 300, [](double t) { return std::exp(-t * 14) * 1.4; });
  for (size_t i = 0; i < hit.size(); ++i) hit[i] += thump[i];
  hazard::writeEffect(ctx, soundsDir() + "race/hit5.mp3", hit);
}};

}  // namespace
}  // namespace assetgen
