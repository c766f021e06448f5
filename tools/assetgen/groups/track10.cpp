// Race 10: the last city. Dawn over a skyline where a few windows are lit again, blocks
// of flats along a broken avenue, street lamps, barricades and burnt-out buses; the road
// is cracked asphalt over rubble, ending at the city's checkpoint with its lights on.
#include <cmath>

#include "framework/context.h"
#include "framework/draw.h"
#include "framework/props.h"
#include "framework/scenery.h"
#include "groups/track_common.h"

namespace assetgen {
namespace {

using namespace track;
// Paints the picture layers of one race and sets up its music, each through a Register constant
// that pairs a name with a lambda. A picture lambda makes a canvas, paints it from the farthest
// thing to the nearest, adds a finish such as haze or grain where wanted, and hands it to the
// Context to write. The ground segments differ: they load the race's Surface first, and
// backObjects stands its scenery on that surface before the ground is painted over it. Random
// choices come from named streams, so the order of draws within a stream is part of the picture.
constexpr int kRace = 10;

// The three greys darken towards the viewer: the skyline takes kFar, the flats kMid, and kNear is
// mixed into things on the street and the front rubble. Keep that order or the depth is lost.
const Color kFar = Color::hex(0x7a7784);
const Color kMid = Color::hex(0x5e5b62);
const Color kNear = Color::hex(0x4a4748);

const Register kSky{"race10", "sky", [](Context& ctx) {
  // bg1.jpg: the still sky, as wide as the screen, with the city's farthest towers.
  Canvas c(960, 640);
  cairo_t* cr = c.cr();
  paintSky(c, {{0, pal::skyTop.darker(0.1)},
               {0.3, pal::skyTop.mix(pal::skyMid, 0.6)},
               {0.52, pal::skyMid.mix(pal::apricot, 0.45)},
               {0.66, pal::apricot},
               {0.76, pal::apricot.mix(pal::sunGlow, 0.55)},
               {1, pal::apricot}});
  // The sun goes down before the towers, so they can stand in front of it: its disc reaches y 434,
  // while the towers rise from 470.
  sunDisc(cr, 220, 400, 34, pal::sunGlow.mix(pal::paper, 0.45), pal::sunGlow.alpha(0.55));
  Rng rng = ctx.rng("towers");
  skyline(cr, rng,
          {.x0 = 0,
           .x1 = 960,
           .groundY = 470,
           .minH = 60,
           .maxH = 170,
           .color = pal::skyMid.mix(pal::skyTop, 0.25),
           .windowChance = 0.4,
           .window = pal::skyTop.darker(0.2),
           .litChance = 0.12,
           .ruin = 0.2,
           .scale = 0.9});
  // Starts two pixels above the towers' ground line of 470, so no sky shows under their feet, and
  // runs to the bottom edge (468 + 172 = 640).
  fillPoly(cr, rectPoly(0, 468, 960, 172), pal::skyMid.mix(pal::skyTop, 0.3));
  grain(c, 0.03, ctx.seed("grain"));
  // JPEG holds no transparency, which suits a sky that fills its whole canvas; the skyline and
  // clouds are PNG so that what lies behind them shows through.
  ctx.jpg(c, dirOf(kRace) + "bg1.jpg");
}};

const Register kSkyline{"race10", "skyline", [](Context& ctx) {
  Canvas c(1596, 640);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("blocks");
  // The row starts before the left edge and ends past the right one (1620 against a width of
  // 1596), so the skyline has no bare strip at either side.
  skyline(cr, rng, {.x0 = -20, .x1 = 1620, .groundY = 486, .minH = 80, .maxH = 230, .color = kFar, .windowChance = 0.6, .window = kFar.darker(0.35), .litChance = 0.18, .ruin = 0.35, .scale = 1.4});
  // A television tower with its red lamp.
  drawMast(cr, rng, 1080, 486, 150, 16);
  // The glow is centred two pixels above the mast's top at y 150; move both together.
  radialGlow(cr, 1080, 148, 12, Color::hex(0xe04030).alpha(0.8));
  fillPoly(cr, rectPoly(0, 484, 1596, 156), kFar.darker(0.1));
  haze(c, pal::apricot.mix(pal::skyMid, 0.5).alpha(0.2));
  grain(c, 0.02, ctx.seed("grain"));
  ctx.png(c, dirOf(kRace) + "bg2.png");
}};

const Register kClouds{"race10", "clouds", [](Context& ctx) {
  // sky.png: a few clouds that drift across at three speeds and come back from the right.
  Canvas c(1600, 640);
  Rng rng = ctx.rng("clouds");
  for (int i = 0; i < 4; ++i) {
    double w = rng.range(260, 420);
    // The cloud's x stays 0.6 of its width from both edges, so it isn't cut off there: a width of
    // 300 allows 180 to 1420.
    cloud(c.cr(), rng, rng.range(w * 0.6, 1600 - w * 0.6), rng.range(70, 230), w, rng.range(24, 44), pal::skyTop.mix(pal::skyMid, 0.5).alpha(0.7), pal::apricot.mix(pal::sunGlow, 0.4));
  }
  ctx.png(c, dirOf(kRace) + "sky.png");
}};

const Register kNearBlocks{"race10", "near blocks", [](Context& ctx) {
  // bg31 and bg32: the avenue's blocks of flats, people living in some of them.
  const int W = 2130;
  Canvas c(W, 640);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("flats");
  // The step is drawn apart from the width, so neighbours may overlap by up to 40 pixels (step
  // 170, width 210) or leave a gap of up to 120 (step 260, width 140).
  for (double x = -30; x < W; x += rng.range(170, 260)) {
    double w = rng.range(140, 210);
    building(
        cr, rng,
        {.x = x, .base = 506, .w = w, .h = rng.range(170, 300), .floors = rng.between(5, 9), .wall = kMid.lighter(rng.range(0, 0.12)), .lit = 0.14, .broken = 0.25, .bricks = false, .outline = 0});
  }
  fillPoly(cr, rectPoly(0, 504, W, 136), kMid.darker(0.2));
  haze(c, pal::apricot.mix(pal::skyMid, 0.5).alpha(0.12));
  grain(c, 0.025, ctx.seed("grain"));
  // The two widths add up to W. Cutting one finished painting keeps the flats and the grain
  // continuous across the join.
  writePieces(ctx, c, kRace, {{"bg31.png", 1065}, {"bg32.png", 1065}});
}};

/// A street lamp; lit ones glow.
void lamp(cairo_t* cr, Rng& rng, double x, double base, double h, bool lit, double outline) {
  Poly pole = {{x - 3, base + 3}, {x - 2, base - h}, {x + 2, base - h}, {x + 3, base + 3}};
  drawShape(cr, pole, {.fill = pal::concreteDark, .rim = 1, .shade = 0, .outline = outline});
  // The arm is stroked twice along one path, ink first and concrete on top. The ink is wider by 1
  // + outline, so an outline of 2 leaves a 1.5 pixel edge on each side.
  strokeLine(cr, {{x, base - h}, {x + 10, base - h - 8}, {x + 30, base - h - 8}}, 4 + outline, pal::ink);
  strokeLine(cr, {{x, base - h}, {x + 10, base - h - 8}, {x + 30, base - h - 8}}, 3, pal::concreteDark);
  fillPoly(cr, rectPoly(x + 22, base - h - 8, 16, 6), lit ? pal::sunGlow : pal::concreteDark.darker(0.2));
  if (lit) radialGlow(cr, x + 30, base - h - 2, 46, pal::sunGlow.alpha(0.35), 30);
  (void)rng;
}

/// A burnt-out bus, its windows empty.
void bus(cairo_t* cr, Rng& rng, double x, double base, double angle) {
  cairo_save(cr);
  // From here the origin is the ground point under the middle of the bus, so the body, windows and
  // wheels all tilt together about it.
  cairo_translate(cr, x, base);
  cairo_rotate(cr, angle);
  Poly body = polyOf({-120, -4, -122, -70, -112, -80, 116, -80, 124, -68, 124, -4});
  drawShape(cr, wobble(body, rng, 0.8, 10), {.fill = pal::rust.mix(pal::concreteDark, 0.4), .rim = 3, .shade = 8, .outline = 2.4});
  for (double wx = -104; wx < 110; wx += 30) fillPoly(cr, rectPoly(wx, -70, 22, 26), pal::ink.lighter(0.08));
  cairo_save(cr);
  tracePoly(cr, body);
  // The clip keeps rust and soot inside the body. It has to be lifted before the wheels are drawn,
  // since they reach below the body's lower edge at -4.
  cairo_clip(cr);
  rustSpots(cr, rng, 0, -30, 110, 30, 20, 6);
  setLinear(cr, 0, -80, 0, -40, {{0, pal::ink.alpha(0.5)}, {1, pal::ink.alpha(0)}});  // soot over the windows
  cairo_paint(cr);
  cairo_restore(cr);
  WheelStyle ws;
  ws.treads = 14;
  drawWheel(cr, rng, -80, -10, 16, ws);
  drawWheel(cr, rng, 80, -10, 16, ws);
  cairo_restore(cr);
}

void backObjects(Canvas& c, const Surface& s, Context& ctx) {
  cairo_t* cr = c.cr();
  // One stream serves all the scenery here, so an extra draw for the lamps would also change the
  // blocks, buses and barricades that follow.
  Rng rng = ctx.rng("behind");
  auto base = s.at(7);
  // Past x 4500 each lamp is lit and the chance isn't even drawn; before that about one in five
  // is, so the light grows towards the checkpoint.
  for (double x = 120; x < kWorldW; x += rng.range(300, 420)) lamp(cr, rng, x, base(x), rng.range(120, 150), x > 4500 || rng.chance(0.2), 1.8);
  for (double x : {500.0, 2300.0, 3800.0}) {  // blocks right on the street
    double w = rng.range(160, 220);
    // The ground is measured under the block's middle, and the extra 6 sinks it a little so that a
    // slope is less likely to show a gap. Only the block at 3800 gets the higher share of lit
    // windows.
    building(cr, rng,
             {.x = x, .base = base(x + w / 2) + 6, .w = w, .h = rng.range(180, 240), .floors = 6, .wall = pal::concrete.mix(kNear, 0.3), .lit = x > 3000 ? 0.15 : 0.03, .broken = 0.4, .outline = 2.2});
  }
  bus(cr, rng, 1500, base(1500) + 4, 0.05);
  bus(cr, rng, 4400, base(4400) + 4, -0.04);
  for (double x : {1100.0, 3200.0, 5200.0}) {  // barricades of concrete blocks and tyres
    // Each block takes the surface height at its own x, so the row steps along a slope. Blocks are
    // 30 wide and set 34 apart; from 1100 the last ends at 1198, just short of the tyre centred on
    // 1220.
    for (int k = 0; k < 3; ++k) drawShape(cr, wobble(rectPoly(x + k * 34, base(x + k * 34) - 26, 30, 28), rng, 0.8, 6), {.fill = pal::concrete.mix(kNear, 0.2), .rim = 2, .shade = 4, .outline = 2});
    drawWheel(cr, rng, x + 120, base(x + 120) - 16, 16);
  }
  // The checkpoint at the city's edge: a booth with its light, a striped barrier up.
  const double cx = 6080, cb = base(6080);
  drawShape(cr, wobble(rectPoly(cx, cb - 90, 70, 94), rng, 0.8, 8), {.fill = pal::olivePaint, .rim = 3, .shade = 8, .outline = 2.2});
  fillPoly(cr, rectPoly(cx + 10, cb - 76, 50, 26), pal::windowWarm.mix(pal::sunGlow, 0.3));
  radialGlow(cr, cx + 35, cb - 60, 80, pal::sunGlow.alpha(0.3), 50);
  drawShape(cr, rectPoly(cx - 6, cb - 100, 82, 12), {.fill = pal::rust, .rim = 2, .shade = 2, .outline = 2});
  cairo_save(cr);
  cairo_translate(cr, cx + 100, cb - 40);
  // Cairo's y axis points down, so a negative angle lifts the beam. At -1.2 radians its far end
  // stands about 158 pixels above the hinge and 62 to the right.
  cairo_rotate(cr, -1.2);
  drawShape(cr, rectPoly(0, -5, 170, 10), {.fill = pal::paper.mix(pal::concrete, 0.3), .rim = 1, .shade = 0, .outline = 1.8});
  for (double d = 12; d < 170; d += 28) fillPoly(cr, rectPoly(d, -5, 14, 10), Color::hex(0xb03a28));
  cairo_restore(cr);
  // Drawn upright after the restore, and after the beam, so that the post covers its hinge end.
  drawShape(cr, rectPoly(cx + 94, cb - 44, 12, 48), {.fill = pal::concreteDark, .rim = 1, .shade = 2, .outline = 2});
}

const Register kSegments{"race10", "ground segments", [](Context& ctx) {
  Surface s = loadSurface(ctx, kRace);
  Canvas world(kWorldW, kSegH);
  Canvas back(kWorldW, kSegH);
  // The scenery gets a canvas of its own so that its haze doesn't tint the ground. It is copied
  // into the world before paintGround, which then covers the feet set below the surface.
  backObjects(back, s, ctx);
  haze(back, pal::apricot.mix(pal::skyMid, 0.5).alpha(0.15));
  world.paint(back, 0, 0);
  paintGround(world, s,
              {.soilTop = pal::concreteDark.mix(pal::umber, 0.4),
               .soilMid = pal::umber.mix(pal::concreteDark, 0.4),
               .soilBottom = pal::darkUmber,
               .strata = {{26, 10, pal::concrete.alpha(0.35)}, {60, 30, pal::ink.alpha(0.2)}, {120, 14, pal::rust.alpha(0.25)}, {190, 30, pal::ink.alpha(0.2)}},
               .stones = 520,
               .stone = pal::concrete,
               .stoneSize = 10,
               .top = Top::Asphalt,
               .crust = pal::concreteDark.mix(pal::ink, 0.45),
               .crustDepth = 14,
               .sunEdge = pal::concrete.mix(pal::apricot, 0.35),
               .grass = pal::olive.mix(pal::concrete, 0.3),
               .grassDensity = 0.15,
               .grassHeight = 9},
              ctx);
  writeSegments(ctx, world, kRace, "", "");
}};

const Register kFrontPieces{"race10", "front pieces", [](Context& ctx) {
  // fg11 (322 wide): a lamp post close up; fg12 (1600): a run of kerb, railings and a
  // shattered bus stop. Clear at both edges: any piece may follow any.
  {
    Canvas c(322, 640);
    Rng rng = ctx.rng("post");
    // The base lies below the 640 canvas, so the foot is never seen. The post and its arm span x
    // 147 to 188, well clear of both edges.
    lamp(c.cr(), rng, 150, 644, 470, false, 2.4);
    ctx.png(c, dirOf(kRace) + "fg11.png");
  }
  {
    Canvas c(1600, 640);
    cairo_t* cr = c.cr();
    Rng rng = ctx.rng("railings");
    const double base = 644;
    // Bar heights vary from 40 to 60 around a rail some 50 up, so some bars poke above it and
    // others stop short, as on a damaged fence.
    for (double x = 160; x < 1440; x += 24) strokeLine(cr, {{x, base}, {x + rng.range(-2, 2), base - rng.range(40, 60)}}, 3, pal::ink.lighter(0.1));
    strokeLine(cr, {{150, base - 50}, {1450, base - 46}}, 4, pal::ink.lighter(0.1));
    // The bus stop: two posts and a bent roof.
    for (double px : {900.0, 1020.0}) drawShape(cr, rectPoly(px, base - 110, 8, 112), {.fill = pal::concreteDark.darker(0.3), .rim = 1.5, .shade = 0, .outline = 2});
    drawShape(cr, polyOf({880, base - 116, 1050, base - 130, 1046, base - 118, 884, base - 106}), {.fill = pal::olivePaint.darker(0.3), .rim = 2, .shade = 2, .outline = 2.2});
    ctx.png(c, dirOf(kRace) + "fg12.png");
  }
}};

const Register kFrontBand{"race10", "front band", [](Context& ctx) {
  // fg2.png: rubble and broken kerb stones along the bottom edge; repeated twelve times.
  const int W = 960;
  Canvas c(W, 640);
  cairo_t* cr = c.cr();
  // The period equals the canvas width, so the heap's height at the right edge meets that at the
  // left when the picture repeats. The bottom at 650 keeps the lower outline off the canvas.
  Ridge r{.x0 = 0, .x1 = W, .baseY = 618, .amp = 12, .bottom = 650, .feature = 160, .period = W, .step = 6};
  Rng rng = ctx.rng("rubble");
  // Must use the same ridge and the same seed as the heap drawn below, or the stones would float
  // above it or sink into it.
  auto y = ridgeHeight(r, ctx.seed("heap"));
  for (double x = 30; x < W; x += rng.range(90, 160)) {
    Rng shape = rng.fork();
    tiled(x, 40, W, [&](double px) {
      // Works on a copy, so if tiled draws a stone again at the opposite edge, it gets the same
      // tilt and shape and the two parts match.
      Rng s = shape;
      cairo_save(cr);
      cairo_translate(cr, px, y(px) + 4);
      cairo_rotate(cr, s.range(-0.4, 0.4));
      drawShape(cr, wobble(rectPoly(-28, -18, 56, 20), s, 1, 8), {.fill = pal::concreteDark.darker(0.35), .rim = 2, .shade = 4, .outline = 2.2});
      cairo_restore(cr);
    });
  }
  // The heap is drawn after the stones and buries their lower parts; an untilted stone shows about
  // 14 pixels above it.
  drawShape(cr, ridge(r, ctx.seed("heap")), {.fill = pal::ink.mix(kNear, 0.4), .rim = 2, .rimMix = 0.2, .shade = 0, .outline = 2.4});
  grain(c, 0.04, ctx.seed("grain"));
  ctx.png(c, dirOf(kRace) + "fg2.png");
}};

// The drum and bass patterns and the riff have sixteen entries each, so they line up step for
// step; keep the lengths equal when editing. The sixteen bars hold the four-entry progression a
// whole number of times.
const Register kMusic{"race10", "music", [](Context& ctx) {
  // The last stretch home: a steady, hopeful beat in a major key.
  raceMusic(ctx, kRace,
            {.bpm = 110,
             .bars = 16,
             .root = 45,
             .progression = {0, 7, 9, 5},
             .minor = false,
             .kick = "x.......x.x.....",
             .snare = "....x.......x...",
             .hat = "x.x.x.x.x.x.x.xx",
             .bass = "x.x.x.x.x.x.x.x.",
             .riff = {4, -99, 4, 5, 7, -99, 5, 4, 2, -99, 0, -99, 2, 4, -99, -99},
             .riffFromBar = 4,
             .hatGain = 0.09,
             .bassGain = 0.42,
             .leadGain = 0.2,
             .padGain = 0.1,
             .leadBright = 0.6,
             .texture = Texture::Wind,
             .textureGain = 0.05,
             .reverb = 0.24});
}};

}  // namespace
}  // namespace assetgen
