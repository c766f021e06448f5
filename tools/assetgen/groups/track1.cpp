// Race 1: the road out of the ruined town at dawn. The four ground segments are drawn
// as one 6400 x 480 picture from the track's surface profile (data/tracks/track1.json,
// the same line the game's collision polygons follow) and cut at 1600, 3200 and 4800,
// so they meet without a seam. The same holds for the trees in front of the road and
// for the rubble band along the bottom. Behind the road, the town thins out into open
// land; the dawn sky with the town and a far factory is the background.
#include <cmath>

#include "framework/context.h"
#include "framework/draw.h"
#include "framework/props.h"
#include "framework/scenery.h"
#include "framework/targets.h"
#include "groups/track_common.h"

namespace assetgen {
namespace {

using namespace track;

constexpr int kRace = 1;

// ---- things behind the road ---------------------------------------------------------

// Back objects are drawn a little paler than the road, so that they read as standing
// behind it; the haze is laid over them as a whole afterwards.
const Color kConcrete = pal::concrete.mix(pal::skyMid, 0.15);
const Color kConcreteDark = pal::concreteDark;

/// A block of flats with dark window holes, a broken top and rubble at its foot.
void ruinedBlock(cairo_t* cr, Rng& rng, double x, double base, double w, double h, int floors) {
  double top = base - h;
  Poly wall = {{x, base + 4}, {x, top}};
  int teeth = rng.between(2, 5);
  for (int t = 1; t < teeth; ++t) wall.push_back({x + w * t / teeth + rng.range(-8, 8), top + rng.range(0, h * 0.35)});
  wall.push_back({x + w, top + rng.range(0, h * 0.2)});
  wall.push_back({x + w, base + 4});
  wall = wobble(wall, rng, 1.2, 10);
  drawShape(cr, wall, {.fill = kConcrete.mix(pal::ochre, rng.range(0, 0.15)), .rim = 3, .rimMix = 0.3, .shade = 10, .shadeAlpha = 0.3, .outline = 2.0});
  cairo_save(cr);
  tracePoly(cr, wall);
  cairo_clip(cr);
  // Panel seams and stains running down from the broken top.
  setColor(cr, pal::ink.alpha(0.25));
  cairo_set_line_width(cr, 1.2);
  double floorH = h / floors;
  for (int f = 1; f < floors; ++f) {
    cairo_move_to(cr, x, base - f * floorH);
    cairo_line_to(cr, x + w, base - f * floorH);
  }
  cairo_stroke(cr);
  for (int s = 0; s < 4; ++s) {
    double sx = x + rng.range(0.1, 0.9) * w;
    setLinear(cr, sx, top, sx, top + h * 0.6, {{0, pal::ink.alpha(0.25)}, {1, pal::ink.alpha(0)}});
    cairo_rectangle(cr, sx - rng.range(3, 8), top, rng.range(6, 16), h * 0.6);
    cairo_fill(cr);
  }
  // Windows: dark holes, some boarded, one or two lit where people still live.
  int cols = std::max(2, static_cast<int>(w / 34));
  for (int f = 0; f < floors; ++f) {
    for (int c = 0; c < cols; ++c) {
      double wx = x + (c + 0.5) * w / cols - 8, wy = base - (f + 1) * floorH + floorH * 0.28;
      double ww = 16, wh = floorH * 0.45;
      if (rng.chance(0.12)) continue;  // a wall piece
      Poly win = wobble(rectPoly(wx, wy, ww, wh), rng, 0.6, 6);
      double pick = rng.uniform();
      if (pick < 0.06) {
        fillPoly(cr, win, pal::windowWarm.mix(pal::sunGlow, 0.3));
      } else {
        fillPoly(cr, win, pal::ink.lighter(0.06));
        if (pick > 0.85) {  // boards across the hole
          setColor(cr, pal::umber);
          cairo_set_line_width(cr, 3);
          cairo_move_to(cr, wx - 2, wy + wh * 0.3);
          cairo_line_to(cr, wx + ww + 2, wy + wh * 0.45);
          cairo_move_to(cr, wx - 2, wy + wh * 0.75);
          cairo_line_to(cr, wx + ww + 2, wy + wh * 0.6);
          cairo_stroke(cr);
        }
      }
      edgeBand(cr, win, 1.5, 1.5, kConcrete.lighter(0.3).alpha(0.6));
    }
  }
  rustSpots(cr, rng, x + w / 2, top + h * 0.3, w / 2, h * 0.3, 6, 5);
  cairo_restore(cr);
  // A heap of rubble at the foot of the wall.
  Poly heap;
  double hx0 = x - rng.range(10, 30), hx1 = x + w + rng.range(10, 30);
  heap.push_back({hx0, base + 6});
  for (int k = 0; k <= 10; ++k) {
    double t = k / 10.0;
    heap.push_back({hx0 + (hx1 - hx0) * t, base - std::sin(t * M_PI) * rng.range(6, 18)});
  }
  heap.push_back({hx1, base + 6});
  drawShape(cr, wobble(heap, rng, 1.5, 6), {.fill = kConcreteDark.mix(pal::umber, 0.3), .rim = 2, .shade = 4, .outline = 1.8});
}

/// A street lamp, maybe bent over.
void streetLamp(cairo_t* cr, Rng& rng, double x, double base, double h) {
  double bend = rng.range(-0.5, 0.35);
  Poly pole;
  for (int i = 0; i <= 10; ++i) {
    double t = i / 10.0;
    double ang = bend * t * t;
    pole.push_back({x + std::sin(ang) * h * t * 0.6, base - h * t});
  }
  Pt head = pole.back();
  Poly arm = {head, {head.x + 18 + bend * 10, head.y + 2 - bend * 12}};
  strokeLine(cr, pole, 5.5, pal::ink);
  strokeLine(cr, pole, 3.5, kConcreteDark);
  strokeLine(cr, arm, 5, pal::ink);
  strokeLine(cr, arm, 3, kConcreteDark);
  Poly lamp = rectPoly(arm[1].x - 6, arm[1].y - 2, 14, 6);
  drawShape(cr, lamp, {.fill = kConcreteDark, .rim = 1, .shade = 0, .outline = 1.5});
}

/// A bus stop: a rusted frame with a dented roof and a bench.
void busStop(cairo_t* cr, Rng& rng, double x, double base) {
  Color metal = pal::rust.mix(kConcrete, 0.4);
  for (double px : {x, x + 90}) {
    Poly post = rectPoly(px, base - 78, 5, 80);
    drawShape(cr, post, {.fill = metal, .rim = 1, .shade = 0, .outline = 1.5});
  }
  Poly roof = polyOf({x - 10, base - 84, x + 106, base - 80, x + 100, base - 72, x - 6, base - 76});
  drawShape(cr, wobble(roof, rng, 0.8, 8), {.fill = pal::olivePaint, .rim = 2, .shade = 3, .outline = 1.8});
  Poly back = rectPoly(x + 5, base - 70, 85, 44);
  fillPoly(cr, back, pal::ink.alpha(0.35));
  Poly bench = rectPoly(x + 14, base - 24, 64, 5);
  drawShape(cr, bench, {.fill = pal::umber, .rim = 1, .shade = 0, .outline = 1.2});
  // A route sign on a pole beside it
  Poly pole = rectPoly(x + 118, base - 96, 3, 98);
  fillPoly(cr, pole, kConcreteDark);
  Poly plate = rectPoly(x + 108, base - 110, 24, 20);
  drawShape(cr, plate, {.fill = pal::ochre.mix(kConcrete, 0.4), .rim = 1, .shade = 2, .outline = 1.4});
  setColor(cr, pal::ink.alpha(0.8));
  cairo_rectangle(cr, x + 113, base - 104, 14, 3);
  cairo_rectangle(cr, x + 113, base - 99, 10, 3);
  cairo_fill(cr);
}

/// A chain-link fence with leaning posts and gaps.
void fence(cairo_t* cr, Rng& rng, double x0, double x1, const Surface& s, double lift) {
  Color post = kConcreteDark.mix(pal::rust, 0.3);
  double prevX = 0, prevTop = 0;
  bool first = true;
  for (double x = x0; x <= x1; x += rng.range(46, 60)) {
    double base = s.y(x) - lift;
    double lean = rng.range(-0.15, 0.15);
    Pt top{x + lean * 46, base - 46};
    strokeLine(cr, {{x, base + 2}, top}, 3.5, pal::ink);
    strokeLine(cr, {{x, base + 2}, top}, 2, post);
    if (!first && rng.chance(0.85)) {
      // mesh as a light cross-hatch, sagging between posts
      cairo_save(cr);
      Poly mesh = {{prevX, prevTop + 2}, {top.x, top.y + 2}, {x, base}, {prevX, s.y(prevX) - lift}};
      tracePoly(cr, mesh);
      cairo_clip(cr);
      setColor(cr, post.alpha(0.55));
      cairo_set_line_width(cr, 0.8);
      for (double d = -60; d < 120; d += 7) {
        cairo_move_to(cr, prevX + d, prevTop - 10);
        cairo_line_to(cr, prevX + d + 50, base + 10);
        cairo_move_to(cr, prevX + d + 50, prevTop - 10);
        cairo_line_to(cr, prevX + d, base + 10);
      }
      cairo_stroke(cr);
      cairo_restore(cr);
      wire(cr, {prevX, prevTop + 1}, {top.x, top.y + 1}, 5, 1.2, post);
    }
    prevX = top.x;
    prevTop = top.y;
    first = false;
  }
}

/// A road sign on a post: a round plate or an arrow board.
void roadSign(cairo_t* cr, Rng& rng, double x, double base, bool arrow) {
  double h = 78;
  Poly post = rectPoly(x - 2, base - h, 4, h + 3);
  drawShape(cr, post, {.fill = kConcreteDark, .rim = 1, .shade = 0, .outline = 1.4});
  if (arrow) {
    Poly board = polyOf({x - 30, base - h - 14, x + 22, base - h - 14, x + 36, base - h, x + 22, base - h + 14, x - 30, base - h + 14});
    drawShape(cr, wobble(board, rng, 0.6, 6), {.fill = pal::paper.mix(pal::ochre, 0.35), .rim = 2, .shade = 4, .outline = 1.8});
    cairo_save(cr);
    tracePoly(cr, board);
    cairo_clip(cr);
    rustSpots(cr, rng, x, base - h, 30, 10, 8, 4);
    cairo_restore(cr);
    Poly chevron = polyOf({x - 16, base - h - 6, x + 8, base - h - 6, x + 16, base - h, x + 8, base - h + 6, x - 16, base - h + 6});
    fillPoly(cr, chevron, pal::ink.alpha(0.8));
  } else {
    Poly plate = ellipsePoly(x, base - h - 14, 17, 17, 28);
    drawShape(cr, plate, {.fill = pal::lightRust, .rim = 2, .shade = 4, .outline = 1.8});
    fillPoly(cr, ellipsePoly(x, base - h - 14, 11, 11, 24), pal::paper.mix(pal::ochre, 0.4));
    setColor(cr, pal::ink.alpha(0.85));
    cairo_rectangle(cr, x - 7, base - h - 17, 14, 6);
    cairo_fill(cr);
  }
}

/// The checkpoint at the edge of the land: a booth and a raised barrier.
void checkpoint(cairo_t* cr, Rng& rng, double x, double base) {
  Poly booth = rectPoly(x, base - 70, 46, 72);
  drawShape(cr, wobble(booth, rng, 0.8, 8), {.fill = pal::olivePaint.mix(kConcrete, 0.2), .rim = 3, .shade = 8, .outline = 2});
  Poly roof = polyOf({x - 6, base - 70, x + 52, base - 70, x + 48, base - 80, x - 2, base - 80});
  drawShape(cr, roof, {.fill = pal::rust, .rim = 2, .shade = 3, .outline = 1.8});
  Poly win = rectPoly(x + 8, base - 58, 30, 20);
  fillPoly(cr, win, pal::ink.lighter(0.08));
  fillPoly(cr, rectPoly(x + 10, base - 56, 10, 8), pal::windowWarm.alpha(0.5));
  // The barrier: a striped pole lifted to the sky on its post.
  Poly post = rectPoly(x + 62, base - 44, 8, 46);
  drawShape(cr, post, {.fill = kConcreteDark, .rim = 1, .shade = 2, .outline = 1.6});
  cairo_save(cr);
  cairo_translate(cr, x + 66, base - 40);
  cairo_rotate(cr, -1.15);
  Poly pole = rectPoly(0, -4, 150, 8);
  drawShape(cr, pole, {.fill = pal::paper.mix(pal::concrete, 0.3), .rim = 1, .shade = 0, .outline = 1.6});
  tracePoly(cr, pole);
  cairo_clip(cr);
  setColor(cr, pal::rust);
  for (double d = 10; d < 150; d += 26) cairo_rectangle(cr, d, -4, 13, 8);
  cairo_fill(cr);
  cairo_restore(cr);
  // Concrete blocks on the verge
  for (int i = 0; i < 2; ++i) {
    Poly block = rectPoly(x + 86 + i * 32, base - 18, 28, 20);
    drawShape(cr, wobble(block, rng, 0.8, 6), {.fill = kConcrete, .rim = 2, .shade = 5, .outline = 1.6});
  }
}

/// Everything that stands behind the road, left to right: the last blocks of the town,
/// its bus stop and lamps, then fences, poles and wrecks, then the hills and the
/// checkpoint at the end of the road.
void backObjects(Canvas& c, const Surface& s, Rng& rng) {
  cairo_t* cr = c.cr();
  const double lift = 7;  // they stand on the far edge of the road
  auto base = [&](double x) { return s.y(x) - lift; };
  // Power lines along the whole road, poles every 230 or so.
  std::vector<std::pair<Pt, Pt>> tops;
  for (double x = 760; x < kWorldW - 200; x += rng.range(210, 260)) {
    double b = base(x);
    tops.push_back(powerPole(cr, rng, x, b, rng.range(150, 175), kConcreteDark.mix(pal::umber, 0.4), 1.0));
  }
  for (size_t i = 1; i < tops.size(); ++i) {
    if (rng.chance(0.15)) continue;  // a fallen span
    wire(cr, tops[i - 1].first, tops[i].first, 16, 1.2, pal::ink.alpha(0.8));
    wire(cr, tops[i - 1].second, tops[i].second, 18, 1.2, pal::ink.alpha(0.8));
  }
  // The town: blocks of flats at the start, thinning out.
  struct Block {
    double x, w, h;
    int floors;
  };
  const Block blocks[] = {{-40, 170, 180, 5}, {250, 120, 120, 3}, {560, 150, 160, 4}, {840, 100, 86, 2}, {1180, 130, 70, 2}};
  for (const auto& b : blocks) ruinedBlock(cr, rng, b.x, base(b.x + b.w / 2) + 4, b.w, b.h, b.floors);
  for (double x : {190.0, 470.0, 760.0, 1040.0, 1350.0}) streetLamp(cr, rng, x, base(x), rng.range(90, 110));
  busStop(cr, rng, 930, base(980));
  roadSign(cr, rng, 1600, base(1600), false);
  fence(cr, rng, 1680, 2150, s, lift);
  wreck(cr, rng, 2050, base(2050) - 40, M_PI * 1.04, 0.85, pal::rust.mix(kConcrete, 0.35));  // on its roof, long since stripped
  for (double x : {2320.0, 2900.0, 3450.0, 4050.0, 4560.0, 5560.0}) deadTree(cr, rng, x, base(x), rng.range(110, 170), pal::deadWood.mix(pal::ink, 0.35), 1.0);
  fence(cr, rng, 4300, 4700, s, lift);
  roadSign(cr, rng, 4900, base(4900), true);
  roadSign(cr, rng, 5830, base(5830), true);
  checkpoint(cr, rng, 6060, base(6085));
}

// ---- the ground ------------------------------------------------------------------

void ground(Canvas& c, const Surface& s, Context& ctx) {
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("ground");
  Poly body = s.line;
  body.push_back({kWorldW, kSegH + 2});
  body.push_back({0, kSegH + 2});
  cairo_save(cr);
  tracePoly(cr, body);
  cairo_clip(cr);
  // Soil from ochre under the road to dark umber at the bottom.
  setLinear(cr, 0, 250, 0, kSegH, {{0, pal::umber.mix(pal::ochre, 0.35)}, {0.5, pal::umber}, {1, pal::darkUmber}});
  cairo_paint(cr);
  // Strata following the surface, each with its own wobble.
  const struct {
    double depth, thick;
    Color color;
  } strata[] = {{40, 14, pal::ochre.alpha(0.35)}, {70, 10, pal::rust.alpha(0.3)}, {105, 22, pal::darkUmber.alpha(0.35)}, {150, 12, pal::ochre.alpha(0.2)}, {190, 30, pal::ink.alpha(0.18)}};
  for (const auto& st : strata) {
    Poly top = wobble(s.offset(st.depth), rng, 4, 40, false);
    Poly bottom = wobble(s.offset(st.depth + st.thick), rng, 4, 40, false);
    fillPoly(cr, band(top, bottom), st.color);
  }
  // Stones, and in the town part broken bricks and pipes in the soil.
  for (int i = 0; i < 420; ++i) {
    double x = rng.range(0, kWorldW);
    double y = s.y(x) + rng.range(34, 300);
    if (y > kSegH + 10) continue;
    double r = rng.range(2, 7.5);
    Color col = pal::concreteDark.mix(pal::umber, rng.range(0.35, 0.8));
    Poly stone = wobble(ellipsePoly(x, y, r * rng.range(1, 1.8), r, 14), rng, r * 0.15, 3);
    drawShape(cr, stone, {.fill = col, .rim = 1.2, .rimMix = 0.22, .shade = 2, .shadeAlpha = 0.3, .outline = 1.0});
  }
  for (int i = 0; i < 34; ++i) {
    double x = rng.range(0, 1900);
    double y = s.y(x) + rng.range(30, 120);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, rng.range(-0.6, 0.6));
    Poly brick = rectPoly(-7, -3, 14, 6);
    drawShape(cr, brick, {.fill = pal::rust.mix(pal::umber, rng.range(0.2, 0.6)), .rim = 1, .shade = 2, .outline = 1.0});
    cairo_restore(cr);
  }
  for (double x : {420.0, 1260.0, 2700.0, 4380.0, 5600.0}) {  // old pipes under the road
    double y = s.y(x) + rng.range(60, 90);
    Poly pipe = rectPoly(x - 70, y - 7, 140, 14);
    drawShape(cr, pipe, {.fill = pal::rust.mix(pal::darkUmber, 0.45), .rim = 2, .shade = 4, .outline = 1.6});
    fillPoly(cr, ellipsePoly(x + 70, y, 4, 7, 12), pal::ink);
  }
  mottle(c, 64, 5, 0.09, ctx.seed("soil"));
  // Gravel bed under the asphalt.
  Poly gravelTop = s.offset(12), gravelBottom = wobble(s.offset(24), rng, 1.5, 20, false);
  fillPoly(cr, band(gravelTop, gravelBottom), pal::concrete.mix(pal::ochre, 0.3));
  for (int i = 0; i < 2600; ++i) {
    double x = rng.range(0, kWorldW);
    double y = s.y(x) + rng.range(13, 24);
    fillPoly(cr, ellipsePoly(x, y, rng.range(1, 2.4), rng.range(0.8, 1.8), 8), (rng.chance(0.5) ? pal::concreteDark : pal::paper.mix(pal::concrete, 0.5)).alpha(0.8));
  }
  // The asphalt: a worn dark band with cracks and patches, lit along its top edge.
  Poly road = band(s.line, s.offset(13));
  fillPoly(cr, road, pal::concreteDark.mix(pal::ink, 0.45));
  cairo_save(cr);
  tracePoly(cr, road);
  cairo_clip(cr);
  for (int i = 0; i < 60; ++i) {  // patches of newer and older tar
    double x = rng.range(0, kWorldW), w = rng.range(40, 160);
    Poly patch = band(s.offset(rng.range(1, 4), x, x + w), s.offset(rng.range(9, 13), x, x + w));
    fillPoly(cr, patch, rng.chance(0.5) ? pal::ink.alpha(0.35) : pal::concrete.alpha(0.18));
  }
  setColor(cr, pal::ink.alpha(0.7));
  cairo_set_line_width(cr, 1.1);
  for (int i = 0; i < 220; ++i) {  // cracks
    double x = rng.range(0, kWorldW);
    double y = s.y(x) + rng.range(3, 11);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + rng.range(-10, 10), y + rng.range(-3, 3));
    cairo_line_to(cr, x + rng.range(-18, 18), y + rng.range(-4, 4));
    cairo_stroke(cr);
  }
  cairo_restore(cr);
  strokeLine(cr, s.offset(1.2), 2.2, pal::concrete.mix(pal::apricot, 0.35));  // the low sun on the road's top
  strokeLine(cr, s.offset(13.5), 1.4, pal::ink.alpha(0.6));
  cairo_restore(cr);  // soil clip
  grain(c, 0.05, ctx.seed("grain"));
}

