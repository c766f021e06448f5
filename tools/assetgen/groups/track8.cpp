// Race 8: the old farm. A warm dusk over fields gone to weed, a village and its church
// far off, haystacks and a farmhouse, barns, a silo and a tractor left where it stopped;
// a dirt track through the yard, with a gate and a scarecrow close in front.
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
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
// This number selects the output directory through dirOf and is handed to loadSurface,
// writePieces, writeSegments and raceMusic. The "race8" registration strings and the
// "tracks/track8.json" path are separate literals, so a change here does not carry over to them.
constexpr int kRace = 8;

// The field colours are mixed less with pal::skyMid the closer a layer lies: 0.4 for the far
// hills, 0.3 for the fields before them, 0.15 for the middle ground and none for the near farm.
// That fading gives the depth.
const Color kField = Color::hex(0x8c7d44);
const Color kFieldFar = Color::hex(0x9a8f70);
const Color kBarnRed = Color::hex(0x7a3c2a);
const Color kRoof = Color::hex(0x5a5550);
const Color kHay = Color::hex(0xc3a050);

const Register kSky{"race8", "sky", [](Context& ctx) {
  // Two copies scroll after each other: it joins itself.
  Canvas c(1600, 640);
  paintSky(c, {{0, pal::skyTop}, {0.35, pal::skyTop.mix(pal::skyMid, 0.7)}, {0.55, pal::skyMid.mix(pal::apricot, 0.5)}, {0.7, pal::apricot}, {1, pal::apricot.mix(pal::sunGlow, 0.5)}});
  Rng rng = ctx.rng("clouds");
  cloudBand(c, rng, {.count = 10, .yMin = 60, .yMax = 300, .wMin = 180, .wMax = 360, .hMin = 22, .hMax = 48});
  grain(c, 0.03, ctx.seed("grain"));
  ctx.png(c, dirOf(kRace) + "sky.png");
}};

/// A windmill with broken sails.
void windmill(cairo_t* cr, double x, double groundY, double h, Color c) {
  // All sizes are fractions of h, so one shape serves both distances. At h = 220 the tower narrows
  // from about 53 wide at the ground to 31 at its top, and the cap adds another 33 of height.
  fillPoly(cr, polyOf({x - h * 0.12, groundY, x - h * 0.07, groundY - h * 0.8, x + h * 0.07, groundY - h * 0.8, x + h * 0.12, groundY}), c);
  fillPoly(cr, polyOf({x - h * 0.09, groundY - h * 0.8, x, groundY - h * 0.95, x + h * 0.09, groundY - h * 0.8}), c);
  // The angles lie 1.55 radians apart, almost a quarter turn, so three sails fill three places of
  // a four-armed cross and the fourth stays empty.
  for (double a : {0.4, 1.95, 3.5}) {
    Pt hub{x, groundY - h * 0.82};
    Pt tip{hub.x + std::cos(a) * h * 0.5, hub.y + std::sin(a) * h * 0.5};
    strokeLine(cr, {hub, tip}, std::max(1.5, h * 0.02), c);
    // The sail starts 30% of the way out, which leaves the bare spar visible near the hub. The
    // minimum widths keep thin lines visible on a small mill: at h = 70 the spar would be 1.4 wide
    // and is raised to 1.5.
    strokeLine(cr, {{hub.x + (tip.x - hub.x) * 0.3, hub.y + (tip.y - hub.y) * 0.3}, tip}, std::max(3.0, h * 0.07), c.alpha(0.7));
  }
}

