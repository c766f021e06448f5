// Race 7: the swamp. An olive sky over drowned woods, mist on the water, bands of ooze
// drifting between the reed beds; soft black mud with pools where the gas bubbles up,
// rotten logs and a sunken boardwalk; water and reeds close in front.
#include <cmath>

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
constexpr int kRace = 7;

const Color kOliveTop = Color::hex(0x4f5238);
const Color kOliveMid = Color::hex(0x8a8a56);
const Color kOliveGlow = Color::hex(0xc4b878);
const Color kMarsh = Color::hex(0x5b5e3c);
const Color kReed = Color::hex(0x6a6a38);
const Color kSwampWater = Color::hex(0x3f4630);
const Color kMud = Color::hex(0x3a3324);

const Register kSky{"race7", "sky", [](Context& ctx) {
  Canvas c(1600, 640);
  paintSky(c, {{0, kOliveTop.darker(0.2)}, {0.35, kOliveTop.mix(kOliveMid, 0.6)}, {0.6, kOliveMid}, {0.78, kOliveGlow}, {1, kOliveGlow.mix(kOliveMid, 0.4)}});
  sunDisc(c.cr(), 520, 400, 24, kOliveGlow.lighter(0.35).alpha(0.85), kOliveGlow.alpha(0.5));
  mottle(c, 24, 5, 0.04, ctx.seed("mottle"));
  grain(c, 0.03, ctx.seed("grain"));
  ctx.png(c, dirOf(kRace) + "sky.png");
}};

const Register kClouds{"race7", "clouds", [](Context& ctx) {
  Canvas c(1600, 640);
  Rng rng = ctx.rng("clouds");
  cloudBand(c, rng, {.count = 9, .yMin = 60, .yMax = 280, .wMin = 240, .wMax = 480, .hMin = 24, .hMax = 50, .body = kOliveTop.mix(kMarsh, 0.3).alpha(0.8), .lit = kOliveGlow.lighter(0.2)});
  ctx.png(c, dirOf(kRace) + "sky1.png");
}};

const Register kFarMarsh{"race7", "far marsh", [](Context& ctx) {
  // The drowned wood on the far side of open water, mist lying on it.
  Canvas c(1600, 640);
  cairo_t* cr = c.cr();
  const double shore = 330;
  Rng rng = ctx.rng("woods");
  for (double x = 0; x < 1600; x += rng.range(14, 40)) deadTree(cr, rng, x, shore, rng.range(40, 110), kMarsh.mix(kOliveMid, 0.45));
  fillPoly(cr, rectPoly(0, shore - 4, 1600, 10), kMarsh.mix(kOliveMid, 0.35));
  setLinear(cr, 0, shore + 4, 0, 640, {{0, kOliveMid.mix(kSwampWater, 0.4)}, {1, kSwampWater}});
  cairo_rectangle(cr, 0, shore + 4, 1600, 640 - shore);
  cairo_fill(cr);
  for (int i = 0; i < 260; ++i) {  // the sky's light on the still water
    double x = rng.range(0, 1600), y = rng.range(shore + 8, 640), len = rng.range(10, 50);
    strokeLine(cr, {{x, y}, {x + len, y}}, 1.2, kOliveGlow.alpha(0.25));
  }
  for (double x = 0; x < 1600; x += 50) radialGlow(cr, x, shore, rng.range(90, 160), kOliveGlow.alpha(0.35), 18);
  grain(c, 0.02, ctx.seed("grain"));
  ctx.png(c, dirOf(kRace) + "bg.png");
}};