/// Dry grass and weeds along the far edge of the road, over the feet of the objects.
void verge(Canvas& c, const Surface& s, Rng& rng) {
  cairo_t* cr = c.cr();
  Poly top = s.offset(-8), bottom = s.offset(0.5);
  Poly strip = band(wobble(top, rng, 1.5, 12, false), bottom);
  fillPoly(cr, strip, pal::oliveDark.mix(pal::umber, 0.35));
  grass(cr, rng, [&](double x) { return s.y(x) - 5; }, 0, kWorldW, 0.45, 14, pal::olive);
}

// ---- generators -------------------------------------------------------------------

const Register kSegments{"race1", "ground segments", [](Context& ctx) {
  Surface s = loadSurface(ctx, kRace);
  Canvas world(kWorldW, kSegH);
  Canvas back(kWorldW, kSegH);
  Rng rng = ctx.rng("behind");
  backObjects(back, s, rng);
  haze(back, pal::skyMid.mix(pal::apricot, 0.4).alpha(0.3));  // a morning haze over everything behind the road
  world.paint(back, 0, 0);
  Rng vrng = ctx.rng("verge");
  verge(world, s, vrng);
  ground(world, s, ctx);
  writeSegments(ctx, world, kRace, "", "");
}};

/// Trees in front of the road, rooted below the bottom edge: dark, sparse, tall.
const Register kTrees{"race1", "trees", [](Context& ctx) {
  Canvas c(kWorldW, kSegH);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("trees");
  const double xs[] = {900, 2230, 3390, 4460, 5380};
  for (double x : xs) {
    double h = rng.range(230, 300);
    deadTree(cr, rng, x, kSegH + 30, h, pal::ink.mix(pal::darkUmber, 0.35), 1.0);
  }
  writeSegments(ctx, c, kRace, "", "tree");
}};