const Register kFar{"race8", "far fields", [](Context& ctx) {
  Canvas c(1600, 640);
  cairo_t* cr = c.cr();
  fillPoly(cr, ridge({.x0 = 0, .x1 = 1600, .baseY = 410, .amp = 30, .bottom = 640, .feature = 360}, ctx.seed("hills")), kFieldFar.mix(pal::skyMid, 0.4));
  Rng rng = ctx.rng("village");
  skyline(cr, rng, {.x0 = 300, .x1 = 620, .groundY = 416, .minH = 14, .maxH = 34, .color = kFieldFar.mix(pal::skyMid, 0.2), .ruin = 0.3, .scale = 0.5});
  fillPoly(cr, polyOf({700, 416, 700, 370, 712, 350, 724, 370, 724, 416}), kFieldFar.mix(pal::skyMid, 0.2));  // the church
  windmill(cr, 1180, 422, 70, kFieldFar.mix(pal::skyMid, 0.15));
  auto y = ridgeHeight({.x0 = 0, .x1 = 1600, .baseY = 436, .amp = 14, .bottom = 640, .feature = 260}, ctx.seed("fields"));
  // The ridge settings and the seed must match those given to ridgeHeight, because the furrows
  // take their upper ends from that function. If only one of the two calls changes, the furrows
  // leave the edge of the field.
  fillPoly(cr, ridge({.x0 = 0, .x1 = 1600, .baseY = 436, .amp = 14, .bottom = 640, .feature = 260}, ctx.seed("fields")), kField.mix(pal::skyMid, 0.3));
  for (double x = 0; x < 1600; x += 40) strokeLine(cr, {{x, y(x) + 6}, {x + 60, 640}}, 1.2, kField.darker(0.2).alpha(0.3));  // furrows
  grain(c, 0.02, ctx.seed("grain"));
  ctx.png(c, dirOf(kRace) + "bg1.png");
}};

const Register kMiddle{"race8", "middle fields", [](Context& ctx) {
  Canvas c(1600, 640);
  cairo_t* cr = c.cr();
  // One record and one seed serve both the height function and the filled ridge at the end.
  // Everything is placed by y first and the ground is painted last, so it covers the feet that
  // reach below its edge.
  Ridge r{.x0 = 0, .x1 = 1600, .baseY = 452, .amp = 10, .bottom = 640, .feature = 220};
  auto y = ridgeHeight(r, ctx.seed("ground"));
  Rng rng = ctx.rng("farm");
  const Color tone = kField.mix(pal::umber, 0.2).mix(pal::skyMid, 0.2);
  // The farmhouse with its chimney, an orchard of dead trees, haystacks.
  building(cr, rng, {.x = 420, .base = y(480), .w = 120, .h = 70, .floors = 1, .wall = tone.lighter(0.15), .lit = 0.2, .broken = 0, .outline = 0});
  // The roof repeats the house's numbers by hand: walls from 420 to 540 and 70 high, so the eaves
  // at 410 and 550 overhang by 10 on each side. Moving or resizing the house means changing these
  // points too.
  fillPoly(cr, polyOf({410, y(480) - 70, 480, y(480) - 112, 550, y(480) - 70}), kRoof.mix(pal::skyMid, 0.3));
  for (double x = 700; x < 1000; x += 50) deadTree(cr, rng, x, y(x), rng.range(40, 60), tone.darker(0.1));
  for (double x : {160.0, 230.0, 1150.0, 1240.0, 1420.0}) {
    double r2 = rng.range(10, 16);
    // The centre is 0.8 of r2 above the ground but the half-height is 0.9, so a stack with r2 = 10
    // sinks by 1 and the ground painted later hides its curved underside.
    fillPoly(cr, ellipsePoly(x, y(x) - r2 * 0.8, r2 * 1.15, r2 * 0.9, 20), kHay.mix(pal::skyMid, 0.3));
  }
  for (double x = 0; x < 1600; x += 30) strokeLine(cr, {{x, y(x) - 12}, {x, y(x) + 2}}, 1.5, tone.darker(0.25));  // fence line
  strokeLine(cr, {{0, y(0) - 9}, {1600, y(1600) - 9}}, 1, tone.darker(0.25));
  fillPoly(cr, ridge(r, ctx.seed("ground")), kField.mix(pal::skyMid, 0.15));
  grain(c, 0.025, ctx.seed("grain"));
  ctx.png(c, dirOf(kRace) + "bg2.png");
}};

