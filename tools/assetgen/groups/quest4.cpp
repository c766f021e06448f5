// Quest 4, the gear puzzle: the looters' workshop, full of a yellow-green gas. On the
// left the steel drive plate of the circular saw with its ten axles; on the right a
// pegboard where the ten gears hang. Each gear has its own size, number of teeth, web
// and number stamped on its hub; each axle carries a chalk ring of its gear's size and
// the same number, so a gear and its axle match by size and by mark.
//
// The background is 1136 x 768 (the game shows it at 1136 / gearQ x 768 / gearQ from the
// top-left corner, so the right and bottom edges fall off the screen); what matters lies
// within 960 x 619, seen on every profile. Gears are 192 x 192 with the gear centred.
#include <cmath>
#include <string>

#include "framework/context.h"
#include "framework/draw.h"
#include "framework/targets.h"
#include "framework/text.h"

namespace assetgen {
namespace {

constexpr int kBgW = 1136, kBgH = 768, kGearPx = 192;

enum class Web { Solid, Holes, Spokes };

struct GearLook {
  Pt start, axle;  ///< the game's points (content pixels before division by gearQ)
  double radius;   ///< outer radius, tooth tips included
  Web web;
  int openings;    ///< holes or spokes
  Color metal;
};

const Color kSteel = Color::hex(0x8c8c86);
const Color kBrass = Color::hex(0xb08a45);
const Color kIron = Color::hex(0x5f5b55);
const Color kCopper = Color::hex(0xa0603a);
const Color kBlued = Color::hex(0x56606a);

// Sizes follow the axles: neighbours on the plate roughly mesh, and the gears on the
// board's right column stay clear of the right edge of a 960-wide screen.
const GearLook kGears[10] = {
    {{767, 90}, {106, 191}, 94, Web::Spokes, 6, kSteel}, {{768, 328}, {190, 319}, 68, Web::Holes, 5, kBrass},  {{769, 210}, {96, 391}, 59, Web::Solid, 0, kCopper},
    {{902, 200}, {101, 497}, 54, Web::Holes, 3, kIron},  {{900, 446}, {255, 519}, 58, Web::Spokes, 4, kBlued}, {{766, 554}, {357, 456}, 72, Web::Holes, 6, kIron},
    {{901, 320}, {460, 394}, 56, Web::Solid, 0, kBrass}, {{902, 82}, {491, 338}, 42, Web::Holes, 4, kSteel},   {{902, 566}, {401, 247}, 57, Web::Spokes, 5, kCopper},
    {{766, 445}, {554, 226}, 92, Web::Holes, 8, kBlued},
};

int teethOf(double radius) { return static_cast<int>(std::lround(2 * M_PI * radius / 15.0)); }

/// The outline of a gear with trapezoid teeth; `tooth` is their height.
Poly gearPoly(double cx, double cy, double r, int teeth, double tooth) {
  Poly p;
  const double inner = r - tooth;
  for (int i = 0; i < teeth; ++i) {
    const double a = 2 * M_PI * i / teeth, step = 2 * M_PI / teeth;
    for (auto [f, rad] : {std::pair{0.0, inner}, {0.18, r}, {0.5, r}, {0.68, inner}}) {
      const double ang = a + step * f;
      p.push_back({cx + std::cos(ang) * rad, cy + std::sin(ang) * rad});
    }
  }
  return p;
}

void drawGear(cairo_t* cr, Rng& rng, const GearLook& g, int number, double cx, double cy) {
  const double r = g.radius, tooth = 9;
  const int teeth = teethOf(r);
  const Poly outline = gearPoly(cx, cy, r, teeth, tooth);
  fillPoly(cr, translated(outline, 6, 8), pal::ink.alpha(0.45));
  drawShape(cr, outline, {.fill = g.metal, .rim = 3, .rimMix = 0.4, .shade = 8, .shadeAlpha = 0.4, .outline = 2.5});
  cairo_save(cr);
  tracePoly(cr, outline);
  cairo_clip(cr);
  rustSpots(cr, rng, cx, cy, r, r, static_cast<int>(r / 6), 5);
  scratches(cr, rng, cx - r, cy - r, 2 * r, 2 * r, 10, 0.25);
  cairo_restore(cr);
  // A recessed web between rim and hub.
  const double rimIn = r - tooth - 8, hub = std::max(17.0, r * 0.3);
  inkOutline(cr, ellipsePoly(cx, cy, rimIn, rimIn, 48), 1.6, true, g.metal.darker(0.45));
  if (g.web == Web::Holes) {
    const double at = (rimIn + hub) / 2, hr = std::min((rimIn - hub) / 2 - 3, at * std::sin(M_PI / g.openings) - 4);
    for (int i = 0; i < g.openings; ++i) {
      const double a = 2 * M_PI * i / g.openings + 0.3;
      const Poly hole = ellipsePoly(cx + std::cos(a) * at, cy + std::sin(a) * at, hr, hr, 24);
      fillPoly(cr, hole, pal::ink.alpha(0.85));
      edgeBand(cr, hole, 2, 2, g.metal.darker(0.5));
    }
  } else if (g.web == Web::Spokes) {
    // The web is open between the spokes.
    cairo_save(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    Poly ring = ellipsePoly(cx, cy, rimIn - 3, rimIn - 3, 48);
    tracePoly(cr, ring);
    cairo_clip(cr);
    setColor(cr, pal::ink.alpha(0.85));
    cairo_arc(cr, cx, cy, rimIn - 3, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_restore(cr);
    for (int i = 0; i < g.openings; ++i) {
      const double a = 2 * M_PI * i / g.openings;
      const double w = std::max(7.0, r * 0.13);
      const Pt d{std::cos(a), std::sin(a)}, n{-d.y, d.x};
      Poly spoke = {{cx + n.x * w, cy + n.y * w},
                    {cx + d.x * rimIn + n.x * w * 0.8, cy + d.y * rimIn + n.y * w * 0.8},
                    {cx + d.x * rimIn - n.x * w * 0.8, cy + d.y * rimIn - n.y * w * 0.8},
                    {cx - n.x * w, cy - n.y * w}};
      drawShape(cr, spoke, {.fill = g.metal, .rim = 2, .rimMix = 0.35, .shade = 3, .outline = 1.6});
    }
  } else {
    fillPoly(cr, ellipsePoly(cx, cy, rimIn - 2, rimIn - 2, 48), g.metal.darker(0.12));
  }
  // The hub: a boss with the bore and the number stamped in white paint.
  const Poly boss = ellipsePoly(cx, cy, hub, hub, 36);
  drawShape(cr, boss, {.fill = g.metal.lighter(0.08), .rim = 2.5, .rimMix = 0.4, .shade = 4, .outline = 2});
  fillPoly(cr, ellipsePoly(cx, cy - hub * 0.45, 4.5, 4.5, 16), pal::ink);  // the bore, above the number
  drawText(cr, std::to_string(number), boxAround(cx, cy + hub * 0.18, hub * 1.5, hub * 1.05), {.size = 26, .color = pal::paper, .shadow = true, .outline = 1.2});
}

/// An axle on the drive plate: a chalk ring of its gear's size, the number in chalk,
/// the shaft with its collar.
void drawAxle(cairo_t* cr, Rng& rng, const GearLook& g, int number) {
  const double cx = g.axle.x, cy = g.axle.y;
  cairo_save(cr);
  cairo_set_line_width(cr, 3);
  setColor(cr, pal::paper.alpha(0.55));
  const double dashes[] = {14, 7};
  cairo_set_dash(cr, dashes, 2, rng.range(0, 20));
  cairo_arc(cr, cx, cy, g.radius - 3, 0, 2 * M_PI);
  cairo_stroke(cr);
  cairo_restore(cr);
  drawText(cr, std::to_string(number), boxAround(cx + 27, cy - 27, 30, 28), {.size = 24, .color = pal::paper.alpha(0.8), .shadow = false});
  fillPoly(cr, ellipsePoly(cx + 4, cy + 5, 19, 19, 32), pal::ink.alpha(0.5));
  drawShape(cr, ellipsePoly(cx, cy, 18, 18, 32), {.fill = pal::concrete.darker(0.2), .rim = 2.5, .rimMix = 0.4, .shade = 4, .outline = 2.2});
  drawShape(cr, ellipsePoly(cx, cy, 9, 9, 24), {.fill = kSteel.lighter(0.15), .rim = 2, .rimMix = 0.5, .shade = 2, .outline = 1.6});
}

void drawWorkshop(Canvas& c, Rng& rng, Context& ctx) {
  cairo_t* cr = c.cr();
  // A brick wall in the half dark.
  setColor(cr, Color::hex(0x3d3129));
  cairo_paint(cr);
  for (int row = 0; row * 22 < kBgH; ++row) {
    const double off = (row % 2) ? 24 : 0;
    for (double x = -off; x < kBgW; x += 48) {
      Color b = Color::hex(0x5a4032).mix(pal::umber, rng.range(0, 0.4)).darker(rng.range(0, 0.25));
      fillPoly(cr, rectPoly(x + 1.5, row * 22 + 1.5, 45, 19), b);
    }
  }
  // The saw's drive plate: heavy steel, bolted to the wall.
  Poly plate = wobble(rectPoly(18, 80, 640, 540), rng, 1.2, 16);
  fillPoly(cr, translated(plate, 10, 12), pal::ink.alpha(0.5));
  drawShape(cr, plate, {.fill = Color::hex(0x55584f), .rim = 4, .rimMix = 0.3, .shade = 16, .shadeAlpha = 0.45, .outline = 3});
  cairo_save(cr);
  tracePoly(cr, plate);
  cairo_clip(cr);
  rustSpots(cr, rng, 330, 350, 320, 270, 50, 16);
  scratches(cr, rng, 18, 80, 640, 540, 70, 0.25);
  cairo_restore(cr);
  for (double x = 40; x < 650; x += 100) {
    rivet(cr, x, 100, 4);
    rivet(cr, x, 600, 4);
  }

  // The pegboard on the right, where the gears hang.
  Poly board = wobble(rectPoly(676, 20, 450, 640), rng, 1.2, 16);
  fillPoly(cr, translated(board, 10, 12), pal::ink.alpha(0.5));
  drawShape(cr, board, {.fill = Color::hex(0x8a6a44), .rim = 4, .rimMix = 0.3, .shade = 14, .outline = 3});
  for (double y = 40; y < 650; y += 28)
    for (double x = 696; x < 1120; x += 28) fillPoly(cr, ellipsePoly(x, y, 3.2, 3.2, 10), pal::ink.alpha(0.7));
  for (const GearLook& g : kGears) {  // a hook behind each gear
    strokeLine(cr, {{g.start.x, g.start.y - 14}, {g.start.x, g.start.y + 4}}, 7, pal::ink);
    strokeLine(cr, {{g.start.x - 1, g.start.y - 14}, {g.start.x - 1, g.start.y + 4}}, 3, kSteel);
  }

  for (int i = 0; i < 10; ++i) drawAxle(cr, rng, kGears[i], i + 1);

  // The gas: a yellow-green haze, thicker low down, in drifting banks.
  setLinear(cr, 0, 0, 0, kBgH, {{0, Color::hex(0x9fb04a).alpha(0.16)}, {1, Color::hex(0xa8b83c).alpha(0.42)}});
  cairo_paint(cr);
  for (int i = 0; i < 9; ++i) radialGlow(cr, rng.range(0, 1000), rng.range(120, 640), rng.range(140, 280), Color::hex(0xc2cc5a).alpha(0.22), rng.range(50, 110));
  radialGlow(cr, 420, 40, 460, pal::sunGlow.alpha(0.16));  // a lamp above the plate
  mottle(c, 10, 7, 0.07, ctx.seed("mottle"));
  vignette(c, 0.5);
  grain(c, 0.04, ctx.seed("grain"));
}

const Register kBackground{"quest4", "workshop", [](Context& ctx) {
  Canvas c(kBgW, kBgH);
  Rng rng = ctx.rng("workshop");
  drawWorkshop(c, rng, ctx);
  ctx.jpg(c, playDir() + "quests/4/bg.jpg");
}};

const Register kGearPictures{"quest4", "gears", [](Context& ctx) {
  for (int i = 0; i < 10; ++i) {
    Canvas c(kGearPx, kGearPx);
    Rng rng = ctx.rng("gear" + std::to_string(i + 1));
    drawGear(c.cr(), rng, kGears[i], i + 1, kGearPx / 2.0, kGearPx / 2.0);
    ctx.png(c, playDir() + "quests/4/" + std::to_string(i + 1) + ".png");
  }
}};

}  // namespace
}  // namespace assetgen