/// A band of reeds across a picture that repeats after its width, on a mud bank when
/// `bank` is set.
void reedBed(Context& ctx, const char* file, double baseY, double hMin, double hMax, Color col, bool bank) {
  const int W = 1065;
  Canvas c(W, 640);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng(file);
  if (bank) {
    Ridge r{.x0 = 0, .x1 = W, .baseY = baseY + 2, .amp = 5, .bottom = 640, .feature = 150, .period = W};
    fillPoly(cr, ridge(r, ctx.seed("bank")), kMud.mix(kMarsh, 0.5));
  }
  for (double x = 0; x < W; x += rng.range(10, 26)) {
    double h = rng.range(hMin, hMax), w = rng.range(20, 50);
    Rng shape = rng.fork();
    tiled(x, w, W, [&](double px) {
      Rng r = shape;
      reeds(cr, r, px, baseY + 4, h, w, col);
    });
  }
  grain(c, 0.02, ctx.seed("grain"));
  ctx.png(c, dirOf(kRace) + file);
}

const Register kReeds{"race7", "reed beds", [](Context& ctx) {
  reedBed(ctx, "reeds2.png", 384, 40, 80, kReed.mix(kOliveMid, 0.45), true);
  reedBed(ctx, "reeds1.png", 520, 70, 130, kReed.mix(kMarsh, 0.3), false);
}};

const Register kOoze{"race7", "ooze", [](Context& ctx) {
  // tina.png: a drifting raft of ooze and duckweed, soft at both ends.
  Canvas c(1149, 159);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("ooze");
  Poly raft;
  for (int i = 0; i <= 60; ++i) {
    double x = 1149.0 * i / 60, t = i / 60.0;
    raft.push_back({x, 80 - 40 * std::sin(M_PI * t) - rng.range(0, 8)});
  }
  for (int i = 60; i >= 0; --i) {
    double x = 1149.0 * i / 60, t = i / 60.0;
    raft.push_back({x, 80 + 36 * std::sin(M_PI * t) + rng.range(0, 8)});
  }
  fillPoly(cr, raft, kSwampWater.mix(kOliveMid, 0.35).alpha(0.85));
  for (int i = 0; i < 700; ++i) {
    double x = rng.range(20, 1129), y = 80 + rng.range(-34, 30) * std::sin(M_PI * x / 1149);
    fillPoly(cr, ellipsePoly(x, y, rng.range(2, 5), rng.range(1, 2.5), 8), kOliveGlow.mix(pal::olive, 0.5).alpha(0.7));
  }
  ctx.png(c, dirOf(kRace) + "tina.png");
}};

void backObjects(Canvas& c, const Surface& s, Context& ctx) {
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("behind");
  auto base = s.at(5);
  for (double x = 30; x < kWorldW; x += rng.range(60, 160)) reeds(cr, rng, x, base(x), rng.range(50, 110), rng.range(40, 90), kReed);
  for (double x : {500.0, 1900.0, 3300.0, 3650.0, 5400.0}) deadTree(cr, rng, x, base(x), rng.range(150, 220), pal::deadWood.mix(kMarsh, 0.4), 1.0);
  // The old boardwalk on its stilts, broken, and a hut on piles.
  for (double x = 2900; x < 3400; x += 60) {
    double y = base(x) - 30;
    strokeLine(cr, {{x, base(x) + 4}, {x, y}}, 5, pal::umber.darker(0.2));
    if (x < 3300) drawShape(cr, rectPoly(x - 4, y - 6, 64, 7), {.fill = pal::umber.mix(kMarsh, 0.3), .rim = 1.5, .shade = 2, .outline = 1.5});
  }
  building(cr, rng, {.x = 4800, .base = base(4850) - 20, .w = 100, .h = 70, .floors = 1, .wall = pal::umber.mix(kMarsh, 0.4), .broken = 0.6, .outline = 2});
  for (double x : {4810.0, 4850.0, 4890.0}) strokeLine(cr, {{x, base(x) + 4}, {x, base(4850) - 20}}, 5, pal::umber.darker(0.3));
  for (double x : {1300.0, 4400.0}) wreck(cr, rng, x, base(x) + 8, rng.range(-0.15, 0.15), 0.85, pal::rust.mix(kMarsh, 0.4));
  for (double x = 0; x < kWorldW; x += 70) radialGlow(cr, x, base(x) - 8, rng.range(80, 150), kOliveGlow.alpha(0.28), 22);
}

