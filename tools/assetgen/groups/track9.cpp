// Race 9: the power depot. A steel-blue dusk with a storm's glow, the power station far
// off and lines of pylons over the hills, a substation full of transformers and cable
// drums; the yard is gravel cut by cable trenches, and the live cables pass in front.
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
constexpr int kRace = 9;

const Color kSteelTop = Color::hex(0x3c4658);
const Color kSteelMid = Color::hex(0x6e7a8e);
const Color kStorm = Color::hex(0xb8a88c);
const Color kSpark = Color::hex(0xbfe4ff);
const Color kFar = Color::hex(0x6a7080);
const Color kMid = Color::hex(0x4c5260);
const Color kNear = Color::hex(0x353944);

const Register kSky{"race9", "sky", [](Context& ctx) {
  Canvas c(1600, 640);
  cairo_t* cr = c.cr();
  paintSky(c, {{0, kSteelTop.darker(0.2)}, {0.35, kSteelTop.mix(kSteelMid, 0.6)}, {0.6, kSteelMid}, {0.75, kStorm}, {1, kStorm.mix(pal::apricot, 0.3)}});
  Rng rng = ctx.rng("clouds");
  cloudBand(c, rng, {.count = 10, .yMin = 50, .yMax = 280, .wMin = 260, .wMax = 520, .hMin = 30, .hMax = 60, .body = kSteelTop.alpha(0.85), .lit = kStorm.lighter(0.2)});
  // A far flash inside a cloud.
  radialGlow(cr, 1180, 190, 120, kSpark.alpha(0.3), 60);
  strokeLine(cr, {{1180, 200}, {1160, 260}, {1190, 300}, {1170, 360}}, 2.5, kSpark.alpha(0.8));
  grain(c, 0.03, ctx.seed("grain"));
  ctx.png(c, dirOf(kRace) + "bg1.png");
}};

/// A line of pylons with wires along a height function, across a band that repeats.
void pylonLine(cairo_t* cr, Rng& rng, double W, const std::function<double(double)>& y, double spacing, double h, Color c, double outline) {
  std::vector<std::vector<Pt>> tops;
  std::vector<double> xs;
  for (double x = spacing * 0.4; x < W; x += spacing) xs.push_back(x);
  for (double x : xs) tops.push_back(pylon(cr, rng, x, y(x), h, c, outline));
  for (size_t i = 0; i < tops.size(); ++i) {
    const auto& a = tops[i];
    // The next pylon, the first one again one period further on.
    std::vector<Pt> b = tops[(i + 1) % tops.size()];
    double shift = i + 1 == tops.size() ? W : 0;
    for (size_t k = 0; k < 3; ++k) {
      Pt bb{b[k].x + shift, b[k].y};
      wire(cr, a[k], bb, h * 0.1, std::max(0.8, h * 0.006), c);
      if (shift > 0) wire(cr, {a[k].x - W, a[k].y}, b[k], h * 0.1, std::max(0.8, h * 0.006), c);
    }
  }
}

const Register kFarLayer{"race9", "far station", [](Context& ctx) {
  // bg2.png, twice side by side: the power station and the lines leaving it.
  const int W = 1600;
  Canvas c(W, 640);
  cairo_t* cr = c.cr();
  Ridge r{.x0 = 0, .x1 = W, .baseY = 466, .amp = 22, .bottom = 640, .feature = 320, .period = W};
  auto y = ridgeHeight(r, ctx.seed("hills"));
  Rng rng = ctx.rng("station");
  skyline(cr, rng, {.x0 = 500, .x1 = 980, .groundY = 468, .minH = 60, .maxH = 140, .color = kFar, .windowChance = 0.2, .window = pal::windowWarm.alpha(0.5), .ruin = 0.1, .scale = 1.0});
  for (double x : {620.0, 700.0}) chimney(cr, rng, x, 468, 180, 18, kFar.darker(0.05), 0);
  pylonLine(cr, rng, W, y, 320, 90, kFar.darker(0.1), 0);
  fillPoly(cr, ridge(r, ctx.seed("hills")), kFar.darker(0.08));
  haze(c, kStorm.mix(kSteelMid, 0.5).alpha(0.2));
  ctx.png(c, dirOf(kRace) + "bg2.png");
}};

const Register kSubstation{"race9", "substation", [](Context& ctx) {
  // bg31, bg32: laid 31, 32, 31; the pair joins both ways.
  const int W = 3200;
  Canvas c(W, 640);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("sub");
  const double base = 486;
  auto flat = [&](double) { return base; };
  pylonLine(cr, rng, W, flat, 640, 230, kMid, 0);
  for (double x = 80; x < W; x += rng.range(220, 340)) {  // transformers with their fins and bushings
    double w = rng.range(70, 110), h = rng.range(60, 90);
    Rng shape = rng.fork();
    tiled(x, w, W, [&](double px) {
      Rng s = shape;
      fillPoly(cr, wobble(rectPoly(px - w / 2, base - h, w, h), s, 0.6, 10), kMid.lighter(0.05));
      for (double fx = px - w / 2 + 6; fx < px + w / 2; fx += 9) fillPoly(cr, rectPoly(fx, base - h + 8, 4, h - 14), kMid.darker(0.15));
      for (int k = 0; k < 3; ++k) fillPoly(cr, rectPoly(px - w / 3 + k * w / 3 - 3, base - h - 26, 6, 26), pal::concrete.mix(kMid, 0.4));
    });
  }
  fillPoly(cr, rectPoly(0, base - 2, W, 160), kMid.darker(0.1));
  haze(c, kStorm.mix(kSteelMid, 0.5).alpha(0.12));
  writePieces(ctx, c, kRace, {{"bg31.png", 1600}, {"bg32.png", 1600}});
}};

