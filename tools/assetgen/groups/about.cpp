// The about screen: one picture for every platform and language, a pin board
// on the bar's plank wall with the game's poster, a note in each language and a
// card that shows the controls; and the back caption per language.
#include <cmath>

#include "framework/context.h"
#include "framework/draw.h"
#include "framework/menu_kit.h"
#include "framework/props.h"
#include "framework/scenery.h"
#include "framework/targets.h"
#include "framework/text.h"

namespace assetgen {
namespace {

constexpr double kBackX = 75, kBackY = 52;  // the back button's centre (not stretched in y)

void planks(Canvas& c, Context& ctx) {
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("planks");
  for (double y = -10; y < c.height(); y += 46) {
    Color wood = pal::umber.mix(pal::darkUmber, rng.range(0.3, 0.8)).darker(0.25);
    Poly plank = wobble(rectPoly(-5, y, c.width() + 10, 44), rng, 0.8, 20);
    fillPoly(cr, plank, wood);
    cairo_save(cr);
    tracePoly(cr, plank);
    cairo_clip(cr);
    for (int g = 0; g < 9; ++g) {  // grain lines
      double gy = y + rng.range(4, 40);
      Poly line = wobbleLine({0, gy}, {static_cast<double>(c.width()), gy + rng.range(-4, 4)}, rng, 2.5, 30);
      strokeLine(cr, line, rng.range(0.8, 1.6), wood.darker(0.35).alpha(0.6));
    }
    for (int k = 0; k < 2; ++k) {  // knots
      double kx = rng.range(0, c.width()), ky = y + rng.range(12, 32);
      fillPoly(cr, ellipsePoly(kx, ky, 7, 4, 16), wood.darker(0.45));
    }
    cairo_restore(cr);
    edgeBand(cr, plank, 0, 2, wood.lighter(0.15));
    strokeLine(cr, {{0, y + 44}, {static_cast<double>(c.width()), y + 44}}, 2.5, pal::ink.alpha(0.85));
  }
}

// Age on paper: a coffee ring and a few brown stains.
void paperStains(cairo_t* cr, Rng& rng, double w, double h) {
  double cx = rng.range(w * 0.2, w * 0.8), cy = rng.range(h * 0.3, h * 0.9), r = rng.range(16, 26);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r, rng.range(0, 1), rng.range(4.5, 6.2));
  setColor(cr, pal::umber.alpha(0.22));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  for (int i = 0; i < 3; ++i) {
    Poly st = wobble(ellipsePoly(rng.range(0, w), rng.range(0, h), rng.range(4, 12), rng.range(3, 8), 12), rng, 2, 4);
    fillPoly(cr, st, pal::umber.alpha(rng.range(0.08, 0.18)));
  }
}

// A sheet of paper pinned to the board, rotated by `angle`; `content` draws on it
// in the sheet's own coordinates (0, 0) - (w, h).
template <typename F>
void pinnedSheet(cairo_t* cr, Rng& rng, double cx, double cy, double w, double h, double angle, Color paper, F content) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, angle);
  cairo_translate(cr, -w / 2, -h / 2);
  Poly sheet = wobble(rectPoly(0, 0, w, h), rng, 1.2, 12);
  fillPoly(cr, translated(sheet, 5, 7), pal::ink.alpha(0.45));
  setLinear(cr, 0, 0, w, h, {{0, paper}, {1, paper.darker(0.18)}});
  fillPoly(cr, sheet);
  cairo_save(cr);
  tracePoly(cr, sheet);
  cairo_clip(cr);
  content(cr);
  // Age: stains and a darker rim.
  paperStains(cr, rng, w, h);
  edgeBand(cr, sheet, 4, 4, pal::umber.alpha(0.18));
  edgeBand(cr, sheet, -4, -4, pal::umber.alpha(0.22));
  cairo_restore(cr);
  inkOutline(cr, sheet, 1.6, true, pal::ink.alpha(0.7));
  // The pin.
  Poly head = ellipsePoly(w / 2, 10, 7, 7, 16);
  fillPoly(cr, translated(head, 3, 4), pal::ink.alpha(0.5));
  drawShape(cr, head, {.fill = pal::rust.mix(Color::hex(0xc03020), 0.4), .rim = 2, .rimMix = 0.5, .shade = 3, .outline = 1.6});
  cairo_restore(cr);
}

