// Race 4: the river. A wide slow river under a dusk sky, the far bank with its drowned
// village, clouds moving at three speeds, and in the world the stumps of the old bridge
// standing in the water between the two banks; reeds and ripples close in front.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "tracks/surface_profile.h"

#include "framework/context.h"
#include "framework/draw.h"
#include "framework/props.h"
#include "framework/scenery.h"
#include "groups/track_common.h"

namespace assetgen {
namespace {

using namespace track;
constexpr int kRace = 4;

const Color kWater = Color::hex(0x4d6068);
const Color kWaterDeep = Color::hex(0x33424a);
const Color kFarBank = Color::hex(0x6f7468);
const Color kBridge = pal::concrete.mix(pal::umber, 0.25);

const Register kSky{"race4", "sky", [](Context& ctx) {
  Canvas c(1600, 640);
  paintSky(c, {{0, pal::skyTop.darker(0.1)}, {0.3, pal::skyTop.mix(pal::skyMid, 0.6)}, {0.5, pal::skyMid.mix(pal::apricot, 0.4)}, {0.62, pal::apricot}, {1, pal::apricot.mix(pal::sunGlow, 0.4)}});
  sunDisc(c.cr(), 330, 280, 30, pal::sunGlow.mix(pal::paper, 0.4), pal::sunGlow.alpha(0.55));
  grain(c, 0.03, ctx.seed("grain"));
  ctx.png(c, dirOf(kRace) + "sky.png");
}};

/// A cloud strip that drifts across and comes back from the right: transparent around.
void cloudStrip(Context& ctx, int w, const char* file, int count, double yMin, double yMax, double alpha) {
  Canvas c(w, 640);
  Rng rng = ctx.rng(file);
  for (int i = 0; i < count; ++i) {
    double cw = rng.range(w * 0.35, w * 0.6), cx = rng.range(cw * 0.55, w - cw * 0.55);
    cloud(c.cr(), rng, cx, rng.range(yMin, yMax), cw, rng.range(26, 48), pal::skyTop.mix(pal::skyMid, 0.55).alpha(alpha), pal::apricot.mix(pal::sunGlow, 0.4));
  }
  ctx.png(c, dirOf(kRace) + file);
}

const Register kClouds{"race4", "clouds", [](Context& ctx) {
  cloudStrip(ctx, 523, "sky1.png", 2, 40, 90, 0.75);
  cloudStrip(ctx, 993, "sky2.png", 3, 60, 110, 0.8);
  cloudStrip(ctx, 498, "sky3.png", 2, 30, 80, 0.85);
}};

/// The far bank's line in the 640-high background pictures: the water begins below it.
constexpr double kBankY = 160;

const Register kFarBankLayer{"race4", "far bank", [](Context& ctx) {
  Canvas c(1714, 640);
  cairo_t* cr = c.cr();
  fillPoly(cr, ridge({.x0 = 0, .x1 = 1714, .baseY = kBankY - 20, .amp = 24, .bottom = kBankY + 30, .feature = 320}, ctx.seed("hills")), kFarBank.mix(pal::skyMid, 0.45));
  Rng rng = ctx.rng("trees");
  for (double x = 0; x < 1714; x += rng.range(8, 22)) {
    double h = rng.range(16, 44);
    fillPoly(cr, ellipsePoly(x, kBankY - h * 0.5, rng.range(7, 14), h * 0.55, 12), kFarBank.mix(pal::oliveDark, 0.3));
  }
  Rng village = ctx.rng("village");
  skyline(cr, village,
          {.x0 = 520, .x1 = 980, .groundY = kBankY, .minH = 16, .maxH = 46, .color = kFarBank.darker(0.1), .windowChance = 0.3, .window = kFarBank.darker(0.4), .ruin = 0.5, .scale = 0.5});
  fillPoly(cr, rectPoly(0, kBankY - 2, 1714, 10), kFarBank.darker(0.15));
  // Below the bank: a still backwater, for screens whose river does not reach so far up.
  setLinear(cr, 0, kBankY + 8, 0, 640, {{0, kWater.lighter(0.25)}, {1, kWater}});
  cairo_rectangle(cr, 0, kBankY + 8, 1714, 640);
  cairo_fill(cr);
  haze(c, pal::skyMid.mix(pal::apricot, 0.4).alpha(0.22));
  grain(c, 0.02, ctx.seed("grain"));
  ctx.png(c, dirOf(kRace) + "bg3.png");
}};

const Register kRiver{"race4", "river", [](Context& ctx) {
  // The flowing water, 480 high; two copies scroll, so it joins itself.
  const int W = 1556, H = 480;
  Canvas c(W, H);
  cairo_t* cr = c.cr();
  setLinear(cr, 0, 0, 0, H, {{0, pal::apricot.mix(kWater, 0.55)}, {0.12, kWater.lighter(0.15)}, {0.5, kWater}, {1, kWaterDeep}});
  cairo_paint(cr);
  // The far bank's dark reflection along the top.
  setLinear(cr, 0, 0, 0, 26, {{0, kFarBank.darker(0.35).alpha(0.8)}, {1, kFarBank.darker(0.3).alpha(0)}});
  cairo_rectangle(cr, 0, 0, W, 26);
  cairo_fill(cr);
  Rng rng = ctx.rng("ripples");
  for (int i = 0; i < 900; ++i) {
    double y = std::pow(rng.uniform(), 1.4) * H;
    double len = 6 + y * 0.09 * rng.range(0.5, 1.5);
    double x = rng.range(0, W);
    Color col = rng.chance(0.55) ? pal::paper.mix(pal::apricot, 0.5).alpha(0.18 + 0.25 * (1 - y / H)) : kWaterDeep.darker(0.2).alpha(0.35);
    tiled(x, len, W, [&](double px) { strokeLine(cr, {{px - len / 2, y}, {px + len / 2, y}}, 1 + y / H * 1.5, col); });
  }
  for (int i = 0; i < 14; ++i) {  // driftwood and foam
    double x = rng.range(0, W), y = rng.range(60, H - 40);
    double len = rng.range(20, 50);
    Rng shape = rng.fork();
    tiled(x, len, W, [&](double px) {
      Rng r = shape;
      Poly stick = wobble(rectPoly(px - len / 2, y - 2, len, 4), r, 0.6, 8);
      fillPoly(cr, stick, pal::umber.darker(0.2));
      radialGlow(cr, px, y + 2, len * 0.8, pal::paper.alpha(0.15), 4);
    });
  }
  mottle(c, 16, 4, 0.05, ctx.seed("mottle"));
  grain(c, 0.03, ctx.seed("grain"));
  ctx.png(c, dirOf(kRace) + "river.png");
}};

const Register kBankThings{"race4", "bank objects", [](Context& ctx) {
  // bg2: the far bank's ruins, in front of the water; bg1: an old willow on the near side.
  {
    Canvas c(1600, 640);
    cairo_t* cr = c.cr();
    Rng rng = ctx.rng("ruins");
    const Color col = kFarBank.darker(0.2);
    building(cr, rng, {.x = 260, .base = kBankY + 2, .w = 70, .h = 110, .floors = 3, .wall = col, .broken = 0.7, .outline = 0});
    // The church with its broken dome, the water tower.
    fillPoly(cr, rectPoly(760, kBankY - 70, 60, 72), col);
    fillPoly(cr, rectPoly(780, kBankY - 120, 20, 50), col);
    fillPoly(cr, ellipsePoly(790, kBankY - 122, 14, 14, 20), col);
    strokeLine(cr, {{790, kBankY - 136}, {790, kBankY - 156}}, 2.5, col);
    strokeLine(cr, {{782, kBankY - 150}, {798, kBankY - 150}}, 2.5, col);
    drawMast(cr, rng, 1240, kBankY + 2, kBankY - 90, 18);
    fillPoly(cr, rectPoly(1216, kBankY - 118, 48, 30), col);
    // The fallen span of the old bridge, half in the water.
    Poly span = polyOf({1420, kBankY + 6, 1600, kBankY - 40, 1600, kBankY - 28, 1426, kBankY + 16});
    fillPoly(cr, span, col);
    haze(c, pal::skyMid.mix(pal::apricot, 0.4).alpha(0.2));
    ctx.png(c, dirOf(kRace) + "bg2.png");
  }
  {
    // bg1: a rusty barge run aground in the stream, its deck crane bent over.
    Canvas c(515, 640);
    cairo_t* cr = c.cr();
    Rng rng = ctx.rng("barge");
    const double water = 300;
    Poly hull = polyOf({40, water - 30, 470, water - 44, 450, water + 6, 70, water + 12});
    drawShape(cr, wobble(hull, rng, 1, 10), {.fill = pal::rust.mix(kWaterDeep, 0.35), .rim = 2, .rimMix = 0.3, .shade = 6, .outline = 1.6});
    cairo_save(cr);
    tracePoly(cr, hull);
    cairo_clip(cr);
    rustSpots(cr, rng, 250, water - 20, 200, 20, 18, 6);
    cairo_restore(cr);
    drawShape(cr, wobble(rectPoly(300, water - 96, 90, 58), rng, 0.8, 8), {.fill = pal::concreteDark.mix(kWater, 0.3), .rim = 2, .shade = 4, .outline = 1.6});
    for (double wx : {312.0, 346.0}) fillPoly(cr, rectPoly(wx, water - 84, 22, 16), pal::ink.lighter(0.08));
    strokeLine(cr, {{150, water - 36}, {170, water - 150}, {250, water - 120}}, 4, pal::rust.darker(0.3));
    // The water washing round it, and its dark reflection.
    radialGlow(cr, 255, water + 14, 230, kWaterDeep.alpha(0.5), 16);
    for (int i = 0; i < 30; ++i) {
      double x = rng.range(30, 490), y = rng.range(water - 2, water + 30);
      strokeLine(cr, {{x, y}, {x + rng.range(10, 30), y}}, 1.3, pal::paper.mix(pal::apricot, 0.5).alpha(0.35));
    }
    ctx.png(c, dirOf(kRace) + "bg1.png");
  }
}};

/// An old bridge pier standing in the water: concrete with rebar, or a wooden pile.
void pier(cairo_t* cr, Rng& rng, double x, double topY, bool wood) {
  if (wood) {
    Poly pile = wobble(rectPoly(x - 9, topY, 18, kSegH - topY + 4), rng, 0.8, 10);
    drawShape(cr, pile, {.fill = pal::umber.darker(0.15), .rim = 2, .rimMix = 0.3, .shade = 5, .outline = 2});
    fillPoly(cr, ellipsePoly(x, topY, 9, 3, 14), pal::umber.lighter(0.15));
    return;
  }
  Poly p = {{x - 22, kSegH + 4}, {x - 18, topY + 6}, {x - 12, topY}, {x + 12, topY + rng.range(-3, 3)}, {x + 19, topY + 8}, {x + 24, kSegH + 4}};
  p = wobble(p, rng, 1.0, 8);
  drawShape(cr, p, {.fill = kBridge, .rim = 3, .rimMix = 0.3, .shade = 8, .outline = 2.2});
  cairo_save(cr);
  tracePoly(cr, p);
  cairo_clip(cr);
  rustSpots(cr, rng, x, topY + 40, 20, 30, 6, 4);
  cairo_restore(cr);
  for (int i = 0; i < 3; ++i)  // bent rebar at the broken top
    strokeLine(cr, {{x - 8 + i * 8, topY + 2}, {x - 6 + i * 9 + rng.range(-6, 6), topY - rng.range(8, 18)}}, 1.6, pal::rust.darker(0.3));
}

const Register kSegments{"race4", "ground segments", [](Context& ctx) {
  // Scenery only: the two banks, the river bed and the bridge's remains.
  Surface s = loadSurface(ctx, kRace);
  Canvas world(kWorldW, kSegH);
  cairo_t* cr = world.cr();
  Rng rng = ctx.rng("piers");
  // Piers under the posts (tops just below the boards) and under the fixed board ends.
  struct Pier {
    double x, top;
    bool wood;
  };
  const Pier piers[] = {{265, 95, false},  {581, 85, true},   {880, 90, false}, {1470, 90, false}, {1880, 75, true},  {2240, 75, true}, {2600, 75, true}, {2930, 75, true},
                        {3215, 70, false}, {3875, 45, false}, {4215, 55, true}, {4530, 55, true},  {4855, 65, false}, {5240, 65, true}, {5570, 65, true}, {6135, 90, false}};
  for (const Pier& p : piers) pier(cr, rng, p.x, kSegH - p.top + 10, p.wood);
  // Sunk drowned things: a car roof, a boat's ribs.
  wreck(cr, rng, 2050, kSegH - 6, M_PI * 0.95, 0.9, pal::rust.mix(kWater, 0.4));
  for (int i = 0; i < 7; ++i) strokeLine(cr, {{4000.0 + i * 22, kSegH - 8.0}, {3996.0 + i * 24, kSegH - 40.0 - (i % 3) * 6}}, 4, pal::umber.darker(0.25));
  // Murk over the lower part of everything in the river: the water in front of it.
  cairo_save(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_ATOP);
  setLinear(cr, 0, kSegH - 70, 0, kSegH, {{0, kWater.alpha(0)}, {1, kWaterDeep.alpha(0.85)}});
  cairo_paint(cr);
  cairo_restore(cr);
  // The banks: the ground under the surface where it stands above the water.
  Canvas banks(kWorldW, kSegH);
  paintGround(banks, s,
              {.soilTop = pal::umber.mix(pal::ochre, 0.3),
               .soilMid = pal::umber,
               .soilBottom = pal::darkUmber,
               .stones = 60,
               .top = Top::Mud,
               .crust = pal::oliveDark.mix(pal::umber, 0.5),
               .crustDepth = 10,
               .grass = pal::olive,
               .grassDensity = 0.5,
               .grassHeight = 16},
              ctx);
  cairo_t* bc = banks.cr();
  cairo_save(bc);
  cairo_set_operator(bc, CAIRO_OPERATOR_DEST_IN);
  // Keep the banks only where the line is above the water: the start and the end.
  setLinear(bc, 0, 0, kWorldW, 0, {{0, pal::ink}, {0.045, pal::ink}, {0.055, pal::ink.alpha(0)}, {0.955, pal::ink.alpha(0)}, {0.965, pal::ink}, {1, pal::ink}});
  cairo_paint(bc);
  cairo_restore(bc);
  world.paint(banks, 0, 0);
  reeds(cr, rng, 60, s.y(60), 70, 90, pal::oliveDark);
  reeds(cr, rng, 6360, s.y(6360), 70, 70, pal::oliveDark);
  writeSegments(ctx, world, kRace, "", "");
}};

const Register kFront{"race4", "front", [](Context& ctx) {
  // The water's near edge along the bottom, reeds at the banks and here and there.
  Canvas c(kWorldW, kSegH);
  cairo_t* cr = c.cr();
  setLinear(cr, 0, kSegH - 34, 0, kSegH, {{0, kWater.alpha(0)}, {0.35, kWater.alpha(0.55)}, {1, kWaterDeep.alpha(0.9)}});
  cairo_rectangle(cr, 0, kSegH - 34, kWorldW, 34);
  cairo_fill(cr);
  Rng rng = ctx.rng("front");
  for (int i = 0; i < 500; ++i) {
    double x = rng.range(0, kWorldW), y = rng.range(kSegH - 26, kSegH);
    double len = rng.range(8, 24);
    strokeLine(cr, {{x, y}, {x + len, y}}, 1.2, pal::paper.mix(pal::apricot, 0.5).alpha(0.3));
  }
  for (double x : {30.0, 150.0, 1180.0, 2780.0, 3560.0, 5000.0, 6300.0, 6390.0}) reeds(cr, rng, x, kSegH + 6, rng.range(70, 120), rng.range(60, 120), pal::oliveDark.mix(pal::ink, 0.4));
  grain(c, 0.03, ctx.seed("grain"));
  writeSegments(ctx, c, kRace, "fg", "");
}};

const Register kBoard{"race4", "board", [](Context& ctx) {
  // A bridge board (board.png, 516 x 21) drawn around its collision outline, the shape
  // "board" of the track's table: weathered planks nailed edge to edge, a lighter top
  // edge where the wheels run, the ink outline on the outline itself.
  const std::filesystem::path file = ctx.dataDir() / "tracks" / "track4.json";
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  const auto profile = tarvik::surface::parseProfile(nlohmann::json::parse(text.str(), nullptr, false).value("ground", nlohmann::json()), error);
  auto board = profile.shapes.find("board");
  if (!error.empty() || board == profile.shapes.end()) throw std::runtime_error(file.string() + ": no shape \"board\" " + error);
  const double W = 516, H = 21;
  Canvas c(static_cast<int>(W), static_cast<int>(H));
  cairo_t* cr = c.cr();
  Poly outline;
  for (const auto& pt : board->second.polygon) outline.push_back({W / 2 + pt.x, H / 2 + pt.y});
  Rng rng = ctx.rng("planks");
  drawShape(cr, outline, {.fill = pal::umber.mix(pal::ochre, 0.35), .rim = 2, .rimMix = 0.4, .shade = 0, .outline = 0});
  cairo_save(cr);
  tracePoly(cr, outline);
  cairo_clip(cr);
  // Plank joints and nails every 60-90 pixels, the grain running along.
  for (double x = rng.range(40, 80); x < W - 20; x += rng.range(60, 90)) {
    strokeLine(cr, {{x, 0}, {x + rng.range(-1.5, 1.5), H}}, 1.4, pal::ink.alpha(0.7));
    rivet(cr, x - 5, 6, 1.3);
    rivet(cr, x + 5, H - 6, 1.3);
  }
  for (int i = 0; i < 9; ++i) {
    double y = rng.range(4, H - 3);
    strokeLine(cr, wobbleLine({0, y}, {W, y + rng.range(-1, 1)}, rng, 0.6, 40), 0.8, pal::darkUmber.alpha(0.45));
  }
  strokeLine(cr, {{0, 1.6}, {W, 1.6}}, 2.2, pal::ochre.mix(pal::paper, 0.35).alpha(0.8));  // the worn top
  rustSpots(cr, rng, W / 2, H / 2, W / 2, H / 2, 6, 3);
  cairo_restore(cr);
  inkOutline(cr, outline, 1.6);
  grain(c, 0.04, ctx.seed("grain"));
  ctx.png(c, dirOf(kRace) + "board.png");
}};

const Register kMusic{"race4", "music", [](Context& ctx) {
  // The water's flow: a rolling plucked figure in a major key, soft drums.
  raceMusic(ctx, kRace,
            {.bpm = 96,
             .bars = 16,
             .root = 43,
             .progression = {0, 5, 7, 3},
             .minor = false,
             .kick = "x.......x.x.....",
             .snare = "....x.......x...",
             .hat = "..x...x...x...x.",
             .bass = "x..x..x.x..x..x.",
             .riff = {0, 2, 4, 2, 0, 2, 4, 5, 4, 2, 0, -99, 1, 2, -99, -99},
             .riffFromBar = 2,
             .hatGain = 0.08,
             .bassGain = 0.4,
             .leadGain = 0.17,
             .padGain = 0.12,
             .leadBright = 0.5,
             .texture = Texture::Water,
             .textureGain = 0.12,
             .reverb = 0.3});
}};

}  // namespace
}  // namespace assetgen