/// A rusty tractor, facing left.
void tractor(cairo_t* cr, Rng& rng, double x, double groundY, double s) {
  // Inside the saved state the origin is the ground point under the tractor and negative y goes
  // up. Without the restore at the end, the shift and scale would also apply to whatever the
  // caller draws next.
  cairo_save(cr);
  cairo_translate(cr, x, groundY);
  cairo_scale(cr, s, s);
  Poly body = polyOf({-60, -30, -58, -56, -10, -58, -6, -92, 40, -92, 44, -50, 60, -46, 60, -30});
  drawShape(cr, wobble(body, rng, 0.8, 8), {.fill = pal::rust.mix(kBarnRed, 0.3), .rim = 3, .shade = 8, .outline = 2.2});
  fillPoly(cr, rectPoly(0, -86, 36, 28), pal::ink.lighter(0.1));
  strokeLine(cr, {{-40, -58}, {-42, -80}}, 4, pal::ink);
  WheelStyle big;
  big.treads = 16;
  // Each wheel's centre is exactly one radius above zero, 32 and 18, so both touch the ground
  // line. They are drawn after the body in order to overlap it.
  drawWheel(cr, rng, 28, -32, 32, big);
  drawWheel(cr, rng, -40, -18, 18, big);
  cairo_restore(cr);
}

const Register kNear{"race8", "near farm", [](Context& ctx) {
  // bg31 and bg32: the farm's own buildings.
  const int W = 3200;
  // The width is that of the two 1600 wide pieces cut from it at the end, so a building may cross
  // the middle and still continue from one picture to the next.
  Canvas c(W, 640);
  cairo_t* cr = c.cr();
  Ridge r{.x0 = 0, .x1 = W, .baseY = 470, .amp = 8, .bottom = 640, .feature = 260};
  auto y = ridgeHeight(r, ctx.seed("ground"));
  Rng rng = ctx.rng("buildings");
  barn(cr, rng, 200, y(300), 220, 170, kBarnRed.mix(pal::skyMid, 0.2), kRoof, 0);
  tank(cr, rng, 520, y(520), 60, 190, pal::concrete.mix(pal::skyMid, 0.2), 0, true);
  tank(cr, rng, 590, y(590), 46, 150, pal::concrete.mix(pal::rust, 0.3).mix(pal::skyMid, 0.2), 0, true);
  tractor(cr, rng, 900, y(900), 1.0);
  barn(cr, rng, 1400, y(1500), 260, 150, pal::umber.mix(pal::skyMid, 0.25), kRoof.mix(pal::rust, 0.3), 0);
  woodFence(cr, rng, 1700, 2300, y, 34, pal::umber.mix(pal::skyMid, 0.2));
  windmill(cr, 2500, y(2500), 220, pal::umber.mix(pal::skyMid, 0.3));
  barn(cr, rng, 2750, y(2850), 200, 130, kBarnRed.mix(pal::skyMid, 0.35), kRoof, 0);
  for (double x : {1100.0, 1180.0, 2320.0, 3050.0}) hay(cr, rng, x, y(x) + 2, rng.range(18, 26), kHay.mix(pal::skyMid, 0.2), 0);
  // The ground comes after the buildings and hides whatever reaches below its edge, such as the
  // hay set 2 lower than the surface.
  fillPoly(cr, ridge(r, ctx.seed("ground")), kField.mix(pal::umber, 0.3));
  haze(c, pal::apricot.mix(pal::skyMid, 0.5).alpha(0.15));
  grain(c, 0.025, ctx.seed("grain"));
  writePieces(ctx, c, kRace, {{"bg31.png", 1600}, {"bg32.png", 1600}});
}};