/// The rubble band along the bottom edge in front of everything.
const Register kFront{"race1", "front band", [](Context& ctx) {
  Canvas c(kWorldW, kSegH);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("rubble");
  Ridge r{.x0 = -20, .x1 = kWorldW + 20, .baseY = 448, .amp = 22, .bottom = kSegH + 10, .feature = 260, .octaves = 4, .period = 0, .step = 6};
  Poly heap = ridge(r, ctx.seed("band"));
  auto y = ridgeHeight(r, ctx.seed("band"));
  // Blocks, barrels and a tyre half sunk in the heap, behind its front edge.
  for (double x = 60; x < kWorldW; x += rng.range(180, 420)) {
    int kind = rng.between(0, 3);
    cairo_save(cr);
    cairo_translate(cr, x, y(x) + 6);
    if (kind == 0) {
      cairo_rotate(cr, rng.range(-0.3, 0.3));
      Poly slab = rectPoly(-36, -22, 72, 26);
      drawShape(cr, wobble(slab, rng, 1, 8), {.fill = pal::concreteDark.mix(pal::ink, 0.3), .rim = 2, .shade = 6, .outline = 2.2});
      setColor(cr, pal::rust.darker(0.3));
      cairo_set_line_width(cr, 2);
      cairo_move_to(cr, 20, -20);
      cairo_curve_to(cr, 30, -34, 40, -30, 46, -40);  // bent rebar
      cairo_stroke(cr);
    } else if (kind == 1) {
      cairo_rotate(cr, rng.range(-0.2, 0.2));
      drawBarrel(cr, rng, pal::rust.darker(0.35));
    } else if (kind == 2) {
      WheelStyle tyre;
      tyre.tyre = pal::ink.lighter(0.05);
      tyre.rim = pal::concreteDark.darker(0.3);
      drawWheel(cr, rng, 0, -12, 20, tyre);
    } else {
      Poly stone = wobble(ellipsePoly(0, -10, 26, 16, 18), rng, 2, 6);
      drawShape(cr, stone, {.fill = pal::concreteDark.darker(0.35), .rim = 2, .shade = 5, .outline = 2.2});
    }
    cairo_restore(cr);
  }
  drawShape(cr, heap, {.fill = pal::darkUmber.mix(pal::ink, 0.45), .rim = 2.5, .rimMix = 0.2, .shade = 0, .outline = 2.5});
  grass(cr, rng, y, 0, kWorldW, 0.35, 22, pal::oliveDark);
  grain(c, 0.05, ctx.seed("grain"));
  writeSegments(ctx, c, kRace, "fg", "");
}};