const Register kYardFence{"race9", "yard fence", [](Context& ctx) {
  // bg41, bg42: laid 41, 42, 41, 42: the depot's fence with its insulators, poles and
  // cable drums, joining both ways.
  const int W = 3200;
  Canvas c(W, 640);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("fence");
  const double base = 500;
  for (double x = 0; x <= W; x += 80) {  // the post at W is the one at 0, seen from the other side
    fillPoly(cr, rectPoly(x - 3, base - 90, 6, 92), kNear);
    fillPoly(cr, rectPoly(x - 7, base - 90, 14, 4), kNear);
  }
  for (double yy : {base - 80, base - 60, base - 40, base - 20}) strokeLine(cr, {{0, yy}, {W, yy}}, 1.2, kNear);
  for (double x = -8; x < W; x += 8) strokeLine(cr, {{x, base - 84}, {x + 8, base}}, 0.6, kNear.alpha(0.6));  // the mesh
  for (double x = 200; x < W; x += rng.range(300, 500)) {  // wooden poles with cross-arms and drums at their feet
    Rng shape = rng.fork();
    tiled(x, 60, W, [&](double px) {
      Rng s = shape;
      powerPole(cr, s, px, base, s.range(170, 220), kNear.lighter(0.05));
      fillPoly(cr, ellipsePoly(px + 40, base - 24, 26, 26, 24), pal::umber.mix(kNear, 0.5));
      fillPoly(cr, ellipsePoly(px + 40, base - 24, 8, 8, 16), kNear.darker(0.3));
    });
  }
  fillPoly(cr, rectPoly(0, base - 1, W, 141), kNear.darker(0.2));
  writePieces(ctx, c, kRace, {{"bg41.png", 1600}, {"bg42.png", 1600}});
}};

void backObjects(Canvas& c, const Surface& s, Context& ctx) {
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("behind");
  auto base = s.at(6);
  std::vector<std::pair<Pt, Pt>> tops;
  for (double x = 300; x < kWorldW; x += rng.range(280, 360)) tops.push_back(powerPole(cr, rng, x, base(x), rng.range(170, 200), pal::umber.darker(0.3), 1.0));
  for (size_t i = 1; i < tops.size(); ++i) {
    wire(cr, tops[i - 1].first, tops[i].first, 14, 1.3, pal::ink);
    wire(cr, tops[i - 1].second, tops[i].second, 16, 1.3, pal::ink);
  }
  for (double x : {150.0, 1500.0, 2800.0, 3950.0, 5100.0}) {  // transformer boxes on concrete plinths
    double w = rng.range(80, 110), h = rng.range(70, 90);
    drawShape(cr, rectPoly(x - w / 2 - 8, base(x) - 10, w + 16, 14), {.fill = pal::concrete, .rim = 2, .shade = 2, .outline = 2});
    drawShape(cr, wobble(rectPoly(x - w / 2, base(x) - 10 - h, w, h), rng, 0.6, 10), {.fill = pal::olivePaint.mix(kMid, 0.3), .rim = 3, .shade = 8, .outline = 2.2});
    warningSign(cr, rng, x, base(x) - 10 - h * 0.3, 0, Sign::Lightning, 0);
  }
  for (double x : {950.0, 2400.0, 3700.0, 4600.0, 5800.0}) warningSign(cr, rng, x, base(x), 62, Sign::Lightning, rng.range(-0.12, 0.12));
  for (double x : {700.0, 3300.0, 5450.0}) {  // cable drums
    drawShape(cr, ellipsePoly(x, base(x) - 30, 32, 32, 28), {.fill = pal::umber.mix(pal::ochre, 0.3), .rim = 3, .shade = 6, .outline = 2.2});
    drawShape(cr, ellipsePoly(x, base(x) - 30, 12, 12, 20), {.fill = pal::ink.lighter(0.1), .rim = 0, .shade = 0, .outline = 1.5});
  }
}