void pedalIcon(cairo_t* cr, double x, double y, double w, double h, Color c) {
  Poly pedal = {{x + w * 0.1, y}, {x + w * 0.9, y}, {x + w, y + h}, {x, y + h}};
  drawShape(cr, pedal, {.fill = c, .rim = 2, .rimMix = 0.4, .shade = 3, .outline = 2});
  for (int i = 1; i < 5; ++i) {
    double ry = y + h * i / 5.0;
    strokeLine(cr, {{x + w * 0.18, ry}, {x + w * 0.82, ry}}, 2, pal::ink.alpha(0.6));
  }
}

// An arc from angle a0 to a1 (radians, screen y down) with an arrowhead at a1.
void curvedArrow(cairo_t* cr, double cx, double cy, double r, double a0, double a1) {
  cairo_new_path(cr);
  if (a1 > a0) cairo_arc(cr, cx, cy, r, a0, a1);
  else cairo_arc_negative(cr, cx, cy, r, a0, a1);
  setColor(cr, pal::ink);
  cairo_set_line_width(cr, 3.5);
  cairo_stroke(cr);
  double ex = cx + std::cos(a1) * r, ey = cy + std::sin(a1) * r;
  double dir = a1 + (a1 > a0 ? M_PI / 2 : -M_PI / 2);  // direction of travel at the end
  double nx = std::cos(dir), ny = std::sin(dir);
  Poly head = {{ex + nx * 9, ey + ny * 9}, {ex - nx * 3 - ny * 7, ey - ny * 3 + nx * 7}, {ex - nx * 3 + ny * 7, ey - ny * 3 - nx * 7}};
  fillPoly(cr, head, pal::ink);
}

void straightArrow(cairo_t* cr, double x0, double x1, double y) {
  strokeLine(cr, {{x0, y}, {x1 - (x1 > x0 ? 6 : -6), y}}, 3.5, pal::ink);
  double d = x1 > x0 ? 1 : -1;
  fillPoly(cr, polyOf({x1, y, x1 - d * 11, y - 7, x1 - d * 11, y + 7}), pal::ink);
}

