/*
 * Draws the shared menu parts: a worn frame with an open middle, dark plates and styled words. The
 * frame is a ring between two wobbled polygons, and its paint and wear go through even-odd fills
 * or clips of that pair, so the window stays open apart from the glow or dimming laid there on
 * purpose. Frames and plates take their outlines from a fork of the caller's Rng and their rust
 * and scratches from the Rng itself. Paint goes on first, then wear, then the ink edges.
 */
#include "framework/menu_kit.h"

#include <cmath>

#include "framework/draw.h"

namespace assetgen::menukit {
namespace {

// Each corner is an arc of seven points, 15 degrees apart, and the straight sides arise from
// joining one arc to the next. The corners must follow in this order around the shape, and `r`
// must not exceed half the shorter side.
Poly roundedRect(double x, double y, double w, double h, double r) {
  Poly p;
  auto corner = [&](double cx, double cy, double a0) {
    for (int i = 0; i <= 6; ++i) {
      double a = a0 + M_PI / 2 * i / 6;
      p.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
  };
  corner(x + w - r, y + r, -M_PI / 2);
  corner(x + w - r, y + h - r, 0);
  corner(x + r, y + h - r, M_PI / 2);
  corner(x + r, y + r, M_PI);
  return p;
}

// Fills the ring between two polygons.
void fillRing(cairo_t* cr, const Poly& outer, const Poly& inner) {
  cairo_save(cr);
  cairo_new_path(cr);
  tracePoly(cr, outer);
  tracePoly(cr, inner);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_fill(cr);
  cairo_restore(cr);
}

// The clip has to outlast this call, so there is no save here: callers must save before and
// restore after. The winding rule is set again because wobbly blobs that cross themselves would
// otherwise fill with holes.
void clipRing(cairo_t* cr, const Poly& outer, const Poly& inner) {
  cairo_new_path(cr);
  tracePoly(cr, outer);
  tracePoly(cr, inner);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

}  // namespace

void drawButtonFrame(cairo_t* cr, Rng& rng, ButtonLook look) {
  const double W = kButtonW, H = kButtonH;
  Rng wob = rng.fork();
  // The 2 px margin holds the 0.5 px wobble plus 1.2 px, half of the ink line, so the outline is
  // not cut off at the image edge.
  Poly outer = wobble(roundedRect(2, 2, W - 4, H - 4, 7), wob, 0.5, 8);
  Poly inner = wobble(rectPoly(kRim, kRim, W - 2 * kRim, H - 2 * kRim), wob, 0.4, 8);
  Color paint = look == ButtonLook::Pressed ? pal::olivePaint.lighter(0.18).mix(pal::ochre, 0.2) : look == ButtonLook::Disabled ? pal::olivePaint.desaturate(0.8).darker(0.35) : pal::olivePaint;
  // Window contents first, so that the frame sits over them.
  if (look == ButtonLook::Pressed) {
    // Warm light in the window: the caption beneath looks lit.
    setColor(cr, pal::sunGlow.alpha(0.16));
    fillPoly(cr, inner);
    cairo_save(cr);
    tracePoly(cr, inner);
    // The glow reaches 82 px sideways while the window ends at about 65, so without the clip it
    // would spill past the frame.
    cairo_clip(cr);
    radialGlow(cr, W / 2, H / 2, W * 0.55, pal::sunGlow.alpha(0.3), H * 0.5);
    cairo_restore(cr);
  } else if (look == ButtonLook::Disabled) {
    setColor(cr, pal::ink.alpha(0.62));
    fillPoly(cr, inner);
  }
  // fillRing paints with the current source, so the colour must be set first.
  setColor(cr, paint);
  fillRing(cr, outer, inner);
  cairo_save(cr);
  clipRing(cr, outer, inner);
  // Worn paint: rust at the corners and edges, scratches, light from the upper left.
  rustSpots(cr, rng, W / 2, H / 2, W / 2, H / 2, 16, 5);
  scratches(cr, rng, 0, 0, W, H, 40, 0.35);
  edgeBand(cr, outer, 2.5, 2.0, paint.lighter(look == ButtonLook::Pressed ? 0.55 : 0.38));
  edgeBand(cr, outer, -3.0, -2.5, pal::ink.alpha(0.35));
  // The frame's inner edge: in shade along the window's top and left, lit along
  // its bottom and right (those faces look up towards the low sun).
  cairo_restore(cr);
  // Moving the window's outline up and left, then down and right, leaves a strip on two sides each
  // time. The ring clip drops the part inside the window. Each pass sets its own clip, which is
  // why the one above is released first.
  for (auto [d, c] : {std::pair{-2.5, pal::ink.alpha(0.45)}, {2.5, paint.lighter(0.3)}}) {
    cairo_save(cr);
    clipRing(cr, outer, inner);
    cairo_new_path(cr);
    tracePoly(cr, inner);
    tracePoly(cr, translated(inner, d, d));
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    setColor(cr, c);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  for (auto [x, y] : {std::pair{7.0, 7.0}, {W - 7, 7.0}, {7.0, H - 7}, {W - 7, H - 7}, {W / 2, 5.5}, {W / 2, H - 5.5}}) {
    rivet(cr, x, y, 2.6);
  }
  inkOutline(cr, outer, 2.4);
  inkOutline(cr, inner, 1.8);
  if (look == ButtonLook::Disabled) {
    // A padlock hung on the frame's lower right corner: closed for now.
    double lx = W - 20, ly = H - 22;
    cairo_new_path(cr);
    // With y pointing down, this arc is the upper half of the shackle. The move below starts a
    // second piece for the left leg.
    cairo_arc(cr, lx, ly, 6, M_PI, 2 * M_PI);
    cairo_line_to(cr, lx + 6, ly + 4);
    cairo_move_to(cr, lx - 6, ly + 4);
    cairo_line_to(cr, lx - 6, ly);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 4.5);
    // Keeping the path lets the same shackle be stroked again, thinner: 2 px of grey over 4.5 px
    // of ink leaves a 1.25 px dark edge on each side.
    cairo_stroke_preserve(cr);
    setColor(cr, pal::concrete);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Drawn after the shackle, so the body hides the ends of its legs, which reach 2 px into it.
    Poly body = roundedRect(lx - 10, ly + 2, 20, 16, 3);
    drawShape(cr, body, {.fill = pal::ochre.darker(0.1), .rim = 2, .rimMix = 0.45, .shade = 3, .outline = 1.8});
    fillPoly(cr, ellipsePoly(lx, ly + 8, 2.2, 2.2, 10), pal::ink);
    fillPoly(cr, rectPoly(lx - 0.8, ly + 9, 1.6, 5), pal::ink);
  }
}

void drawPlate(cairo_t* cr, Rng& rng, double cx, double cy, double w, double h) {
  Rng wob = rng.fork();
  Poly plate = wobble(rectPoly(cx - w / 2, cy - h / 2, w, h), wob, 0.6, 10);
  Color base = pal::ink.mix(pal::olivePaint, 0.28);
  setLinear(cr, 0, cy - h / 2, 0, cy + h / 2, {{0, base.lighter(0.06)}, {1, base.darker(0.2)}});
  fillPoly(cr, plate);
  cairo_save(cr);
  tracePoly(cr, plate);
  // Rust and scratches can run past the plate, so they are confined here; the rim and ink follow
  // once the clip is gone.
  cairo_clip(cr);
  rustSpots(cr, rng, cx, cy, w / 2, h / 2, 6, 4);
  scratches(cr, rng, cx - w / 2, cy - h / 2, w, h, 14, 0.15);
  cairo_restore(cr);
  rimLight(cr, plate, base.lighter(0.25), 2);
  inkOutline(cr, plate, 2.0);
}

void drawHangingPlate(cairo_t* cr, Rng& rng, double cx, double cy, double mastX) {
  Color steel = pal::rust.mix(pal::concreteDark, 0.35);
  for (double dy : {-kPlateH / 2 + 10, kPlateH / 2 - 14}) {
    double x0 = cx + kPlateW / 2 - 16, x1 = mastX + 14;
    // If the mast is too near or to the left, the strap shrinks to 10 px and stays hidden behind
    // the plate. For cx 100 and mastX 200 it runs from 152 to 214.
    if (x1 < x0 + 10) x1 = x0 + 10;
    Poly strap = rectPoly(x0, cy + dy, x1 - x0, 6);
    drawShape(cr, strap, {.fill = steel, .rim = 1.5, .rimMix = 0.35, .shade = 2, .outline = 1.8});
    rivet(cr, x1 - 4, cy + dy + 3, 2.2);
  }
  // The plate goes last to cover the inner ends of the straps.
  drawPlate(cr, rng, cx, cy);
}

void drawButtonCaption(cairo_t* cr, std::string_view text, double cx, double cy) {
  // The 120 x 50 box leaves 5 px at the sides and 7 px above and below within the window.
  drawText(cr, text, boxAround(cx, cy, kCaptionW, kCaptionH), {.size = 24, .color = pal::paper, .shadow = true, .align = Align::Center});
}

void drawTitle(cairo_t* cr, std::string_view text, Box box, Align align) {
  // Shadow and ink grow with the box: height 100 gives 5 and 2.8 px, while at 60 the ink is held
  // at its 2 px minimum.
  drawText(cr, text, box,
           {.size = box.h,
            .color = pal::paper,
            .shadowColor = pal::ink.alpha(0.55),
            .shadowOffset = box.h * 0.05,
            .outline = std::max(2.0, box.h * 0.028),
            .gradientTo = pal::paper.mix(pal::ochre, 0.55),
            .wear = 0.6,
            .align = align});
}

void drawLabel(cairo_t* cr, std::string_view text, Box box, Align align, double size) { drawText(cr, text, box, {.size = size, .color = pal::paper, .outline = 1.2, .align = align}); }

}  // namespace assetgen::menukit