// Positions are world coordinates along the whole track. The helpers share one random stream by
// reference, so adding or reordering objects can change the look of those drawn later.
void backObjects(Canvas& c, const Surface& s, Context& ctx) {
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("behind");
  auto base = s.at(6);
  woodFence(cr, rng, 40, 1100, base, 40, pal::umber);
  for (double x : {1250.0, 1330.0, 2900.0, 4200.0, 4270.0, 5900.0}) hay(cr, rng, x, base(x) + 2, rng.range(22, 32), kHay, 2);
  barn(cr, rng, 1600, base(1700) + 4, 240, 170, kBarnRed, kRoof, 2.2);
  tractor(cr, rng, 3550, base(3550) + 2, 0.9);
  woodFence(cr, rng, 3800, 4100, base, 40, pal::umber);
  tank(cr, rng, 5200, base(5200), 80, 200, pal::concrete.mix(pal::rust, 0.25), 2.2, true);
  woodFence(cr, rng, 5300, 6300, base, 40, pal::umber);
  for (double x : {2400.0, 4700.0, 6200.0}) deadTree(cr, rng, x, base(x), rng.range(130, 180), pal::deadWood.mix(pal::umber, 0.3), 1.0);
  for (double x : {1000.0, 2650.0, 5500.0}) {  // crates and sacks by the fences
    drawShape(cr, wobble(rectPoly(x, base(x) - 30, 34, 32), rng, 0.6, 8), {.fill = pal::ochre.mix(pal::umber, 0.4), .rim = 2, .shade = 3, .outline = 2});
  }
}

// The objects get a canvas of their own so that the haze tints them and leaves the road clear.
// That canvas is laid down before paintGround, which lets the soil cover their feet.
const Register kSegments{"race8", "ground segments", [](Context& ctx) {
  Surface s = loadSurface(ctx, kRace);
  Canvas world(kWorldW, kSegH);
  Canvas back(kWorldW, kSegH);
  backObjects(back, s, ctx);
  haze(back, pal::apricot.mix(pal::skyMid, 0.5).alpha(0.15));
  world.paint(back, 0, 0);
  paintGround(world, s,
              {.soilTop = pal::ochre.mix(pal::umber, 0.5),
               .soilMid = pal::umber,
               .soilBottom = pal::darkUmber,
               .stones = 300,
               .top = Top::Gravel,
               .crust = pal::ochre.mix(pal::umber, 0.35),
               .crustDepth = 10,
               .sunEdge = pal::apricot.mix(pal::ochre, 0.3),
               .grass = pal::olive.mix(kField, 0.4),
               .grassDensity = 0.55,
               .grassHeight = 16},
              ctx);
  writeSegments(ctx, world, kRace, "", "");
}};

const Register kFront{"race8", "front", [](Context& ctx) {
  // Tall weeds and sunflower stalks along the bottom edge; fg21 adds the gate and the scarecrow.
  Canvas c(kWorldW, kSegH);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("weeds");
  // The baseline lies 4 below the bottom edge, so the roots of the weeds are cut off by the
  // picture and never show.
  auto y = [](double) { return kSegH + 4.0; };
  grass(cr, rng, y, 0, kWorldW, 0.25, 50, pal::oliveDark.mix(pal::ink, 0.3));
  for (double x = 100; x < kWorldW; x += rng.range(250, 500)) {  // dry sunflowers, heads hanging
    double h = rng.range(90, 150), lean = rng.range(-0.2, 0.2);
    Pt top{x + lean * h, kSegH - h};
    strokeLine(cr, {{x, kSegH + 4}, top}, 3.5, pal::ink.mix(pal::oliveDark, 0.4));
    drawShape(cr, ellipsePoly(top.x + 6, top.y + 8, 12, 9, 18), {.fill = pal::umber.darker(0.4), .rim = 1.5, .shade = 0, .outline = 2});
  }
  grain(c, 0.04, ctx.seed("grain"));
  writeSegments(ctx, c, kRace, "fg", "");
  // fg21 over the second segment.
  Canvas g(kSegW, kSegH);
  cairo_t* gc = g.cr();
  Rng grng = ctx.rng("gate");
  // The farm gate, hanging open on one post.
  drawShape(gc, rectPoly(300, kSegH - 80, 12, 84), {.fill = pal::umber.darker(0.3), .rim = 2, .shade = 2, .outline = 2.2});
  cairo_save(gc);
  // The bars sit at 10, 50 and 90 percent of a 56 high span. Each one's far end is 10 lower than
  // its end at the post, which makes the gate sag.
  for (double t : {0.1, 0.5, 0.9}) {
    Pt a{312, kSegH - 72 + 56 * t}, b{430, kSegH - 62 + 56 * t};
    drawShape(gc, polyOf({a.x, a.y - 4, b.x, b.y - 4, b.x, b.y + 4, a.x, a.y + 4}), {.fill = pal::umber.darker(0.25), .rim = 1.5, .shade = 0, .outline = 1.8});
  }
  strokeLine(gc, {{312, kSegH - 16.0}, {430, kSegH - 62.0}}, 5, pal::umber.darker(0.3));
  cairo_restore(gc);
  // The scarecrow in its field.
  const double sx = 1150, sy = kSegH + 70;
  // The foot is 70 below the bottom edge, so only the upper 120 of the 190 long pole is visible.
  // Pole, arms, coat, head and hat are drawn in that order, each overlapping the one before.
  strokeLine(gc, {{sx, sy}, {sx, sy - 190}}, 6, pal::umber.darker(0.4));
  strokeLine(gc, {{sx - 60, sy - 140}, {sx + 60, sy - 146}}, 5, pal::umber.darker(0.4));
  Poly coat = polyOf({sx - 30, sy - 150, sx + 30, sy - 152, sx + 36, sy - 80, sx + 10, sy - 90, sx - 8, sy - 78, sx - 34, sy - 84});
  drawShape(gc, wobble(coat, grng, 1.2, 8), {.fill = pal::olivePaint.darker(0.3), .rim = 2, .shade = 4, .outline = 2.4});
  drawShape(gc, ellipsePoly(sx, sy - 168, 14, 16, 18), {.fill = kHay.darker(0.2), .rim = 2, .shade = 2, .outline = 2.2});
  drawShape(gc, polyOf({sx - 26, sy - 178, sx + 26, sy - 180, sx + 12, sy - 186, sx + 8, sy - 204, sx - 10, sy - 202, sx - 12, sy - 186}),
            {.fill = pal::ink.lighter(0.15), .rim = 1.5, .shade = 0, .outline = 2});
  grain(g, 0.04, ctx.seed("grain21"));
  ctx.png(g, dirOf(kRace) + "fg21.png");
}};