const Register kPicture{"about", "picture", [](Context& ctx) {
  Canvas c(960, 640);
  cairo_t* cr = c.cr();
  planks(c, ctx);
  Rng rng = ctx.rng("board");
  // The board in a wooden frame.
  Poly frame = wobble(rectPoly(178, 70, 760, 548), rng, 1.0, 16);
  fillPoly(cr, translated(frame, 8, 10), pal::ink.alpha(0.55));
  drawShape(cr, frame, {.fill = pal::umber.lighter(0.05), .rim = 4, .rimMix = 0.3, .shade = 8, .outline = 2.6});
  Poly cork = wobble(rectPoly(196, 88, 724, 512), rng, 0.8, 16);
  fillPoly(cr, cork, pal::ochre.mix(pal::umber, 0.45));
  cairo_save(cr);
  tracePoly(cr, cork);
  cairo_clip(cr);
  for (int i = 0; i < 2600; ++i) {  // cork crumbs
    double x = rng.range(196, 920), y = rng.range(88, 600);
    setColor(cr, (rng.chance(0.5) ? pal::umber.darker(0.3) : pal::ochre.lighter(0.15)).alpha(rng.range(0.2, 0.5)));
    cairo_rectangle(cr, x, y, rng.range(1, 3), rng.range(1, 2.5));
    cairo_fill(cr);
  }
  cairo_restore(cr);
  edgeBand(cr, cork, 5, 5, pal::ink.alpha(0.35));  // frame's shadow on the cork
  inkOutline(cr, cork, 2);

  // The poster: the game's title over a small dusk scene with the car.
  pinnedSheet(cr, rng, 556, 232, 420, 260, -0.025, pal::paper.darker(0.05), [&](cairo_t* pc) {
    setLinear(pc, 0, 24, 0, 200, {{0, pal::skyTop}, {0.6, pal::skyMid.mix(pal::apricot, 0.4)}, {1, pal::apricot}});
    cairo_rectangle(pc, 18, 24, 384, 196);
    cairo_fill(pc);
    radialGlow(pc, 90, 190, 150, pal::sunGlow.alpha(0.6), 70);
    cairo_save(pc);
    cairo_rectangle(pc, 18, 24, 384, 196);
    cairo_clip(pc);
    Rng pr = ctx.rng("poster");
    skyline(pc, pr, {.x0 = 200, .x1 = 402, .groundY = 188, .minH = 14, .maxH = 46, .color = pal::skyMid.mix(pal::apricot, 0.3).darker(0.2), .ruin = 0.5, .scale = 0.55});
    fillPoly(pc, ridge({.x0 = 18, .x1 = 402, .baseY = 196, .amp = 10, .bottom = 230, .feature = 90}, ctx.seed("poster hill")), pal::umber.darker(0.2));
    cairo_translate(pc, 150, 206);
    cairo_scale(pc, 0.62, 0.62);
    drawCar(pc, pr, {.headlightOn = true});
    cairo_restore(pc);
    strokeLine(pc, {{18, 24}, {402, 24}, {402, 220}, {18, 220}, {18, 24}}, 2.5, pal::ink);
    drawText(pc, "TARVIK", Box{20, 38, 380, 70}, {.size = 64, .color = pal::paper, .shadowOffset = 3, .outline = 2.2, .gradientTo = pal::paper.mix(pal::ochre, 0.5), .wear = 0.5});
    drawText(pc, "KELVORA", Box{20, 224, 380, 30}, {.size = 20, .color = pal::ink, .shadow = false});
  });
  // A note in each language.
  const TextStyle noteStyle{.size = 24, .color = pal::ink, .shadow = false};
  pinnedSheet(cr, rng, 318, 478, 226, 150, 0.04, pal::paper.mix(pal::ochre, 0.12), [&](cairo_t* pc) { drawText(pc, "A game by Kelvora\n\nThanks for playing!", Box{14, 28, 198, 108}, noteStyle); });
  pinnedSheet(cr, rng, 800, 472, 226, 150, -0.045, pal::paper.mix(pal::skyMid, 0.1), [&](cairo_t* pc) { drawText(pc, "Игра студии Kelvora\n\nСпасибо за игру!", Box{14, 28, 198, 108}, noteStyle); });
  // The controls card: brake and gas pedals below, tilting the car back and
  // forward above.
  pinnedSheet(cr, rng, 558, 494, 200, 168, 0.015, pal::paper.darker(0.08), [&](cairo_t* pc) {
    pedalIcon(pc, 22, 96, 38, 54, pal::concrete);
    pedalIcon(pc, 140, 88, 38, 62, pal::olivePaint.lighter(0.2));
    straightArrow(pc, 76, 44, 122);
    straightArrow(pc, 124, 156, 122);
    cairo_save(pc);
    cairo_translate(pc, 100, 62);
    cairo_scale(pc, 0.36, 0.36);
    Rng cr2 = ctx.rng("card car");
    drawCar(pc, cr2, {.roofRack = false});
    cairo_restore(pc);
    curvedArrow(pc, 100, 50, 52, M_PI * 1.05, M_PI * 1.32);
    curvedArrow(pc, 100, 50, 52, M_PI * 1.95, M_PI * 1.68);
  });
  // Lamp light from the upper left, dusk in the corners.
  radialGlow(cr, 160, 0, 760, pal::windowWarm.alpha(0.2), 560);
  mottle(c, 8, 5, 0.08, ctx.seed("mottle"));
  vignette(c, 0.5);
  grain(c, 0.045, ctx.seed("grain"));
  ctx.jpg(c, menuTotal() + "about.jpg");
}};

const Register kBackCaption{"about", "back caption", [](Context& ctx) {
  const Text2 back{"Back", "Назад"};
  for (Lang lang : kLanguages) {
    // Drawn at natural size in the top-left corner; the plate sits a little left of
    // the button's centre so that the button covers it on every profile.
    Canvas c(152, 104);
    Rng rng = ctx.rng("plate");
    menukit::drawPlate(c.cr(), rng, kBackX - 2, kBackY, 130, 66);
    menukit::drawButtonCaption(c.cr(), back.in(lang), kBackX - 2, kBackY);
    ctx.png(c, menuLang(lang) + "backtext.png");
  }
}};

}  // namespace
}  // namespace assetgen
