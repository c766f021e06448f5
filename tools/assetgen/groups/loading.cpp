// The loading overlay: a dim dusk background, the "Loading" caption with a
// wheel emblem in both languages, and the three-dot waiting sheet.
#include <cmath>

#include "framework/context.h"
#include "framework/draw.h"
#include "framework/props.h"
#include "framework/scenery.h"
#include "framework/targets.h"
#include "framework/text.h"

namespace assetgen {
namespace {

const Register kBackground{"loading", "background", [](Context& ctx) {
  Canvas c(960, 640);
  cairo_t* cr = c.cr();
  setLinear(cr, 0, 0, 0, 640, {{0, pal::skyTop.darker(0.55)}, {0.55, pal::skyMid.darker(0.45)}, {0.72, pal::apricot.darker(0.35)}, {1, pal::ink}});
  cairo_paint(cr);
  radialGlow(cr, 180, 470, 520, pal::apricot.alpha(0.35), 160);
  Rng rng = ctx.rng("scenery");
  fillPoly(cr, ridge({.x0 = 0, .x1 = 960, .baseY = 455, .amp = 30, .bottom = 640, .feature = 220}, ctx.seed("far")), pal::skyMid.darker(0.5));
  skyline(cr, rng, {.x0 = 520, .x1 = 960, .groundY = 470, .minH = 20, .maxH = 70, .color = pal::skyMid.darker(0.62), .ruin = 0.5});
  fillPoly(cr, ridge({.x0 = 0, .x1 = 960, .baseY = 495, .amp = 22, .bottom = 640, .feature = 140}, ctx.seed("near")), pal::ink.lighter(0.04));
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
    WheelStyle ws;
    ws.trefoil = true;
    ws.treads = 24;
    drawWheel(c.cr(), rng, 128, 80, 70, ws);
    // The waiting dots are centred on the caption's right edge, 35 px above its
    // bottom: the word ends just before them, on the same line.
    drawText(c.cr(), loading.in(lang), Box{6, 160, 216, 38}, {.size = 40, .color = pal::paper, .outline = 1.5, .align = Align::Right});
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
