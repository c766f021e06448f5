// The loading overlay: a dim dusk background, the "Loading" caption with a
// wheel emblem in both languages, and the three-dot waiting sheet.
#include <cmath>

#include "framework/context.h"
#include "framework/draw.h"
#include "framework/scenery.h"
#include "framework/targets.h"
#include "framework/text.h"

namespace assetgen {
namespace {

// A rusted wheel seen from the side: treaded tyre, steel rim with holes and a
// worn hazard trefoil on the hub. Used by the loading caption.
void wheelEmblem(cairo_t* cr, Rng& rng, double cx, double cy, double r) {
  // Soft drop shadow to the lower right.
  fillPoly(cr, ellipsePoly(cx + r * 0.08, cy + r * 0.1, r * 1.02, r * 1.02), pal::ink.alpha(0.45));
  // Tread blocks around the tyre.
  int blocks = 22;
  for (int i = 0; i < blocks; ++i) {
    double a0 = 2 * M_PI * i / blocks, a1 = a0 + 2 * M_PI / blocks * 0.55;
    Poly b = {{cx + std::cos(a0) * r * 0.93, cy + std::sin(a0) * r * 0.93},
              {cx + std::cos(a0) * r * 1.04, cy + std::sin(a0) * r * 1.04},
              {cx + std::cos(a1) * r * 1.04, cy + std::sin(a1) * r * 1.04},
              {cx + std::cos(a1) * r * 0.93, cy + std::sin(a1) * r * 0.93}};
    fillPoly(cr, b, pal::ink.lighter(0.08));
    inkOutline(cr, b, 1.5);
  }
  Poly tyre = wobble(ellipsePoly(cx, cy, r * 0.95, r * 0.95, 64), rng, 0.8);
  drawShape(cr, tyre, {.fill = Color::hex(0x3a322c), .rim = 3, .rimMix = 0.25, .shade = 7, .outline = 2.5});
  // Sidewall ring
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.8, 0, 2 * M_PI);
  setColor(cr, pal::ink.alpha(0.6));
  cairo_set_line_width(cr, 2);
  cairo_stroke(cr);
  // Rim
  Poly rim = ellipsePoly(cx, cy, r * 0.66, r * 0.66, 56);
  drawShape(cr, rim, {.fill = pal::concrete.mix(pal::rust, 0.25), .rim = 3, .rimMix = 0.45, .shade = 9,
                      .shadeAlpha = 0.5, .outline = 2.2});
  cairo_save(cr);
  tracePoly(cr, rim);
  cairo_clip(cr);
  rustSpots(cr, rng, cx, cy, r * 0.6, r * 0.6, 9, r * 0.1);
  cairo_restore(cr);
  // Holes in the rim
  for (int i = 0; i < 6; ++i) {
    double a = 2 * M_PI * i / 6 + 0.3;
    double hx = cx + std::cos(a) * r * 0.44, hy = cy + std::sin(a) * r * 0.44;
    Poly hole = ellipsePoly(hx, hy, r * 0.11, r * 0.11, 20);
    fillPoly(cr, hole, pal::ink.lighter(0.05));
    edgeBand(cr, hole, -2, -2, pal::paper.alpha(0.35));  // lit lower-right inner edge
    inkOutline(cr, hole, 1.5);
  }
  // Hub with a worn trefoil
  Poly hub = ellipsePoly(cx, cy, r * 0.25, r * 0.25, 32);
  drawShape(cr, hub, {.fill = pal::ochre, .rim = 2, .rimMix = 0.4, .shade = 4, .outline = 2});
  setColor(cr, pal::ink.alpha(0.85));
  for (int i = 0; i < 3; ++i) {
    double a = -M_PI / 2 + 2 * M_PI * i / 3;
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy);
    cairo_arc(cr, cx, cy, r * 0.21, a - 0.5, a + 0.5);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  fillPoly(cr, ellipsePoly(cx, cy, r * 0.06, r * 0.06, 16), pal::ochre);
  fillPoly(cr, ellipsePoly(cx, cy, r * 0.035, r * 0.035, 12), pal::ink);
}

const Register kBackground{"loading", "background", [](Context& ctx) {
  Canvas c(960, 640);
  cairo_t* cr = c.cr();
  setLinear(cr, 0, 0, 0, 640,
            {{0, pal::skyTop.darker(0.55)}, {0.55, pal::skyMid.darker(0.45)}, {0.72, pal::apricot.darker(0.35)},
             {1, pal::ink}});
  cairo_paint(cr);
  radialGlow(cr, 180, 470, 520, pal::apricot.alpha(0.35), 160);
  Rng rng = ctx.rng("scenery");
  fillPoly(cr, ridge({.x0 = 0, .x1 = 960, .baseY = 455, .amp = 30, .bottom = 640, .feature = 220}, ctx.seed("far")),
           pal::skyMid.darker(0.5));
  skyline(cr, rng, {.x0 = 520, .x1 = 960, .groundY = 470, .minH = 20, .maxH = 70,
                    .color = pal::skyMid.darker(0.62), .ruin = 0.5});
  fillPoly(cr, ridge({.x0 = 0, .x1 = 960, .baseY = 495, .amp = 22, .bottom = 640, .feature = 140}, ctx.seed("near")),
           pal::ink.lighter(0.04));
  for (double x : {90.0, 250.0, 820.0}) deadTree(cr, rng, x, 500, rng.range(70, 110), pal::ink.lighter(0.06));
  mottle(c, 6, 4, 0.12, ctx.seed("mottle"));
  vignette(c, 0.6);
  grain(c, 0.05, ctx.seed("grain"));
  ctx.jpg(c, menuTotal() + "loadbg.jpg");
}};

const Register kCaption{"loading", "caption", [](Context& ctx) {
  const Text2 loading{"Loading", "Загрузка"};
  for (Lang lang : kLanguages) {
    Canvas c(256, 214);
    Rng rng = ctx.rng("wheel");  // same wheel in both languages
    wheelEmblem(c.cr(), rng, 128, 80, 68);
    // The waiting dots are centred on the caption's right edge, 35 px above its
    // bottom: the word ends just before them, on the same line.
    drawText(c.cr(), loading.in(lang), Box{6, 160, 216, 38},
             {.size = 40, .color = pal::paper, .outline = 1.5, .align = Align::Right});
    ctx.png(c, menuLang(lang) + "load.png");
  }
}};

const Register kPoints{"loading", "points", [](Context& ctx) {
  // Three frames of 61 x 15: one, two, then three dots lit.
  Canvas c(183, 15);
  cairo_t* cr = c.cr();
  for (int frame = 0; frame < 3; ++frame) {
    for (int dot = 0; dot < 3; ++dot) {
      double x = frame * 61 + 11 + dot * 19.5, y = 7.5;
      bool lit = dot <= frame;
      Poly d = ellipsePoly(x, y, 5, 5, 20);
      fillPoly(cr, d, lit ? pal::sunGlow : pal::ink.lighter(0.15).alpha(0.7));
      if (lit) edgeBand(cr, d, 2.0, 1.6, pal::paper);
      inkOutline(cr, d, 1.6);
    }
  }
  ctx.png(c, menuTotal() + "point.png");
}};

}  // namespace
}  // namespace assetgen