/// Dawn over the last of the town: the sun low on the left, the blocks of flats behind
/// the car at the start, a far factory with cooling towers where the road leads.
const Register kBackground{"race1", "background", [](Context& ctx) {
  const int W = 1600, H = 640;
  Canvas c(W, H);
  cairo_t* cr = c.cr();
  setLinear(cr, 0, 0, 0, H,
            {{0, pal::skyTop.darker(0.15)},
             {0.3, pal::skyTop.mix(pal::skyMid, 0.7)},
             {0.52, pal::skyMid.mix(pal::apricot, 0.5)},
             {0.66, pal::apricot},
             {0.75, pal::apricot.mix(pal::sunGlow, 0.5)},
             {1, pal::apricot}});
  cairo_paint(cr);
  radialGlow(cr, 640, 376, 520, pal::sunGlow.alpha(0.55), 260);
  fillPoly(cr, ellipsePoly(640, 374, 30, 30, 40), pal::sunGlow.mix(pal::paper, 0.45));
  radialGlow(cr, 640, 374, 64, pal::paper.alpha(0.5));
  Rng rng = ctx.rng("sky");
  for (int i = 0; i < 9; ++i) {
    double cx = rng.range(0, W), cy = rng.range(60, 300);
    cloud(cr, rng, cx, cy, rng.range(140, 320), rng.range(24, 50), pal::skyTop.mix(pal::skyMid, 0.5).alpha(0.8), pal::apricot.mix(pal::sunGlow, 0.4));
  }
  // Far hills, then the town on the left and the factory on the right, pale with distance.
  fillPoly(cr, ridge({.x0 = 0, .x1 = W, .baseY = 420, .amp = 26, .bottom = H, .feature = 300}, ctx.seed("far")), pal::skyMid.mix(pal::apricot, 0.35));
  Rng town = ctx.rng("town");
  const Color far = pal::skyMid.mix(pal::apricot, 0.22).darker(0.12);
  skyline(cr, town, {.x0 = 0, .x1 = 720, .groundY = 436, .minH = 40, .maxH = 140, .color = far, .windowChance = 0.22, .window = far.darker(0.25), .litChance = 0.1, .ruin = 0.5, .scale = 1.2});
  Rng works = ctx.rng("factory");
  skyline(cr, works, {.x0 = 930, .x1 = 1340, .groundY = 438, .minH = 60, .maxH = 150, .color = far.mix(pal::skyMid, 0.4), .ruin = 0.2, .scale = 1.0});
  // Smoke still rises from one stack of the far works.
  for (int i = 0; i < 14; ++i) {
    double t = i / 13.0;
    radialGlow(cr, 1150 + t * 150, 300 - t * 120, 24 + t * 40, pal::skyMid.darker(0.2).alpha(0.25 * (1 - t)));
  }
  // Middle distance: a darker ridge with poles and a few trees.
  auto midY = ridgeHeight({.x0 = 0, .x1 = W, .baseY = 458, .amp = 16, .bottom = H, .feature = 200}, ctx.seed("mid"));
  fillPoly(cr, ridge({.x0 = 0, .x1 = W, .baseY = 458, .amp = 16, .bottom = H, .feature = 200}, ctx.seed("mid")), pal::olive.mix(pal::skyMid, 0.55));
  Rng mid = ctx.rng("mid things");
  Pt last{};
  for (double x = 120; x < W; x += mid.range(150, 210)) {
    auto arms = powerPole(cr, mid, x, midY(x), mid.range(44, 56), pal::oliveDark.mix(pal::skyMid, 0.5));
    if (last.x > 0) wire(cr, last, arms.first, 6, 0.8, pal::oliveDark.mix(pal::skyMid, 0.5));
    last = arms.first;
  }
  for (double x : {560.0, 840.0, 1010.0, 1420.0}) deadTree(cr, mid, x, midY(x), mid.range(40, 70), pal::oliveDark.mix(pal::skyMid, 0.45));
  fillPoly(cr, ridge({.x0 = 0, .x1 = W, .baseY = 500, .amp = 14, .bottom = H, .feature = 160}, ctx.seed("near")), pal::oliveDark.mix(pal::umber, 0.4));
  mottle(c, 12, 5, 0.05, ctx.seed("mottle"));
  vignette(c, 0.25);
  grain(c, 0.035, ctx.seed("grain"));
  ctx.jpg(c, dirOf(kRace) + "bg.jpg");
}};

}  // namespace
}  // namespace assetgen