const Register kSegments{"race9", "ground segments", [](Context& ctx) {
  Surface s = loadSurface(ctx, kRace);
  Canvas world(kWorldW, kSegH);
  Canvas back(kWorldW, kSegH);
  backObjects(back, s, ctx);
  haze(back, kSteelMid.alpha(0.2));
  world.paint(back, 0, 0);
  paintGround(world, s,
              {.soilTop = pal::concreteDark.mix(pal::umber, 0.5),
               .soilMid = pal::umber.mix(kNear, 0.4),
               .soilBottom = pal::ink.lighter(0.08),
               .stones = 380,
               .stone = pal::concrete,
               .top = Top::Gravel,
               .crust = pal::concrete.mix(pal::concreteDark, 0.4),
               .crustDepth = 11,
               .sunEdge = kStorm.lighter(0.1),
               .grass = pal::olive.mix(kMid, 0.3),
               .grassDensity = 0.2,
               .grassHeight = 10},
              ctx);
  // Cables lying in the trenches, and the bottom band that the short circuit makes live.
  cairo_t* cr = world.cr();
  for (int k = 0; k < 3; ++k) {
    Poly cable;
    for (double x = 0; x <= kWorldW; x += 16) cable.push_back({x, std::max(s.y(x) + 8.0, kSegH - 70.0 + k * 8) + std::sin(x / (90.0 + k * 13)) * 3});
    strokeLine(cr, cable, 5, pal::ink);
    strokeLine(cr, cable, 2.5, k == 1 ? pal::rust.darker(0.2) : pal::concreteDark);
  }
  writeSegments(ctx, world, kRace, "", "");
}};

const Register kFront{"race9", "front", [](Context& ctx) {
  // Insulator posts and sagging cables close in front, low along the bottom edge.
  Canvas c(kWorldW, kSegH);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("front");
  std::vector<Pt> tops;
  for (double x = 80; x < kWorldW; x += rng.range(360, 520)) {
    double h = rng.range(50, 80);
    drawShape(cr, rectPoly(x - 5, kSegH - h, 10, h + 4), {.fill = pal::ink.lighter(0.1), .rim = 1.5, .shade = 0, .outline = 2});
    for (int k = 0; k < 3; ++k) drawShape(cr, ellipsePoly(x, kSegH - h - 4 - k * 7, 8 - k, 3, 14), {.fill = pal::concrete.mix(kSpark, 0.2), .rim = 1, .shade = 0, .outline = 1.4});
    tops.push_back({x, kSegH - h - 20});
  }
  for (size_t i = 1; i < tops.size(); ++i) wire(cr, tops[i - 1], tops[i], 40, 2.5, pal::ink);
  grass(cr, rng, [](double) { return kSegH + 2.0; }, 0, kWorldW, 0.2, 26, pal::ink.mix(pal::oliveDark, 0.5));
  grain(c, 0.04, ctx.seed("grain"));
  writeSegments(ctx, c, kRace, "fg", "");
}};

const Register kMusic{"race9", "music", [](Context& ctx) {
  // Tight and electric: a fast straight beat, the hum of the lines and their sparks.
  raceMusic(ctx, kRace,
            {.bpm = 128,
             .bars = 16,
             .root = 42,
             .progression = {0, -2, -4, -5},
             .minor = true,
             .kick = "x...x...x...x...",
             .snare = "....x.......x...",
             .hat = "xxxxxxxxxxxxxxxx",
             .bass = "x.xxx.xxx.xxx.xx",
             .riff = {0, 4, 7, 4, 0, 4, 7, 9, 7, 4, 0, -99, 2, 4, -99, -99},
             .riffFromBar = 4,
             .hatGain = 0.05,
             .bassGain = 0.38,
             .leadGain = 0.16,
             .padGain = 0.07,
             .leadBright = 0.8,
             .texture = Texture::Hum,
             .textureGain = 0.1,
             .reverb = 0.18});
}};

// ---- the short circuit's sounds -------------------------------------------------------

const Register kShortSounds{"race9", "short circuit sounds", [](Context& ctx) {
  using namespace synth;
  Rng rng = ctx.rng("sounds");
  // short.mp3: the ground goes live: a mains hum swelling under a crackle, 1.6 s.
  const double s1 = 1.6;
  Mono hum(static_cast<size_t>(s1 * kRate));
  for (size_t i = 0; i < hum.size(); ++i) {
    const double t = double(i) / kRate, env = std::min(1.0, t * 5) * std::min(1.0, (s1 - t) * 3);
    hum[i] = static_cast<float>(env * (0.5 * std::sin(2 * M_PI * 100 * t) + 0.25 * std::sin(2 * M_PI * 200 * t) + 0.15 * (std::fmod(t * 300, 1.0) - 0.5)));
  }
  Mono crack = hazard::crackle(rng, s1, 60, 100, [&](double t) { return 0.6 * std::min(1.0, t * 3); });
  for (size_t i = 0; i < hum.size(); ++i) hum[i] += crack[i];
  hazard::writeEffect(ctx, soundsDir() + "race/short.mp3", hum);
  // zap.mp3: struck: a loud arc crack and a fizz, 0.6 s.
  Mono zap = hazard::crackle(rng, 0.6, 900, 60, [](double t) { return std::exp(-t * 6); });
  Mono bang = hazard::noiseBand(rng, 0.6, 30, 2000, [](double t) { return 1.5 * std::exp(-t * 18); });
  for (size_t i = 0; i < zap.size(); ++i) zap[i] += bang[i];
  hazard::writeEffect(ctx, soundsDir() + "race/zap.mp3", zap);
}};

}  // namespace
}  // namespace assetgen