const Register kMusic{"race8", "music", [](Context& ctx) {
  // A bouncing country pluck in a major key: the one easy ride of the road.
  raceMusic(ctx, kRace,
            {.bpm = 118,
             .bars = 16,
             .root = 43,
             .progression = {0, 5, 7, 0},
             .minor = false,
             .kick = "x.......x.......",
             .snare = "....x.......x...",
             .hat = "x.x.x.x.x.x.x.x.",
             .bass = "x...x.x.x...x.x.",
             .riff = {4, -99, 2, 4, -99, 5, 4, 2, 0, -99, 2, -99, 4, 2, 0, -99},
             .riffFromBar = 2,
             .hatGain = 0.08,
             .bassGain = 0.42,
             .leadGain = 0.2,
             .padGain = 0.06,
             .leadBright = 0.65,
             .texture = Texture::Wind,
             .textureGain = 0.06,
             .reverb = 0.2});
}};

// ---- the crate stacks and their sound -------------------------------------------------

/// One piece of a crate stack, with the polygons of its shape (from the shape library).
struct CratePiece {
  // The first character of file also tells which crate the piece belongs to, and kCrates groups by
  // it. The shape string is the key of the piece's polygons in the library.
  std::string file, shape;
  double w, h, x, y;  ///< size and centre in the stack's own coordinates
  std::vector<Poly> polys;  ///< around the piece's centre
};

// Joins two data files: the track table gives each piece its picture name, size and place, and the
// library gives the polygons under its shape name. A missing key throws from at(), so incomplete
// data stops the work instead of yielding a partial stack.
std::vector<CratePiece> loadCratePieces(const Context& ctx) {
  auto read = [&](const std::string& rel) {
    std::ifstream in(ctx.dataDir() / rel);
    std::stringstream ss;
    ss << in.rdbuf();
    // Parsing runs with exceptions turned off and marks bad input as discarded. A file that cannot
    // be opened leaves an empty string, which fails in the same way, so both cases end in the
    // error that names the path.
    auto j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (j.is_discarded()) throw std::runtime_error("cannot read " + rel);
    return j;
  };
  const auto table = read("tracks/track8.json");
  const auto library = read("shapes/boxdata1.json");
  std::vector<CratePiece> pieces;
  for (const auto& p : table.at("hazard").at("pieces")) {
    CratePiece c{p.at("file"), p.at("shape"), p.at("size").at(0), p.at("size").at(1), p.at("at").at(0), p.at("at").at(1), {}};
    for (const auto& f : library.at("shapes").at(c.shape)) {
      Poly poly;
      const auto& xy = f.at("shape");
      // Coordinates come as one flat list, x and y in turn: eight numbers make four corners.
      // Testing i + 1 skips an unpaired last number and also copes with an empty list, where
      // size() - 1 would wrap around.
      for (size_t i = 0; i + 1 < xy.size(); i += 2) poly.push_back({xy[i].get<double>(), xy[i + 1].get<double>()});
      c.polys.push_back(poly);
    }
    pieces.push_back(std::move(c));
  }
  return pieces;
}

