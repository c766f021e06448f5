// Race 3: the radioactive zone. A sickly green sky over an abandoned town and the dead
// power plant that poisoned it; grit and ash under the wheels, warning signs and
// pylons along the road, rusty barbed wire and weeds close in front.
#include <cmath>

#include "framework/context.h"
#include "framework/draw.h"
#include "framework/props.h"
#include "framework/scenery.h"
#include "groups/track_common.h"

namespace assetgen {
namespace {

using namespace track;
constexpr int kRace = 3;

const Color kSickTop = Color::hex(0x46584a);
const Color kSickMid = Color::hex(0x8c9c62);
const Color kSickGlow = Color::hex(0xc7d07a);
const Color kRuin = Color::hex(0x5f6a5a);
const Color kAsh = Color::hex(0x8a8674);

const Register kSky{"race3", "sky", [](Context& ctx) {
  // The still sky behind everything, as wide as the screen.
  Canvas c(960, 640);
  paintSky(c, {{0, kSickTop.darker(0.25)}, {0.3, kSickTop.mix(kSickMid, 0.5)}, {0.58, kSickMid}, {0.72, kSickGlow}, {0.85, kSickGlow.mix(pal::apricot, 0.25)}, {1, kSickMid.lighter(0.1)}});
  sunDisc(c.cr(), 640, 330, 26, kSickGlow.lighter(0.45), kSickGlow.lighter(0.2).alpha(0.7));
  mottle(c, 16, 5, 0.05, ctx.seed("mottle"));
  vignette(c, 0.2);
  grain(c, 0.03, ctx.seed("grain"));
  ctx.png(c, dirOf(kRace) + "bg.png");
}};

const Register kClouds{"race3", "clouds", [](Context& ctx) {
  // Heavy green-grey clouds drifting over: the picture joins itself (two copies scroll).
  Canvas c(1487, 640);
  Rng rng = ctx.rng("clouds");
  cloudBand(c, rng, {.count = 9, .yMin = 60, .yMax = 300, .wMin = 220, .wMax = 520, .hMin = 30, .hMax = 70, .body = kSickTop.mix(kRuin, 0.4).alpha(0.9), .lit = kSickGlow.lighter(0.15)});
  grain(c, 0.02, ctx.seed("grain"));
  ctx.png(c, dirOf(kRace) + "sky.png");
}};

const Register kZone{"race3", "zone", [](Context& ctx) {
  // The abandoned town and the power plant, shown twice at two depths.
  const int W = 1692;
  Canvas c(W, 640);
  cairo_t* cr = c.cr();
  const Color far = kRuin.mix(kSickMid, 0.2).darker(0.1);
  const double ground = 440;
  fillPoly(cr, ridge({.x0 = 0, .x1 = W, .baseY = ground - 2, .amp = 18, .bottom = 640, .feature = 300, .period = W}, ctx.seed("hill")), far.darker(0.1));
  Rng town = ctx.rng("town");
  skyline(cr, town, {.x0 = 0, .x1 = 640, .groundY = ground, .minH = 80, .maxH = 150, .color = far, .windowChance = 0.6, .window = far.darker(0.35), .ruin = 0.6, .scale = 1.25});
  // The plant: two cooling towers, the reactor hall and its stack.
  for (auto [cx, w] : {std::pair{860.0, 150.0}, std::pair{1060.0, 170.0}}) {
    Poly left, right;
    const double th = w * 1.15;
    for (int i = 0; i <= 14; ++i) {
      double t = i / 14.0, half = w / 2 * (1.0 - 0.3 * std::sin(t * M_PI * 0.85));
      left.push_back({cx - half, ground + 2 - th * t});
      right.push_back({cx + half, ground + 2 - th * t});
    }
    Poly tower = left;
    tower.insert(tower.end(), right.rbegin(), right.rend());
    fillPoly(cr, tower, far.lighter(0.06));
    fillPoly(cr, band(left, translated(left, w * 0.12, 0)), far.lighter(0.16));  // the low sun on its left flank
  }
  Rng plant = ctx.rng("plant");
  skyline(cr, plant, {.x0 = 1180, .x1 = 1300, .groundY = ground, .minH = 60, .maxH = 90, .color = far.darker(0.05), .ruin = 0.3, .scale = 1.2});
  fillPoly(cr, rectPoly(1300, ground - 170, 200, 172), far.darker(0.12));
  fillPoly(cr, polyOf({1300, ground - 170, 1370, ground - 215, 1500, ground - 215, 1500, ground - 170}), far.darker(0.12));
  Rng stack = ctx.rng("stack");
  Pt top = chimney(cr, stack, 1460, ground - 215, 200, 30, far.darker(0.15), 0);
  for (int i = 0; i < 5; ++i)  // red and white bands faded to grey
    fillPoly(cr, rectPoly(top.x - 11 + i * 0.8, top.y + 10 + i * 34, 22 - i * 1.6, 12), far.lighter(0.18));
  Rng poles = ctx.rng("poles");
  for (double x = 40; x < W; x += 230) drawMast(cr, poles, x, ground + 2, ground - poles.range(110, 150), 14);
  fillPoly(cr, rectPoly(0, ground, W, 640 - ground), far.darker(0.1));
  haze(c, kSickGlow.alpha(0.25));
  grain(c, 0.02, ctx.seed("grain"));
  ctx.png(c, dirOf(kRace) + "bg2.png");
}};

/// A strand of barbed wire between two points, sagging, with barbs.
void barbedWire(cairo_t* cr, Pt a, Pt b, double sag, Color c) {
  wire(cr, a, b, sag, 1.4, c);
  for (int i = 1; i < 12; ++i) {
    double t = i / 12.0;
    double x = a.x + (b.x - a.x) * t, y = a.y + (b.y - a.y) * t + sag * 4 * t * (1 - t);
    strokeLine(cr, {{x - 3, y - 3}, {x + 3, y + 3}}, 1.2, c);
    strokeLine(cr, {{x - 3, y + 3}, {x + 3, y - 3}}, 1.2, c);
  }
}

void backObjects(Canvas& c, const Surface& s, Context& ctx) {
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("behind");
  auto base = s.at(7);
  // Power lines along the road, some spans down.
  std::vector<std::vector<Pt>> tops;
  for (double x = 200; x < kWorldW - 100; x += rng.range(380, 480)) tops.push_back(pylon(cr, rng, x, base(x), rng.range(190, 230), pal::concreteDark.mix(kRuin, 0.4), 1.0));
  for (size_t i = 1; i < tops.size(); ++i)
    for (size_t k = 0; k < 3; ++k)
      if (!rng.chance(0.2)) wire(cr, tops[i - 1][k], tops[i][k], 22, 1.2, pal::ink.alpha(0.8));
  // Abandoned houses of the village at the start and the middle.
  for (double x : {60.0, 320.0, 2660.0, 2880.0, 4760.0}) {
    double w = rng.range(110, 170);
    building(cr, rng,
             {.x = x, .base = base(x + w / 2) + 4, .w = w, .h = rng.range(80, 140), .floors = 2, .wall = kRuin.mix(pal::concrete, 0.4), .broken = 0.8, .bricks = rng.chance(0.5), .outline = 2});
  }
  for (double x : {900.0, 1900.0, 3300.0, 4300.0, 5500.0, 6150.0}) warningSign(cr, rng, x, base(x), rng.range(60, 80), Sign::Radiation, rng.range(-0.2, 0.2));
  for (double x : {1400.0, 3800.0}) wreck(cr, rng, x, base(x), rng.range(-0.1, 0.1), 0.9, kRuin.mix(pal::rust, 0.5));
  for (double x : {1150.0, 2300.0, 4000.0, 5300.0, 5900.0}) {
    double d = base(x) + 2;
    cairo_save(cr);
    cairo_translate(cr, x, d);
    drawBarrel(cr, rng, Color::hex(0xa08a30));
    cairo_restore(cr);
    warningSign(cr, rng, x + 26, d, 24, Sign::Radiation, 0.4);
  }
  for (double x : {600.0, 1700.0, 3050.0, 4550.0, 5700.0}) deadTree(cr, rng, x, base(x), rng.range(120, 170), pal::deadWood.mix(kRuin, 0.4), 1.0);
}

const Register kSegments{"race3", "ground segments", [](Context& ctx) {
  Surface s = loadSurface(ctx, kRace);
  Canvas world(kWorldW, kSegH);
  Canvas back(kWorldW, kSegH);
  backObjects(back, s, ctx);
  haze(back, kSickMid.alpha(0.25));
  world.paint(back, 0, 0);
  paintGround(world, s,
              {.soilTop = kAsh.mix(pal::umber, 0.4),
               .soilMid = pal::umber.mix(kRuin, 0.3),
               .soilBottom = pal::darkUmber,
               .strata = {{36, 10, kSickMid.alpha(0.25)}, {70, 16, pal::ink.alpha(0.2)}, {120, 12, kAsh.alpha(0.25)}, {190, 30, pal::ink.alpha(0.2)}},
               .stones = 480,
               .stone = kAsh,
               .top = Top::Gravel,
               .crust = kAsh.mix(kSickMid, 0.2),
               .crustDepth = 12,
               .sunEdge = kSickGlow.lighter(0.2),
               .grass = Color::hex(0x9a9a50),
               .grassDensity = 0.25,
               .grassHeight = 11},
              ctx);
  writeSegments(ctx, world, kRace, "", "");
}};

const Register kFront{"race3", "front", [](Context& ctx) {
  // Close in front of the road: weeds, leaning fence posts with barbed wire, rubble.
  Canvas c(kWorldW, kSegH);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("front");
  Ridge r{.x0 = -20, .x1 = kWorldW + 20, .baseY = 462, .amp = 12, .bottom = kSegH + 10, .feature = 240, .step = 6};
  auto y = ridgeHeight(r, ctx.seed("bank"));
  Pt last{};
  bool have = false;
  for (double x = 40; x < kWorldW; x += rng.range(130, 220)) {
    if (rng.chance(0.25)) {
      have = false;
      continue;  // a gap in the fence
    }
    double lean = rng.range(-0.2, 0.2), h = rng.range(60, 90);
    Pt top{x + lean * h, y(x) - h};
    Poly post = {{x - 4, y(x) + 10}, {top.x - 3, top.y}, {top.x + 3, top.y}, {x + 4, y(x) + 10}};
    drawShape(cr, post, {.fill = pal::ink.lighter(0.12), .rim = 1.5, .rimMix = 0.2, .shade = 0, .outline = 2});
    if (have) {
      barbedWire(cr, {last.x, last.y + 8}, {top.x, top.y + 8}, 8, pal::ink.lighter(0.05));
      barbedWire(cr, {last.x, last.y + 30}, {top.x, top.y + 30}, 6, pal::ink.lighter(0.05));
    }
    last = top;
    have = true;
  }
  drawShape(cr, ridge(r, ctx.seed("bank")), {.fill = pal::ink.mix(kRuin, 0.3), .rim = 2, .rimMix = 0.15, .shade = 0, .outline = 2.5});
  grass(cr, rng, y, 0, kWorldW, 0.3, 34, pal::oliveDark.mix(kSickMid, 0.2));
  for (double x = 120; x < kWorldW; x += rng.range(400, 700)) {  // a tall dead weed stalk close up
    strokeLine(cr, {{x, y(x) + 6}, {x + rng.range(-20, 20), y(x) - rng.range(90, 140)}}, 2.5, pal::ink.lighter(0.1));
  }
  grain(c, 0.04, ctx.seed("grain"));
  writeSegments(ctx, c, kRace, "fg", "");
}};

const Register kFlash{"race3", "emission flash", [](Context& ctx) {
  // The emission over the whole screen (t3.png: two frames of 960 x 640 side by side,
  // alternating every 50 ms). A green glare pours down from the sky with the edges
  // burning darker; the two frames differ in their speckle and streaks, hardly in their
  // brightness, so the flicker crackles without strobing.
  Canvas c(1920, 640);
  Rng rng = ctx.rng("speckle");
  for (int f = 0; f < 2; ++f) {
    Canvas frame(960, 640);
    cairo_t* cr = frame.cr();
    setLinear(cr, 0, 0, 0, 640, {{0, kSickGlow.lighter(0.35).alpha(0.62)}, {0.45, kSickGlow.alpha(0.42)}, {1, kSickMid.alpha(0.5)}});
    cairo_paint(cr);
    radialGlow(cr, 480 + (f ? 40 : -40), -60, 560, pal::paper.mix(kSickGlow, 0.3).alpha(0.32), 360);
    for (int i = 0; i < 14; ++i) {  // streaks falling from the sky
      double x = rng.range(0, 960), len = rng.range(160, 520);
      strokeLine(cr, {{x, 0}, {x - len * 0.12, len}}, rng.range(2, 6), pal::paper.mix(kSickGlow, 0.4).alpha(0.18));
    }
    for (int i = 0; i < 900; ++i) {  // the crackle: bright specks
      double x = rng.range(0, 960), y = rng.range(0, 640), r = rng.range(0.8, 2.2);
      cairo_arc(cr, x, y, r, 0, 2 * M_PI);
      Color k = rng.chance(0.5) ? pal::paper : kSickGlow.lighter(0.5);
      cairo_set_source_rgba(cr, k.r, k.g, k.b, rng.range(0.35, 0.8));
      cairo_fill(cr);
    }
    vignette(frame, 0.35);
    c.paint(frame, 960.0 * f, 0);
  }
  ctx.png(c, dirOf(kRace) + "t3.png");
}};

const Register kRad{"race3", "emission sound", [](Context& ctx) {
  // "rad": a counter's crackle that thickens and thins over a low roar of the wave.
  const double len = 2.6;
  Pcm p = Pcm::ofSeconds(1, len);
  Rng rng = ctx.rng("clicks");
  const size_t n = p.frames();
  synth::Biquad roarFilter = synth::Biquad::lowpass(180, 0.7);
  Mono roar = synth::noise(n, rng);
  roarFilter.apply(roar);
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / p.rate;
    double env = std::sin(M_PI * std::min(1.0, t / len)) * std::min(1.0, t / 0.15);
    p.at(i, 0) += static_cast<float>(roar[i] * 2.4 * env);
  }
  // Clicks: a Poisson-like rain whose rate swells to a burst in the middle.
  double t = 0;
  while (t < len - 0.01) {
    double swell = std::sin(M_PI * t / len);
    double rate = 25 + 380 * swell * swell;
    t += -std::log(std::max(1e-6, rng.uniform())) / rate;
    Mono click(static_cast<size_t>(0.004 * p.rate));
    for (size_t k = 0; k < click.size(); ++k) click[k] = static_cast<float>((k % 2 ? -1 : 1) * std::exp(-static_cast<double>(k) / (0.0006 * p.rate)) * rng.range(0.6, 1.0));
    synth::mix(p, click, t, rng.range(0.5, 0.9));
  }
  synth::fadeOut(p, 0.2);
  synth::normalizePeak(p, -3);
  ctx.mp3(p, "sounds/race/rad.mp3");
}};

const Register kMusic{"race3", "music", [](Context& ctx) {
  // A pulse under the counter's crackle: driving, minor, uneasy.
  raceMusic(ctx, kRace,
            {.bpm = 112,
             .bars = 16,
             .root = 45,
             .progression = {0, 3, -2, -4},
             .minor = true,
             .kick = "x.....x.x.......",
             .snare = "....x.......x...",
             .hat = "x.xxx.xxx.xxx.xx",
             .bass = "x.xx.xx.x.xx.xx.",
             .riff = {0, -99, 2, 4, -99, 4, 3, -99, 2, -99, 0, -99, 1, -99, -1, -99},
             .riffFromBar = 4,
             .hatGain = 0.07,
             .bassGain = 0.4,
             .leadGain = 0.18,
             .padGain = 0.1,
             .leadBright = 0.7,
             .texture = Texture::Geiger,
             .textureGain = 0.22,
             .reverb = 0.2});
}};

}  // namespace
}  // namespace assetgen