const Register kSegments{"race7", "ground segments", [](Context& ctx) {
  Surface s = loadSurface(ctx, kRace);
  Canvas world(kWorldW, kSegH);
  Canvas back(kWorldW, kSegH);
  backObjects(back, s, ctx);
  haze(back, kOliveMid.alpha(0.2));
  world.paint(back, 0, 0);
  paintGround(world, s,
              {.soilTop = kMud.lighter(0.1),
               .soilMid = kMud,
               .soilBottom = pal::ink.lighter(0.05),
               .strata = {{28, 12, kSwampWater.alpha(0.4)}, {70, 18, pal::ink.alpha(0.25)}, {130, 14, kMarsh.alpha(0.25)}},
               .stones = 160,
               .stone = kMarsh.darker(0.2),
               .stoneSize = 7,
               .top = Top::Mud,
               .crust = kMud.mix(kSwampWater, 0.6),
               .crustDepth = 12,
               .sunEdge = kOliveGlow.mix(kSwampWater, 0.4),
               .grass = kReed,
               .grassDensity = 0.35,
               .grassHeight = 16},
              ctx);
  // The pools: black water lying in the lowest places, with a sheen.
  cairo_t* cr = world.cr();
  Rng rng = ctx.rng("pools");
  for (double x : {1400.0, 2520.0, 4180.0, 4580.0, 5080.0, 5645.0}) {
    double y = s.y(x);
    fillPoly(cr, ellipsePoly(x, y + 4, 90, 6, 30), kSwampWater.darker(0.3).alpha(0.9));
    strokeLine(cr, {{x - 60, y + 1}, {x + 50, y + 1}}, 1.5, kOliveGlow.alpha(0.4));
    for (int k = 0; k < 4; ++k) {  // small bubbles at the surface
      double bx = x + rng.range(-60, 60);
      inkOutline(cr, ellipsePoly(bx, y + 2, rng.range(2, 5), rng.range(2, 4), 12), 1, true, kOliveGlow.alpha(0.6));
    }
  }
  // Rotten logs lying in the mud.
  for (double x : {700.0, 2200.0, 3800.0, 6000.0}) {
    double len = rng.range(120, 180);
    Poly log = {{x, s.y(x) + 2}, {x + len, s.y(x + len) - 8}, {x + len + 4, s.y(x + len) + 6}, {x + 2, s.y(x) + 12}};
    drawShape(cr, wobble(log, rng, 1, 10), {.fill = pal::umber.mix(kMarsh, 0.5), .rim = 2, .shade = 4, .outline = 2});
  }
  writeSegments(ctx, world, kRace, "", "");
}};

const Register kWater{"race7", "water", [](Context& ctx) {
  // water.png: the near water along the bottom edge; two copies scroll, so it joins itself.
  const int W = 1600, H = 480;
  Canvas c(W, H);
  cairo_t* cr = c.cr();
  setLinear(cr, 0, H - 70, 0, H, {{0, kSwampWater.alpha(0)}, {0.25, kSwampWater.alpha(0.7)}, {1, kSwampWater.darker(0.3)}});
  cairo_rectangle(cr, 0, H - 70, W, 70);
  cairo_fill(cr);
  Rng rng = ctx.rng("ripples");
  for (int i = 0; i < 260; ++i) {
    double x = rng.range(0, W), y = rng.range(H - 52, H - 4), len = rng.range(10, 40);
    Color col = rng.chance(0.6) ? kOliveGlow.alpha(0.35) : pal::ink.alpha(0.3);
    tiled(x, len, W, [&](double px) { strokeLine(cr, {{px, y}, {px + len, y}}, 1.3, col); });
  }
  for (int i = 0; i < 120; ++i) {  // duckweed
    double x = rng.range(0, W), y = rng.range(H - 56, H - 40);
    tiled(x, 6, W, [&](double px) { fillPoly(cr, ellipsePoly(px, y, 4, 1.6, 8), pal::olive.alpha(0.8)); });
  }
  ctx.png(c, dirOf(kRace) + "water.png");
}};

