// The desktop's own pictures: the lit frame that shows where the keys act, and the
// application icon in the freedesktop sizes (the loading emblem's hazard wheel on a
// rusted plate in the dusk glow).
//
//   menu/total/focus_corner.png   24 x 24   top-left corner of the frame; turned for the others
//   menu/total/focus_edge.png      8 x 24   a piece of the top edge, stretched along it
//   desktop/icons/<n>/tarvik.png  n x n     n = 16, 24, 32, 48, 64, 128, 256 (installed, not loaded)
#include <cmath>
#include <string>

#include "framework/context.h"
#include "framework/draw.h"
#include "framework/props.h"
#include "framework/targets.h"

namespace assetgen {
namespace {

// The frame's line runs 7 px inside the outer side of each piece; the glow spreads around it.
constexpr int kPiece = 24;
constexpr double kLine = 7;
constexpr int kPad = 24;  ///< drawn larger and cut out, so the glow meets the next piece

void glowLines(Canvas& big, bool corner) {
  cairo_t* cr = big.cr();
  const double o = kPad + kLine;  // the line's position on the larger canvas
  const double end = big.width();
  auto path = [&] {
    cairo_new_path(cr);
    if (corner) {
      cairo_move_to(cr, end, o);
      cairo_line_to(cr, o, o);
      cairo_line_to(cr, o, end);
    } else {
      cairo_move_to(cr, 0, o);
      cairo_line_to(cr, end, o);
    }
  };
  // Soft warm light first, blurred; then a dark under-line so the frame reads on pale
  // pictures; then the lit core.
  Canvas glow(big.width(), big.height());
  cairo_t* g = glow.cr();
  cairo_set_line_cap(g, CAIRO_LINE_CAP_SQUARE);
  cairo_new_path(g);
  if (corner) {
    cairo_move_to(g, end, o);
    cairo_line_to(g, o, o);
    cairo_line_to(g, o, end);
  } else {
    cairo_move_to(g, 0, o);
    cairo_line_to(g, end, o);
  }
  setColor(g, pal::windowWarm);
  cairo_set_line_width(g, 11);
  cairo_stroke(g);
  blur(glow, 3, !corner);
  big.paint(glow, 0, 0);
  big.paint(glow, 0, 0, 0.6);  // twice: a halo that reads on the darkest panel
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  path();
  setColor(cr, pal::ink.alpha(0.85));
  cairo_set_line_width(cr, 6);
  cairo_stroke(cr);
  path();
  setColor(cr, pal::windowWarm.mix(pal::sunGlow, 0.5));
  cairo_set_line_width(cr, 3.4);
  cairo_stroke(cr);
  path();
  setColor(cr, pal::sunGlow.mix(pal::paper, 0.6));
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  if (corner) {
    // A riveted bracket of worn paint holds the corner, like the plates of the menus.
    Poly bracket = polyOf({o - 4, o - 4, o + 13, o - 4, o + 13, o + 1, o + 1, o + 1, o + 1, o + 13, o - 4, o + 13});
    drawShape(cr, bracket, {.fill = pal::windowWarm.mix(pal::lightRust, 0.3), .rim = 1.2, .rimMix = 0.5, .shade = 1.5, .shadeAlpha = 0.4, .outline = 1.4});
  }
}

const Register kFocusFrame{"desktop", "focus frame", [](Context& ctx) {
  {
    Canvas big(kPiece + 2 * kPad, kPiece + 2 * kPad);
    glowLines(big, true);
    ctx.png(*big.crop(kPad, kPad, kPiece, kPiece), menuTotal() + "focus_corner.png");
  }
  {
    Canvas big(8 + 2 * kPad, kPiece + 2 * kPad);
    glowLines(big, false);
    ctx.png(*big.crop(kPad, kPad, 8, kPiece), menuTotal() + "focus_edge.png");
  }
}};

// ---- the icon -------------------------------------------------------------------------------

void drawIcon(Canvas& c, Context& ctx) {
  cairo_t* cr = c.cr();
  const double k = c.width() / 256.0;
  cairo_save(cr);
  cairo_scale(cr, k, k);
  Rng rng = ctx.rng("plate");  // the same picture at every size
  // A rounded plate of rusted sheet metal with the dusk behind the wheel.
  Poly plate = wobble(rectPoly(14, 14, 228, 228), rng, 1.2, 10);
  setLinear(cr, 0, 14, 0, 242, {{0, pal::skyTop}, {0.55, pal::skyMid}, {0.8, pal::apricot}, {1, pal::rust}});
  tracePoly(cr, plate);
  cairo_fill(cr);
  cairo_save(cr);
  tracePoly(cr, plate);
  cairo_clip(cr);
  radialGlow(cr, 128, 180, 150, pal::sunGlow.alpha(0.8), 90);
  fillPoly(cr, polyOf({14, 200, 70, 186, 130, 196, 190, 182, 242, 192, 242, 242, 14, 242}), pal::ink.lighter(0.08));
  rustSpots(cr, rng, 128, 128, 110, 110, 9, 9);
  cairo_restore(cr);
  inkOutline(cr, plate, 7);
  WheelStyle ws;
  ws.trefoil = true;
  ws.treads = 18;
  ws.holes = 5;
  drawWheel(cr, rng, 128, 124, 84, ws);
  cairo_restore(cr);
}

const Register kIcon{"desktop", "icon", [](Context& ctx) {
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    Canvas c(size, size);
    drawIcon(c, ctx);
    ctx.png(c, "desktop/icons/" + std::to_string(size) + "/tarvik.png");
  }
}};

}  // namespace
}  // namespace assetgen
