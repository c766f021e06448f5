// Race 6: the burning factory. A smoky orange sky, the works still burning on the
// horizon, halls with fire in their windows close by, smoke drifting across at three
// depths; the yard is cracked concrete and cinders, and pipes and girders pass in front.
#include <cmath>
#include <vector>

#include "framework/context.h"
#include "framework/draw.h"
#include "framework/props.h"
#include "framework/scenery.h"
#include "framework/targets.h"
#include "groups/hazard_fx.h"
#include "groups/track_common.h"

namespace assetgen {
namespace {

using namespace track;
constexpr int kRace = 6;

const Color kSmokeTop = Color::hex(0x4a3a34);
const Color kOrange = Color::hex(0xd9853e);
const Color kFlame = Color::hex(0xf2b24a);
const Color kSmoke = Color::hex(0x5b4e48);
const Color kFarWorks = Color::hex(0x6e4a3a);
const Color kNearWorks = Color::hex(0x46322a);

const Register kSky{"race6", "sky", [](Context& ctx) {
  Canvas c(1600, 640);
  paintSky(
      c, {{0, kSmokeTop.darker(0.2)}, {0.28, kSmokeTop.mix(kOrange, 0.35)}, {0.55, kOrange.mix(pal::rust, 0.3)}, {0.72, kOrange}, {0.86, kFlame.mix(kOrange, 0.4)}, {1, kOrange.mix(pal::rust, 0.2)}});
  sunDisc(c.cr(), 1100, 300, 24, kFlame.lighter(0.3).alpha(0.8), kFlame.alpha(0.35));
  Rng rng = ctx.rng("smoke");
  for (int i = 0; i < 26; ++i) smokePuff(c.cr(), rng, rng.range(0, 1600), rng.range(20, 220), rng.range(120, 300), rng.range(40, 90), kSmokeTop.alpha(0.3));
  mottle(c, 24, 5, 0.05, ctx.seed("mottle"));
  grain(c, 0.03, ctx.seed("grain"));
  ctx.png(c, dirOf(kRace) + "sky.png");
}};

const Register kSmokeBands{"race6", "smoke bands", [](Context& ctx) {
  // sky1 and sky2: smoke in the upper half, transparent elsewhere. Each cloud group lays
  // them side by side and chains them, so the pair joins itself both ways.
  const int W = 3200;
  Canvas c(W, 640);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("bands");
  for (int i = 0; i < 46; ++i) {
    double x = rng.range(0, W), y = rng.range(120, 380), w = rng.range(160, 380), h = rng.range(40, 110);
    Rng shape = rng.fork();
    Color col = (rng.chance(0.7) ? kSmoke : kSmokeTop).alpha(rng.range(0.15, 0.35));
    tiled(x, w, W, [&](double px) {
      Rng r = shape;
      smokePuff(cr, r, px, y, w, h, col);
    });
  }
  // The glow of the fires on the smoke's underside.
  for (int i = 0; i < 12; ++i) {
    double x = rng.range(0, W), y = rng.range(300, 400);
    tiled(x, 200, W, [&](double px) { radialGlow(cr, px, y, 200, kOrange.alpha(0.12), 50); });
  }
  writePieces(ctx, c, kRace, {{"sky1.png", 1600}, {"sky2.png", 1600}});
}};

/// Fire in a broken window or on a roof: a glow and a few tongues of flame.
void flames(cairo_t* cr, Rng& rng, double x, double y, double size) {
  radialGlow(cr, x, y, size * 2.4, kFlame.alpha(0.45), size * 1.6);
  for (int i = 0; i < 5; ++i) {
    double fx = x + rng.range(-0.5, 0.5) * size, h = size * rng.range(0.8, 1.6), w = size * rng.range(0.25, 0.45);
    Poly tongue = polyOf({fx - w, y, fx - w * 0.4, y - h * 0.6, fx + rng.range(-w, w) * 0.5, y - h, fx + w * 0.4, y - h * 0.5, fx + w, y});
    fillPoly(cr, tongue, (i % 2 ? kFlame : kOrange).alpha(0.85));
  }
}

const Register kFarWorksLayer{"race6", "far works", [](Context& ctx) {
  Canvas c(1600, 640);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("works");
  skyline(cr, rng, {.x0 = 0, .x1 = 1600, .groundY = 468, .minH = 60, .maxH = 180, .color = kFarWorks, .windowChance = 0.3, .window = kFlame.alpha(0.6), .ruin = 0.4, .scale = 1.2});
  for (double x : {180.0, 520.0, 940.0, 1330.0}) {
    Pt top = chimney(cr, rng, x, 470, rng.range(170, 230), 22, kFarWorks.darker(0.1), 0);
    smokePlume(cr, rng, top.x, top.y, 240, 22, 0.9, kSmokeTop.alpha(0.55));
  }
  for (double x : {300.0, 760.0, 1150.0}) flames(cr, rng, x, 470 - rng.range(30, 80), 18);
  fillPoly(cr, rectPoly(0, 466, 1600, 174), kFarWorks.darker(0.12));
  haze(c, kOrange.alpha(0.22));
  grain(c, 0.02, ctx.seed("grain"));
  ctx.png(c, dirOf(kRace) + "bg.png");
}};

const Register kNearWorksLayer{"race6", "near works", [](Context& ctx) {
  // bg21 and bg22 side by side: halls, gantries and pipe bridges, fire in the windows.
  const int W = 3200;
  Canvas c(W, 640);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("halls");
  const double base = 500;
  for (double x = -40; x < W; x += rng.range(260, 420)) {
    double w = rng.range(180, 300), h = rng.range(120, 220);
    building(cr, rng,
             {.x = x, .base = base, .w = w, .h = h, .floors = rng.between(2, 4), .wall = kNearWorks.lighter(rng.range(0, 0.1)), .lit = 0.0, .broken = 0.6, .bricks = rng.chance(0.5), .outline = 0});
    for (int k = 0; k < 3; ++k) flames(cr, rng, x + rng.range(0.2, 0.8) * w, base - rng.range(0.3, 0.9) * h, rng.range(10, 18));
    if (rng.chance(0.5)) {
      Pt top = chimney(cr, rng, x + w * 0.8, base - h, rng.range(80, 140), 18, kNearWorks.darker(0.1), 0);
      smokePlume(cr, rng, top.x, top.y, 200, 18, 0.8, kSmokeTop.alpha(0.5));
    }
  }
  // A pipe bridge across the whole band, with its supports.
  for (double x = 40; x < W; x += 180) fillPoly(cr, rectPoly(x, 360, 8, base - 360), kNearWorks.darker(0.2));
  fillPoly(cr, rectPoly(0, 352, W, 12), kNearWorks.darker(0.15));
  fillPoly(cr, rectPoly(0, 368, W, 8), kNearWorks.darker(0.1));
  fillPoly(cr, rectPoly(0, base - 2, W, 140), kNearWorks.darker(0.2));
  haze(c, kOrange.alpha(0.12));
  grain(c, 0.025, ctx.seed("grain"));
  writePieces(ctx, c, kRace, {{"bg21.png", 1600}, {"bg22.png", 1600}});
}};

void backObjects(Canvas& c, const Surface& s, Context& ctx) {
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("behind");
  auto base = s.at(6);
  // Sheds and walls along the yard, a crane, drums and gas cylinders.
  for (double x : {60.0, 1750.0, 3350.0, 4300.0, 5650.0}) {
    double w = rng.range(150, 220);
    building(cr, rng, {.x = x, .base = base(x + w / 2) + 6, .w = w, .h = rng.range(90, 150), .floors = 2, .wall = pal::concreteDark.mix(pal::rust, 0.3), .broken = 0.5, .bricks = true, .outline = 2});
  }
  drawMast(cr, rng, 2300, base(2300), base(2300) - 230, 26);
  strokeLine(cr, {{2300, base(2300) - 230}, {2520, base(2300) - 236}}, 8, pal::rust.darker(0.3));
  strokeLine(cr, {{2500, base(2300) - 234}, {2500, base(2300) - 120}}, 1.5, pal::ink);
  for (double x : {900.0, 1200.0, 3900.0, 5000.0, 6200.0}) {
    for (int k = 0; k < 3; ++k) {
      cairo_save(cr);
      cairo_translate(cr, x + k * 34, base(x + k * 34) + 2);
      drawBarrel(cr, rng, rng.chance(0.5) ? pal::rust : pal::concreteDark);
      cairo_restore(cr);
    }
  }
  for (double x : {700.0, 2650.0, 4550.0, 6000.0}) tank(cr, rng, x, base(x), 70, 90, pal::rust.mix(pal::concrete, 0.3), 2, true);
  for (double x : {1600.0, 3000.0, 5400.0}) flames(cr, rng, x, base(x), 24);
}

const Register kSegments{"race6", "ground segments", [](Context& ctx) {
  Surface s = loadSurface(ctx, kRace);
  Canvas world(kWorldW, kSegH);
  Canvas back(kWorldW, kSegH);
  backObjects(back, s, ctx);
  haze(back, kOrange.mix(kSmoke, 0.4).alpha(0.22));
  world.paint(back, 0, 0);
  paintGround(world, s,
              {.soilTop = pal::concreteDark.mix(pal::umber, 0.4),
               .soilMid = pal::umber.mix(pal::ink, 0.3),
               .soilBottom = pal::ink.lighter(0.08),
               .strata = {{30, 18, pal::ink.alpha(0.25)}, {80, 10, pal::rust.alpha(0.3)}, {140, 26, pal::ink.alpha(0.2)}},
               .stones = 420,
               .stone = pal::concrete.mix(pal::rust, 0.2),
               .stoneSize = 10,
               .top = Top::Concrete,
               .crust = pal::concrete.mix(pal::concreteDark, 0.5),
               .crustDepth = 14,
               .sunEdge = kFlame.mix(pal::concrete, 0.4),
               .grass = pal::olive.alpha(0)},
              ctx);
  // Scorch marks and rails set into the concrete.
  cairo_t* cr = world.cr();
  Rng rng = ctx.rng("scorch");
  for (int i = 0; i < 30; ++i) {
    double x = rng.range(0, kWorldW);
    radialGlow(cr, x, s.y(x) + 4, rng.range(30, 80), pal::ink.alpha(0.45), 8);
  }
  writeSegments(ctx, world, kRace, "", "");
}};

const Register kFront{"race6", "front", [](Context& ctx) {
  // fg1, fg2 repeated: pipes, girders and a fence at the bottom edge; the pair joins both ways.
  const int W = 3200;
  Canvas c(W, kSegH);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("front");
  const Color dark = pal::ink.mix(kNearWorks, 0.3);
  // A long pipe running along, on low supports.
  for (double x = 60; x < W; x += 240) fillPoly(cr, rectPoly(x, kSegH - 40, 10, 40), dark);
  drawShape(cr, rectPoly(-10, kSegH - 52, W + 20, 16), {.fill = dark.lighter(0.1), .rim = 2, .rimMix = 0.2, .shade = 0, .outline = 2});
  for (double x = 120; x < W; x += rng.range(500, 800)) {  // a girder standing up close
    double h = rng.range(160, 260);
    Rng shape = rng.fork();
    tiled(x, 20, W, [&](double px) {
      Rng r = shape;
      drawMast(cr, r, px, kSegH + 4, kSegH - h, 16);
    });
  }
  grain(c, 0.04, ctx.seed("grain"));
  writePieces(ctx, c, kRace, {{"fg1.png", 1600}, {"fg2.png", 1600}});
}};

const Register kMusic{"race6", "music", [](Context& ctx) {
  // Hammering and urgent: a fast industrial beat under the roar of the fires.
  raceMusic(ctx, kRace,
            {.bpm = 124,
             .bars = 16,
             .root = 40,
             .progression = {0, 0, 3, -2},
             .minor = true,
             .kick = "x...x...x...x.x.",
             .snare = "....x..x....x...",
             .hat = "x.x.x.x.x.x.x.x.",
             .bass = "xx.xx.xxx.x.xx.x",
             .riff = {0, -99, 0, 3, -99, 0, 4, -99, 3, -99, 2, -99, 0, -99, -99, -99},
             .riffFromBar = 4,
             .kickGain = 0.6,
             .snareGain = 0.34,
             .hatGain = 0.09,
             .bassGain = 0.42,
             .leadGain = 0.18,
             .padGain = 0.06,
             .leadBright = 0.75,
             .texture = Texture::Fire,
             .textureGain = 0.14,
             .reverb = 0.2});
}};

// ---- the toxic smoke, the fires and their sounds -------------------------------------

const Color kToxic = Color::hex(0xc8d24a);      // sickly chemical yellow-green: unlike the sky's smoke
const Color kToxicDark = Color::hex(0x5e6a2a);

/// One round puff of the toxic cloud: dark core at the bottom right, lit top left.
void toxicPuff(cairo_t* cr, double x, double y, double r, double alpha) {
  cairo_pattern_t* g = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.4, r * 0.1, x, y, r);
  cairo_pattern_add_color_stop_rgba(g, 0, kToxic.lighter(0.35).r, kToxic.lighter(0.35).g, kToxic.lighter(0.35).b, alpha);
  cairo_pattern_add_color_stop_rgba(g, 0.6, kToxic.r, kToxic.g, kToxic.b, alpha * 0.95);
  cairo_pattern_add_color_stop_rgba(g, 1, kToxicDark.r, kToxicDark.g, kToxicDark.b, alpha * 0.85);
  cairo_set_source(cr, g);
  cairo_arc(cr, x, y, r, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

const Register kToxicSmoke{"race6", "smoke sheet", [](Context& ctx) {
  // smoke.png: 4 frames of 255 x 207, looping every 300 ms: a billowing cloud of yellow-
  // green fumes pouring from a vent at the bottom, filling the frame it hurts in.
  const int W = 255, H = 207;
  hazard::writeSheet(ctx, dirOf(kRace) + "smoke.png", W, H, 4, [&](cairo_t* cr, int k) {
    Rng layout = ctx.rng("puffs");
    const double phase = k / 4.0;
    // The outline first, as a dark halo under every puff, so the cloud reads on the smoky sky.
    struct Puff {
      double x, y, r, a;
    };
    std::vector<Puff> puffs;
    for (int i = 0; i < 16; ++i) {
      const double t = std::fmod(i / 16.0 + phase / 4.0, 1.0);  // the cloud rolls upwards
      const double y = H - 30 - t * (H - 80), spread = 30 + t * 70;
      const double x = W / 2.0 + layout.range(-1, 1) * spread + std::sin((t + i) * 5.0) * 10;
      puffs.push_back({x, y, 24 + t * 26 + layout.range(-4, 4), 0.9 - 0.25 * t});
    }
    for (const Puff& p : puffs) {
      cairo_set_source_rgba(cr, pal::ink.r, pal::ink.g, pal::ink.b, 0.55 * p.a);
      cairo_arc(cr, p.x + 1.5, p.y + 1.5, p.r + 3, 0, 2 * M_PI);
      cairo_fill(cr);
    }
    for (const Puff& p : puffs) toxicPuff(cr, p.x, p.y, p.r, p.a);
    // The vent: a broken pipe mouth at the bottom.
    drawShape(cr, rectPoly(W / 2.0 - 22, H - 18, 44, 16), {.fill = pal::rust.darker(0.2), .rim = 1.5, .shade = 3, .outline = 2});
    radialGlow(cr, W / 2.0, H - 20, 26, kToxic.lighter(0.3).alpha(0.7), 10);
  });
}};

const Register kFire{"race6", "fire sheet", [](Context& ctx) {
  // fire.png: 2 frames of 354 x 257, flickering every 100 ms: a wall of flame from a
  // burning pit, yellow-white at its heart, with a dark edge against the orange sky.
  const int W = 354, H = 257;
  hazard::writeSheet(ctx, dirOf(kRace) + "fire.png", W, H, 2, [&](cairo_t* cr, int k) {
    Rng rng(seedOf("race6/fire") + k);
    radialGlow(cr, W / 2.0, H - 40, 190, Color::hex(0xffd36a).alpha(0.45), 110);
    auto tongue = [&](double x, double base, double w, double h, double lean) {
      Poly p;
      // Up the left side to the tip, then down the right side with a ripple.
      const int n = 14;
      for (int i = 0; i <= n; ++i) {
        const double t = double(i) / n;
        p.push_back({x - w / 2 * (1 - t) + lean * t * t, base - h * t});
      }
      for (int i = n - 1; i >= 0; --i) {
        const double t = double(i) / n;
        p.push_back({x + w / 2 * (1 - t) + lean * t * t + w * 0.12 * std::sin(t * 6), base - h * t});
      }
      return p;
    };
    for (int layer = 0; layer < 3; ++layer) {
      const Color c = layer == 0 ? Color::hex(0xc8381c) : layer == 1 ? Color::hex(0xf08a24) : Color::hex(0xffe27a);
      const double scale = 1.0 - layer * 0.28;
      for (int i = 0; i < 9; ++i) {
        const double x = 30 + i * (W - 60) / 8.0 + rng.range(-10, 10);
        const double h = (120 + rng.range(0, 100)) * scale * (i % 2 == k ? 1.0 : 0.82);
        Poly f = tongue(x, H - 6, 70 * scale, h, rng.range(-25, 25));
        if (layer == 0) inkOutline(cr, f, 3, true, pal::ink.alpha(0.8));
        fillPoly(cr, f, c);
      }
    }
    radialGlow(cr, W / 2.0, H - 30, 110, Color::hex(0xfff6d0).alpha(0.6), 30);
    // Embers thrown up.
    for (int i = 0; i < 24; ++i) {
      const double x = rng.range(20, W - 20), y = rng.range(10, H - 120);
      radialGlow(cr, x, y, rng.range(2, 4), Color::hex(0xffe27a).alpha(0.95));
    }
  });
}};

const Register kFireSounds{"race6", "smoke and fire sounds", [](Context& ctx) {
  using namespace synth;
  Rng rng = ctx.rng("sounds");
  // smoke.mp3: the fumes burst out: a hiss that swells and dies, 1.1 s.
  hazard::writeEffect(ctx, soundsDir() + "race/smoke.mp3", hazard::noiseBand(rng, 1.1, 1800, 9000, [](double t) { return std::min(1.0, t * 12) * std::exp(-t * 2.2); }));
  // fire.mp3: the flames flare: a low roar with crackle, 1.3 s.
  Mono roar = hazard::noiseBand(rng, 1.3, 60, 900, [](double t) { return std::min(1.0, t * 6) * std::exp(-t * 1.4); });
  Mono crack = hazard::crackle(rng, 1.3, 30, 50, [](double t) { return 0.4 * std::exp(-t * 1.2); });
  for (size_t i = 0; i < roar.size(); ++i) roar[i] = roar[i] * 1.6f + crack[i];
  hazard::writeEffect(ctx, soundsDir() + "race/fire.mp3", roar);
  // hit6.mp3: caught in the fumes: a harsh cough-like rasp, 0.5 s.
  Mono rasp = hazard::noiseBand(rng, 0.5, 400, 2500, [](double t) { return std::exp(-t * 6) * (0.6 + 0.4 * std::sin(t * 2 * M_PI * 28)); });
  hazard::writeEffect(ctx, soundsDir() + "race/hit6.mp3", rasp);
}};

}  // namespace
}  // namespace assetgen