/// A weathered wooden crate filling the box: frame boards, planks, a diagonal brace, nails.
void paintCrate(cairo_t* cr, Rng& rng, double x, double y, double w, double h, Color wood) {
  // This dark fill is what shows between the planks, which are painted slightly smaller than their
  // share of the height.
  fillPoly(cr, rectPoly(x, y, w, h), wood.darker(0.35));
  // A plank is about 13 high, but the height is divided evenly so that no strip remains: h = 100
  // gives 7 planks of about 14.3. Low crates still get three.
  const int planks = std::max(3, static_cast<int>(h / 13));
  for (int i = 0; i < planks; ++i) {
    const double py = y + h * i / planks, ph = h / planks;
    const Color c = wood.mix(pal::ochre, rng.range(-0.1, 0.25)).darker(rng.range(0, 0.12));
    fillPoly(cr, rectPoly(x + 1, py + 1, w - 2, ph - 1.6), c);
    for (int g = 0; g < 3; ++g) {  // grain
      // The line stays 2 away from the plank's edges, which needs a plank higher than 4 and
      // therefore a crate taller than 12.
      const double gy = py + rng.range(2, ph - 2);
      strokeLine(cr, {{x + rng.range(2, w * 0.3), gy}, {x + rng.range(w * 0.6, w - 2), gy + rng.range(-1, 1)}}, 0.7, wood.darker(0.3).alpha(0.6));
    }
    fillPoly(cr, rectPoly(x + 1, py + 1, w - 2, 1.2), pal::paper.alpha(0.18));  // the low sun on each plank's top
  }
  const double b = std::max(4.0, std::min(w, h) * 0.14);  // frame boards
  for (const Poly& f : {rectPoly(x, y, w, b), rectPoly(x, y + h - b, w, b), rectPoly(x, y, b, h), rectPoly(x + w - b, y, b, h)}) fillPoly(cr, f, wood.darker(0.18));
  // The brace runs from bottom left to top right between the inner corners of the frame. For a 100
  // by 100 crate at the origin b is 14, and the corners are (14, 76.2), (76.2, 14), (86, 23.8) and
  // (23.8, 86).
  Poly brace = polyOf({x + b, y + h - b - b * 0.7, x + w - b - b * 0.7, y + b, x + w - b, y + b + b * 0.7, x + b + b * 0.7, y + h - b});
  fillPoly(cr, brace, wood.darker(0.1));
  inkOutline(cr, brace, 0.8, true, pal::ink.alpha(0.6));
  for (double nx : {x + b / 2, x + w - b / 2})
    for (double ny : {y + b / 2, y + h - b / 2}) {
      fillPoly(cr, ellipsePoly(nx, ny, 1.2, 1.2, 8), pal::concreteDark);
    }
  rustSpots(cr, rng, x + w / 2, y + h / 2, w / 2, h / 2, 3, 3);
  inkOutline(cr, rectPoly(x, y, w, h), 2.2);
}