const Register kFrontReeds{"race7", "front reeds", [](Context& ctx) {
  // fg1 to fg4: reed clumps rising from the bottom, clear at both edges so any may follow any.
  for (int k = 1; k <= 4; ++k) {
    Canvas c(782, 640);
    cairo_t* cr = c.cr();
    Rng rng = ctx.rng("clump" + std::to_string(k));
    int clumps = k == 4 ? 1 : 2;
    for (int i = 0; i < clumps; ++i) {
      double x = clumps == 1 ? 391 : 200 + i * 380 + rng.range(-40, 40);
      reeds(cr, rng, x, 650, rng.range(150, 230), rng.range(90, 150), kReed.mix(pal::ink, 0.55));
    }
    if (k == 3) deadTree(cr, rng, 560, 660, 300, pal::ink.mix(kMarsh, 0.3), 1.2);
    grain(c, 0.03, ctx.seed("grain"));
    ctx.png(c, dirOf(kRace) + "fg" + std::to_string(k) + ".png");
  }
}};

const Register kMusic{"race7", "music", [](Context& ctx) {
  // Heavy and slow, wading through: a low swung bass and the frogs.
  raceMusic(ctx, kRace,
            {.bpm = 84,
             .bars = 12,
             .root = 38,
             .progression = {0, -2, 3, -4},
             .minor = true,
             .kick = "x......x..x.....",
             .snare = "....x.......x...",
             .hat = "..x..x..x..x..x.",
             .bass = "x..x...x..x..x..",
             .riff = {0, -99, -99, 2, -99, -99, 3, -99, 4, -99, -99, 3, -99, 2, -99, -99},
             .riffFromBar = 4,
             .hatGain = 0.07,
             .bassGain = 0.5,
             .leadGain = 0.15,
             .padGain = 0.12,
             .leadBright = 0.4,
             .texture = Texture::Frogs,
             .textureGain = 0.14,
             .reverb = 0.3});
}};

// ---- the swamp gas bubbles and their sounds -------------------------------------------

const Color kGasSkin = Color::hex(0xd6e05a);   // sickly lime: brighter than anything in the swamp
const Color kGasCloud = Color::hex(0xb7c84a);

const Register kBubble{"race7", "bubble sheet", [](Context& ctx) {
  // bubble.png: 4 frames of 131 x 115, played once when a bubble reaches the top: a
  // swollen dome of gas skin (also seen while it rises), stretched thin, bursting into
  // spray and a cloud of gas, the cloud thinning.
  const int W = 131, H = 115;
  hazard::writeSheet(ctx, dirOf(kRace) + "bubble.png", W, H, 4, [&](cairo_t* cr, int k) {
    const double cx = W / 2.0, cy = H / 2.0 + 6;
    Rng rng(seedOf("race7/bubble") + k);
    if (k < 2) {
      const double r = k == 0 ? 44 : 50, ry = k == 0 ? 40 : 44;
      radialGlow(cr, cx, cy, r + 16, kGasSkin.alpha(0.35), ry + 14);
      Poly skin = wobble(ellipsePoly(cx, cy, r, ry, 40), rng, 1.2, 7);
      cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.35, cy - ry * 0.4, 4, cx, cy, r);
      cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.85, 0.85);
      cairo_pattern_add_color_stop_rgba(g, 0.35, kGasSkin.r, kGasSkin.g, kGasSkin.b, 0.7);
      cairo_pattern_add_color_stop_rgba(g, 1, kMarsh.r, kMarsh.g, kMarsh.b, 0.85);
      tracePoly(cr, skin);
      cairo_set_source(cr, g);
      cairo_fill(cr);
      cairo_pattern_destroy(g);
      inkOutline(cr, skin, 2.5);
      // Highlights and the mud streaked on the skin.
      fillPoly(cr, ellipsePoly(cx - r * 0.4, cy - ry * 0.45, r * 0.22, ry * 0.13, 16), pal::paper.alpha(0.85));
      for (int i = 0; i < 5; ++i) strokeLine(cr, {{cx + rng.range(-r, r) * 0.6, cy + ry * 0.3}, {cx + rng.range(-r, r) * 0.6, cy + ry * 0.8}}, 2, kMud.alpha(0.5));
      if (k == 1)
        for (int i = 0; i < 3; ++i)  // the skin splitting
          strokeLine(cr, {{cx + rng.range(-20, 20), cy - ry + 4}, {cx + rng.range(-30, 30), cy - ry * 0.3}}, 1.6, pal::paper.alpha(0.8));
    } else {
      const double spread = k == 2 ? 1.0 : 1.35, fade = k == 2 ? 0.9 : 0.55;
      for (int i = 0; i < 12; ++i) {  // the gas cloud
        const double a = rng.range(0, 2 * M_PI), d = rng.range(0, 30) * spread;
        const double x = cx + std::cos(a) * d, y = cy - 8 + std::sin(a) * d * 0.7, r = rng.range(14, 24) * spread;
        cairo_set_source_rgba(cr, pal::ink.r, pal::ink.g, pal::ink.b, 0.35 * fade);
        cairo_arc(cr, x + 1.5, y + 1.5, r + 2, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, kGasCloud.r, kGasCloud.g, kGasCloud.b, 0.75 * fade);
        cairo_arc(cr, x, y, r, 0, 2 * M_PI);
        cairo_fill(cr);
      }
      radialGlow(cr, cx, cy - 8, 40 * spread, kGasSkin.lighter(0.3).alpha(0.6 * fade));
      for (int i = 0; i < 16; ++i) {  // spray of mud and water
        const double a = rng.range(-M_PI, 0), d = rng.range(30, 56) * spread;
        const double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d * 0.8;
        fillPoly(cr, ellipsePoly(x, y, 3, 4, 8), kMud.lighter(0.2));
        inkOutline(cr, ellipsePoly(x, y, 3, 4, 8), 1.0);
      }
    }
  });
}};

