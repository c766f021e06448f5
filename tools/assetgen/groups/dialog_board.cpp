// The dialog board: a plate of worn, olive-painted sheet metal with a dark inset where the
// questions and answers are written, the up, down and confirm buttons on its right, and the
// highlight that lies under the selected question (stretched to the question's height).
#include <cmath>

#include "framework/context.h"
#include "framework/draw.h"
#include "framework/targets.h"

namespace assetgen {
namespace {

constexpr Color kPaint = Color::hex(0x4d5235);
constexpr Color kSteel = Color::hex(0x8d8a84);

// The board's texts start 15 px in from the left and wrap 860 px wide; the buttons sit in
// the column right of x 872.
constexpr double kInsetRight = 870;

const Register kField{"dialog", "board", [](Context& ctx) {
  Canvas c(960, 250);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("plate");
  Poly plate = rectPoly(0, 0, 960, 250);
  drawShape(cr, plate, {.fill = kPaint, .rim = 4, .rimMix = 0.3, .shade = 8, .outline = 3});
  cairo_save(cr);
  tracePoly(cr, plate);
  cairo_clip(cr);
  rustSpots(cr, rng, 915, 125, 50, 120, 14, 7);
  rustSpots(cr, rng, 480, 240, 480, 10, 12, 6);
  scratches(cr, rng, 0, 0, 960, 250, 40, 0.25);
  cairo_restore(cr);
  // The dark inset with a soft inner shadow along its top and left.
  Poly inset = wobble(rectPoly(7, 6, kInsetRight - 7, 238), rng, 0.6, 10);
  fillPoly(cr, inset, Color::hex(0x1f1b17).alpha(0.92));
  cairo_save(cr);
  tracePoly(cr, inset);
  cairo_clip(cr);
  setLinear(cr, 0, 6, 0, 40, {{0, pal::ink.alpha(0.8)}, {1, pal::ink.alpha(0)}});
  cairo_paint(cr);
  radialGlow(cr, 300, 130, 420, kPaint.alpha(0.12), 120);
  cairo_restore(cr);
  inkOutline(cr, inset, 2.4);
  edgeBand(cr, inset, -2, -2, kPaint.lighter(0.35));  // the lit lower-right lip of the inset
  for (double x : {880.0, 952.0})
    for (double y : {10.0, 240.0}) rivet(cr, x, y, 3.2);
  for (double x = 60; x < kInsetRight; x += 200) rivet(cr, x, 3, 2);
  grain(c, 0.04, ctx.seed("grain"));
  ctx.png(c, menuTotal() + "textfield.png");
}};

// A round-cornered steel button with a pictogram drawn by `glyph`.
template <class Glyph>
void button(Context& ctx, int w, int h, const char* file, Glyph glyph) {
  Canvas c(w, h);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng(file);
  Poly face = wobble(rectPoly(5, 5, w - 10, h - 10), rng, 0.6, 6);
  fillPoly(cr, translated(face, 2, 3), pal::ink.alpha(0.55));
  drawShape(cr, face, {.fill = kSteel.mix(kPaint, 0.35), .rim = 3, .rimMix = 0.4, .shade = 6, .shadeAlpha = 0.45, .outline = 2.6});
  cairo_save(cr);
  tracePoly(cr, face);
  cairo_clip(cr);
  rustSpots(cr, rng, w * 0.7, h * 0.75, w * 0.3, h * 0.2, 4, 4);
  cairo_restore(cr);
  glyph(cr, w / 2.0, h / 2.0);
  ctx.png(c, menuTotal() + file);
}

void glyphOutlined(cairo_t* cr, const Poly& p) {
  fillPoly(cr, translated(p, 1.5, 2), pal::ink.alpha(0.6));
  drawShape(cr, p, {.fill = pal::paper.darker(0.1), .rim = 0, .shade = 3, .shadeAlpha = 0.25, .outline = 2.2});
}

const Register kUp{"dialog", "up",
                   [](Context& ctx) { button(ctx, 85, 77, "textup.png", [](cairo_t* cr, double cx, double cy) { glyphOutlined(cr, polyOf({cx, cy - 20, cx + 22, cy + 14, cx - 22, cy + 14})); }); }};

const Register kDown{"dialog", "down", [](Context& ctx) {
  button(ctx, 85, 77, "textdown.png", [](cairo_t* cr, double cx, double cy) { glyphOutlined(cr, polyOf({cx - 22, cy - 14, cx + 22, cy - 14, cx, cy + 20})); });
}};

const Register kEnter{"dialog", "confirm", [](Context& ctx) {
  button(ctx, 112, 94, "textenter.png", [](cairo_t* cr, double cx, double cy) {
    // A return arrow: down from the top right, then left to the arrowhead.
    Poly arrow = polyOf({cx + 18, cy - 26, cx + 30, cy - 26, cx + 30, cy + 12, cx - 8, cy + 12, cx - 8, cy + 24, cx - 32, cy + 6, cx - 8, cy - 12, cx - 8, cy, cx + 18, cy});
    glyphOutlined(cr, arrow);
  });
}};

const Register kFocus{"dialog", "highlight", [](Context& ctx) {
  Canvas c(833, 45);
  cairo_t* cr = c.cr();
  // A warm band that fades out at both ends; the game stretches it to the question's height.
  cairo_pattern_t* along = cairo_pattern_create_linear(0, 0, 833, 0);
  addStop(along, 0, pal::apricot.alpha(0.0));
  addStop(along, 0.04, pal::apricot.alpha(0.42));
  addStop(along, 0.75, pal::apricot.alpha(0.3));
  addStop(along, 1, pal::apricot.alpha(0.0));
  cairo_set_source(cr, along);
  cairo_rectangle(cr, 0, 3, 833, 39);
  cairo_fill(cr);
  cairo_pattern_destroy(along);
  for (double y : {2.0, 42.0}) {
    cairo_pattern_t* line = cairo_pattern_create_linear(0, 0, 833, 0);
    addStop(line, 0, pal::sunGlow.alpha(0));
    addStop(line, 0.05, pal::sunGlow.alpha(0.8));
    addStop(line, 0.8, pal::sunGlow.alpha(0.5));
    addStop(line, 1, pal::sunGlow.alpha(0));
    cairo_set_source(cr, line);
    cairo_rectangle(cr, 0, y - 1, 833, 2);
    cairo_fill(cr);
    cairo_pattern_destroy(line);
  }
  ctx.png(c, menuTotal() + "textFocus.png");
}};

}  // namespace
}  // namespace assetgen