const Register kCrates{"race8", "crate pieces", [](Context& ctx) {
  // box1/<piece>.png: each crate is painted whole over the box of its pieces, then every
  // piece is cut out of it along its own polygons, so an intact stack shows four whole
  // crates and a broken one splinters along the cuts.
  const auto pieces = loadCratePieces(ctx);
  // The crate of a piece is the number before its dot ("2.4" -> crate 2).
  std::map<char, std::array<double, 4>> box;  // crate -> left, top, right, bottom
  for (const auto& p : pieces) {
    // A new crate starts with an inside-out box, so its first piece sets all four sides; for later
    // pieces try_emplace keeps the existing box. Pieces spanning 0 to 20 and 20 to 50 across give
    // a box from 0 to 50.
    auto [it, fresh] = box.try_emplace(p.file[0], std::array<double, 4>{1e9, 1e9, -1e9, -1e9});
    auto& b = it->second;
    b = {std::min(b[0], p.x - p.w / 2), std::min(b[1], p.y - p.h / 2), std::max(b[2], p.x + p.w / 2), std::max(b[3], p.y + p.h / 2)};
  }
  const Color woods[] = {Color::hex(0x9a7444), Color::hex(0xa4804a), Color::hex(0x8c6a40), Color::hex(0x96703e)};
  for (const auto& p : pieces) {
    Canvas c(static_cast<int>(std::lround(p.w)), static_cast<int>(std::lround(p.h)));
    cairo_t* cr = c.cr();
    const double ox = p.w / 2, oy = p.h / 2;
    cairo_save(cr);
    for (const Poly& poly : p.polys) tracePoly(cr, translated(poly, ox, oy));
    // The polygons of a piece together form one clip region. With the winding rule, overlapping
    // polygons of the same direction stay filled, where even-odd would punch holes. The rule has
    // to be set before the clip uses it.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr);
    // The shift follows the clip, so the cut-out stays fixed on the piece's canvas while the crate
    // moves beneath it. A 40 by 30 piece centred at (100, 50) shifts by (-80, -35), which brings
    // its centre to (20, 15).
    cairo_translate(cr, ox - p.x, oy - p.y);  // stack coordinates
    const auto& b = box.at(p.file[0]);
    // The generator is made anew for each piece and seeded by its crate alone, so all pieces of a
    // crate repeat the same painting. A seed that differed by piece would break planks and grain
    // at the cuts.
    Rng rng(seedOf("race8/crate") + static_cast<uint64_t>(p.file[0]));
    // Crate "2" gets index 1, the second tone. The mask keeps the index within the four tones, so
    // a crate "5" would take the first again.
    paintCrate(cr, rng, b[0], b[1], b[2] - b[0], b[3] - b[1], woods[(p.file[0] - '1') & 3]);
    // Dropping the clip and the shift returns to the piece's own coordinates, which the outlines
    // below use, and lets their strokes extend past the cut.
    cairo_restore(cr);
    // The broken edges: a thin dark line along the cut, so loose pieces read as splinters.
    for (const Poly& poly : p.polys) inkOutline(cr, translated(poly, ox, oy), 0.9, true, pal::ink.alpha(0.45));
    ctx.png(c, dirOf(kRace) + "box1/" + p.file);
  }
}};

// The loudness curve has three parts: a crack at once, a second at 0.08 s with 0.7 of the
// strength, and a slow tail at 0.15 for the rattle. Just before the second crack the level has
// fallen to about 0.13, which keeps the two apart.
const Register kCrateSound{"race8", "crate sound", [](Context& ctx) {
  using namespace synth;
  Rng rng = ctx.rng("crack");
  // crate.mp3: planks giving way: two sharp wooden cracks and a rattle, 0.5 s.
  Mono m = hazard::noiseBand(rng, 0.5, 300, 4500, [](double t) { return std::exp(-t * 40) + 0.7 * (t > 0.08 ? std::exp(-(t - 0.08) * 35) : 0) + 0.15 * std::exp(-t * 6); });
  Biquad knock = Biquad::bandpass(700, 2.5);
  // The filter carries state from sample to sample, so the loop must run in order. It is fed the
  // dry sample, and its ringing around 700 Hz is added on top, which gives the noise a wooden
  // knock.
  for (float& s : m) s = static_cast<float>(s + 1.5 * knock.run(s));
  hazard::writeEffect(ctx, soundsDir() + "race/crate.mp3", m);
}};

}  // namespace
}  // namespace assetgen