const Register kBubbleSounds{"race7", "bubble sounds", [](Context& ctx) {
  using namespace synth;
  Rng rng = ctx.rng("sounds");
  // bubble.mp3: the swamp heaves: a deep gurgle of bubbles rising, 0.9 s.
  const double s1 = 0.9;
  Mono gurgle(static_cast<size_t>(s1 * kRate), 0.0f);
  for (int b = 0; b < 7; ++b) {
    const double at = rng.range(0, 0.6), f0 = rng.range(90, 180);
    double ph = 0;
    for (size_t i = static_cast<size_t>(at * kRate); i < gurgle.size(); ++i) {
      const double t = double(i) / kRate - at;
      if (t > 0.25) break;
      ph += f0 * (1 + 2.5 * t) / kRate;
      gurgle[i] += static_cast<float>(0.5 * std::sin(2 * M_PI * ph) * std::exp(-t * 16) * std::min(1.0, t * 200));
    }
  }
  Mono mud = hazard::noiseBand(rng, s1, 40, 400, [&](double t) { return 0.5 * std::sin(M_PI * t / s1); });
  for (size_t i = 0; i < gurgle.size(); ++i) gurgle[i] += mud[i];
  hazard::writeEffect(ctx, soundsDir() + "race/bubble.mp3", gurgle);
  // hit7.mp3: a bubble bursts against the vehicle: a wet pop with a hiss of gas, 0.5 s.
  Mono pop(static_cast<size_t>(0.5 * kRate), 0.0f);
  double ph = 0;
  for (size_t i = 0; i < pop.size(); ++i) {
    const double t = double(i) / kRate;
    ph += (500 - 700 * std::min(t, 0.5)) / kRate;
    pop[i] = static_cast<float>(std::sin(2 * M_PI * ph) * std::exp(-t * 25));
  }
  Mono hiss = hazard::noiseBand(rng, 0.5, 2000, 8000, [](double t) { return 0.4 * std::exp(-t * 5); });
  for (size_t i = 0; i < pop.size(); ++i) pop[i] += hiss[i];
  hazard::writeEffect(ctx, soundsDir() + "race/hit7.mp3", pop);
}};

}  // namespace
}  // namespace assetgen
