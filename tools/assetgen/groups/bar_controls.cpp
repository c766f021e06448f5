// The bar's controls and the bag: the two arrows along the screen's edges, the PDA and
// bag buttons, the opened bag, and the pictures of the twelve goods and the coupons that
// the bag lists in its cells (213 x 63 each, the count shown to the right of the cell).
#include <cmath>
#include <functional>

#include "framework/context.h"
#include "framework/draw.h"
#include "framework/targets.h"
#include "groups/bar_kit.h"

namespace assetgen {
namespace {

constexpr Color kCanvas = Color::hex(0x8a7a52);   ///< the bag's cloth
constexpr Color kLining = Color::hex(0x3e3528);
// Shared by the nut, the chain and the thread of the special filter, so a change here recolours
// all three pictures.
constexpr Color kGold = Color::hex(0xd9a93a);
constexpr Color kSteel = Color::hex(0x8d8a84);

// Joined with no separator, so menuTotal() has to bring its own trailing slash. The result ends in
// one too, which lets callers append a bare file name.
std::string bagDir() { return menuTotal() + "bag/"; }

// Stitches along a closed outline: short dashes of light thread.
void stitches(cairo_t* cr, const Poly& p, Color c = pal::paper.darker(0.25).alpha(0.7)) {
  // The dash pattern, colour and line width are part of the saved state. Without the save and
  // restore, strokes made after the stitches would come out dashed as well.
  cairo_save(cr);
  tracePoly(cr, p);
  // Six units of thread, then a gap of five. Cairo measures dashes in user space, so inside
  // drawBag they grow with its scale: at 1.05 a dash is 6.3 pixels long.
  const double dash[] = {6, 5};
  cairo_set_dash(cr, dash, 2, 0);
  setColor(cr, c);
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// ---- the arrows --------------------------------------------------------------------------

void arrowStrip(Context& ctx, bool left) {
  Canvas c(80, 640);
  cairo_t* cr = c.cr();
  // A shadow that deepens towards the screen's edge, so the chevron reads on any panel.
  const double edge = left ? 0 : 80;
  // The gradient starts at the screen's edge and ends at the opposite side: x runs 0 to 80 for the
  // left strip and 80 to 0 for the right one.
  setLinear(cr, edge, 0, 80 - edge, 0, {{0, pal::ink.alpha(0.55)}, {1, pal::ink.alpha(0)}});
  cairo_paint(cr);
  Rng rng = ctx.rng("chevron");  // the same plate on both sides, mirrored
  // The sign mirrors the offsets around cx. On the left the tip lies at 40 - 26 = 14 and the arms
  // reach 40 + 30 = 70; on the right the tip is at 66 and the arms reach 10. A point added to the
  // chevron needs its x offset multiplied by s, or the two arrows stop matching.
  const double s = left ? 1 : -1, cx = 40;
  Poly chevron = polyOf({cx + s * 16, 268, cx + s * 30, 282, cx + s * 2, 320, cx + s * 30, 358, cx + s * 16, 372, cx - s * 26, 320});
  Poly w = wobble(chevron, rng, 0.7, 6);
  // The drop shadow goes down before the plate and its offset is not multiplied by s, so both
  // arrows look lit from the same upper left.
  fillPoly(cr, translated(w, 3, 4), pal::ink.alpha(0.5));
  drawShape(cr, w, {.fill = kSteel.mix(pal::rust, 0.3), .rim = 3, .rimMix = 0.45, .shade = 6, .shadeAlpha = 0.45, .outline = 2.6});
  // The clip keeps rust that is scattered near the rim from landing on the shadow strip outside
  // the plate. It has to be lifted again before anything is drawn that may cross the outline.
  cairo_save(cr);
  tracePoly(cr, w);
  cairo_clip(cr);
  rustSpots(cr, rng, cx, 320, 24, 44, 5, 5);
  cairo_restore(cr);
  rivet(cr, cx - s * 12, 320, 3);
  ctx.png(c, menuTotal() + (left ? "barmoveleft.png" : "barmoveright.png"));
}

// Nothing refers to this object by name. It exists to hand its constructor the group, the entry's
// name and the callback that draws both strips.
const Register kArrows{"bar", "arrows", [](Context& ctx) {
  arrowStrip(ctx, true);
  arrowStrip(ctx, false);
}};

// ---- the PDA -------------------------------------------------------------------------------

/// A rugged handheld with a green map on its screen, centred on (cx, cy), `k` its scale.
void drawPda(cairo_t* cr, Rng& rng, double cx, double cy, double k) {
  // Shapes below are laid out around (0, 0) at full size. Cairo applies the calls in reverse to a
  // point: rotate, scale, then move to (cx, cy). Line widths scale too. The 144 x 100 body becomes
  // about 161 x 112 on the button at 1.12 and about 55 x 38 in the bag's cell at 0.38. With y
  // pointing down, the negative angle tips the device slightly counter-clockwise.
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, k, k);
  cairo_rotate(cr, -0.06);
  Poly body = wobble(rectPoly(-72, -50, 144, 100), rng, 0.6, 6);
  fillPoly(cr, translated(body, 4, 5), pal::ink.alpha(0.45));
  drawShape(cr, body, {.fill = pal::olivePaint.darker(0.1), .rim = 3, .rimMix = 0.4, .shade = 7, .outline = 2.6});
  // The corner guards are 16 square, so starting at 56 and 34 puts their outer edges on 72 and 50,
  // flush with the body before its wobble.
  for (double x : {-72.0, 56.0})
    for (double y : {-50.0, 34.0}) {
      Poly corner = rectPoly(x, y, 16, 16);
      drawShape(cr, corner, {.fill = pal::ink.lighter(0.15), .rim = 1, .shade = 1, .outline = 1.6});
    }
  // Runs from -68 to -48 and so overlaps the body's top edge at -50 by two units, which leaves no
  // gap when that edge wobbles.
  Poly antenna = rectPoly(40, -68, 10, 20);
  drawShape(cr, antenna, {.fill = pal::ink.lighter(0.15), .rim = 1, .shade = 1, .outline = 1.8});
  Poly screen = rectPoly(-58, -38, 88, 70);
  fillPoly(cr, screen, Color::hex(0x12301a));
  // The glow below has a radius of 60 around the screen's middle, while the screen is 70 high.
  // Without this clip it would tint the casing above and below.
  cairo_save(cr);
  tracePoly(cr, screen);
  cairo_clip(cr);
  const Color line = Color::hex(0x52d26a);
  // Both loops step by 12: six rows from -34 to 26, and seven columns from -54 to 18, since x = 30
  // fails the test and would lie on the screen's right edge.
  for (double y = -34; y < 32; y += 12) strokeLine(cr, Poly{{-58, y}, {30, y}}, 0.8, line.alpha(0.25));
  for (double x = -54; x < 30; x += 12) strokeLine(cr, Poly{{x, -38}, {x, 32}}, 0.8, line.alpha(0.25));
  strokeLine(cr, Poly{{-52, 20}, {-30, 6}, {-18, 12}, {0, -10}, {12, -6}, {26, -26}}, 2.2, line);
  fillPoly(cr, ellipsePoly(0, -10, 4, 4, 10), pal::sunGlow);
  radialGlow(cr, -14, -4, 60, line.alpha(0.18));
  cairo_restore(cr);
  // Drawn after the clip is gone; inside it the outer half of this stroke would be cut off.
  inkOutline(cr, screen, 2.2);
  for (double y : {-28.0, -6.0, 16.0}) {
    Poly b = ellipsePoly(50, y, 7, 7, 14);
    // The sign of y picks the colour: the buttons at -28 and -6 are rust, the one at 16 is ochre.
    drawShape(cr, b, {.fill = y < 0 ? pal::rust : pal::ochre.darker(0.1), .rim = 1, .shade = 1, .outline = 1.6});
  }
  cairo_restore(cr);
}

const Register kPda{"bar", "pda button", [](Context& ctx) {
  Canvas c(200, 131);
  Rng rng = ctx.rng("pda");
  drawPda(c.cr(), rng, 100, 70, 1.12);
  ctx.png(c, menuTotal() + "pdabutton.png");
}};

// ---- the bag ---------------------------------------------------------------------------------

/// A canvas haversack with a buckled flap, centred on (cx, cy), scaled by k.
void drawBag(cairo_t* cr, Rng& rng, double cx, double cy, double k) {
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, k, k);
  // The carrying strap.
  cairo_new_path(cr);
  // Angles grow clockwise on screen, so 1.05 to 1.95 pi sweeps over the top. The ends sit near y =
  // -34 - 46 * sin(0.05 pi) = -41, right at the flap's top edge of -40, where the shapes drawn
  // later meet them.
  cairo_arc(cr, 0, -34, 46, M_PI * 1.05, M_PI * 1.95);
  setColor(cr, pal::ink);
  cairo_set_line_width(cr, 14);
  // Preserving the path lets the same arc be stroked twice. The 9 wide cloth over the 14 wide ink
  // leaves 2.5 of outline on each side.
  cairo_stroke_preserve(cr);
  setColor(cr, kCanvas.darker(0.3));
  cairo_set_line_width(cr, 9);
  cairo_stroke(cr);
  Poly body = wobble(polyOf({-70, -36, 70, -36, 74, 60, 60, 74, -60, 74, -74, 60}), rng, 1.0, 6);
  fillPoly(cr, translated(body, 4, 5), pal::ink.alpha(0.45));
  drawShape(cr, body, {.fill = kCanvas, .rim = 3.5, .rimMix = 0.35, .shade = 9, .outline = 2.8});
  // The seam is the already wobbled outline shrunk towards (0, 20), close to the body's middle
  // because y runs from -36 to 74. It therefore follows the same bumps as the edge.
  stitches(cr, scaled(body, 0.9, 0.88, 0, 20));
  Poly flap = wobble(polyOf({-74, -40, 74, -40, 70, 20, 40, 30, -40, 30, -70, 20}), rng, 0.8, 6);
  drawShape(cr, flap, {.fill = kCanvas.darker(0.15), .rim = 3, .rimMix = 0.3, .shade = 6, .outline = 2.6});
  stitches(cr, scaled(flap, 0.9, 0.82, 0, -6));
  // The straps run from y = 6 to 50 and cross the flap's lower edge at 30, so they must come after
  // the flap. The buckles sit from 30 to 44, just below that edge.
  for (double x : {-34.0, 34.0}) {
    Poly strap = rectPoly(x - 7, 6, 14, 44);
    drawShape(cr, strap, {.fill = pal::umber, .rim = 1.5, .shade = 2, .outline = 1.8});
    Poly buckle = rectPoly(x - 10, 30, 20, 14);
    inkOutline(cr, buckle, 4);
    inkOutline(cr, buckle, 2, true, pal::ochre.lighter(0.2));
  }
  Poly patch = ellipsePoly(0, -8, 16, 12, 18);  // a sewn-on patch with a trefoil
  drawShape(cr, patch, {.fill = pal::ochre, .rim = 1.5, .shade = 2, .outline = 1.8});
  // Three blades, at -90, 30 and 150 degrees, each 0.45 radians to either side. Moving to the
  // centre first makes cairo join it to the start of the arc, so closing the path gives a wedge
  // and not a mere sliver of the circle. The radius of 10 stays inside the 16 x 12 patch.
  for (int i = 0; i < 3; ++i) {
    double a = -M_PI / 2 + 2 * M_PI * i / 3;
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -8);
    cairo_arc(cr, 0, -8, 10, a - 0.45, a + 0.45);
    cairo_close_path(cr);
    setColor(cr, pal::ink.alpha(0.85));
    cairo_fill(cr);
  }
  cairo_restore(cr);
}

const Register kBagButton{"bar", "bag button", [](Context& ctx) {
  Canvas c(185, 183);
  Rng rng = ctx.rng("bag");
  drawBag(c.cr(), rng, 92, 100, 1.05);
  ctx.png(c, bagDir() + "button.png");
}};

// The cells of the open bag, as the bar lays them out: two columns of six rows.
constexpr double kCellW = 213, kCellH = 63, kCol0 = 160, kRow0 = 190;

const Register kBagBg{"bar", "bag background", [](Context& ctx) {
  Canvas c(960, 640);
  cairo_t* cr = c.cr();
  // One random stream serves the walls, hem, flap and pockets in drawing order. A wobble inserted
  // between them changes the outline of whatever is drawn after it.
  Rng rng = ctx.rng("bag inside");
  // The bag's dark lining fills the screen; the canvas walls frame it.
  setLinear(cr, 0, 0, 0, 640, {{0, kLining.darker(0.3)}, {0.5, kLining}, {1, kLining.darker(0.4)}});
  cairo_paint(cr);
  // Applied before the cloth is painted, so it textures the lining alone. It takes its own seed
  // and leaves the stream above untouched.
  mottle(c, 10, 7, 0.08, ctx.seed("lining"));
  for (double side : {0.0, 1.0}) {
    // The walls start 10 pixels outside the 960 x 640 canvas, which hides their outer outline and
    // wobble and leaves 30 pixels showing. The hem and the flap overhang in the same way.
    Poly wall = wobble(side == 0 ? rectPoly(-10, -10, 40, 660) : rectPoly(930, -10, 40, 660), rng, 1.5, 8);
    drawShape(cr, wall, {.fill = kCanvas.darker(0.1), .rim = 3, .shade = 8, .outline = 2.6});
  }
  Poly hem = wobble(rectPoly(-10, 600, 980, 50), rng, 1.5, 8);
  drawShape(cr, hem, {.fill = kCanvas.darker(0.15), .rim = 3, .shade = 6, .outline = 2.6});
  // The open flap hangs over the top edge.
  Poly flap = wobble(polyOf({-10, -10, 970, -10, 970, 96, 700, 118, 260, 118, -10, 96}), rng, 1.5, 8);
  drawShape(cr, flap, {.fill = kCanvas, .rim = 3.5, .rimMix = 0.35, .shade = 10, .outline = 2.8});
  // Shrinking by 0.96 about x = 480 brings the side seams from -10 and 970 to about 10 and 950,
  // back onto the visible canvas.
  stitches(cr, scaled(flap, 0.96, 0.8, 480, 40));
  for (double x : {360.0, 600.0}) {
    Poly strap = rectPoly(x - 10, 60, 20, 80);
    drawShape(cr, strap, {.fill = pal::umber, .rim = 1.5, .shade = 3, .outline = 2});
    for (double y : {84.0, 110.0}) fillPoly(cr, ellipsePoly(x, y, 2.5, 2.5, 8), pal::ink);
  }
  // Pockets: a picture slot and a count field for each cell.
  for (int col = 0; col < 2; ++col) {
    for (int row = 0; row < 6; ++row) {
      // The centre of the picture, not of the pocket. Columns are two cell widths apart because
      // the count stands to the right of the picture: cx is 160 or 586, and cy goes from 190 to
      // 505 in steps of 63.
      const double cx = kCol0 + col * 2 * kCellW, cy = kRow0 + row * kCellH;
      // One and a half cells wide, to hold picture and count. In the first column it spans 45.5 to
      // 379, clear of the wall at 30, and in the second it ends at 805. Being 6 lower than the
      // cell, it leaves a gap of 6 between rows.
      Poly pocket = wobble(rectPoly(cx - kCellW / 2 - 8, cy - kCellH / 2 + 3, kCellW * 1.5 + 14, kCellH - 6), rng, 0.8, 6);
      drawShape(cr, pocket, {.fill = kCanvas.darker(0.35), .rim = 2, .rimMix = 0.2, .shade = 5, .outline = 2.2});
      // The pocket reaches further right than left of cx, so its middle, and the point to shrink
      // towards, lies a quarter cell to the right.
      stitches(cr, scaled(pocket, 0.97, 0.8, cx + kCellW / 4, cy));
      Poly field = rectPoly(cx + kCellW / 2 + 2, cy - kCellH / 2 + 10, kCellW / 2 - 4, kCellH - 20);
      fillPoly(cr, field, pal::ink.alpha(0.55));
      inkOutline(cr, field, 1.6);
    }
  }
  // Vignette and grain come last so that lining, cloth and pockets are toned together as one
  // picture.
  vignette(c, 0.5);
  grain(c, 0.05, ctx.seed("grain"));
  ctx.png(c, bagDir() + "bg.png");
}};

// ---- the goods ------------------------------------------------------------------------------

using ItemFn = std::function<void(cairo_t*, Rng&)>;

// Each good is drawn around (106, 31) of its 213 x 63 cell, on a soft shadow.
void item(Context& ctx, int id, const ItemFn& draw) {
  // The size repeats kCellW and kCellH as plain numbers; change them together or the pictures no
  // longer fit the pockets.
  Canvas c(213, 63);
  cairo_t* cr = c.cr();
  // The id is part of the stream's name, so adding or reordering goods does not change how the
  // others wobble. The id also becomes the file name.
  Rng rng = ctx.rng("item " + std::to_string(id));
  radialGlow(cr, 110, 40, 80, pal::ink.alpha(0.5), 18);
  draw(cr, rng);
  ctx.png(c, bagDir() + std::to_string(id) + ".png");
}

// A tin centred on x, reaching from 20 above y to 22 below. The label goes over the body and the
// lid over its top edge, and the rust is centred at y + 14, just below the label's end at y + 12.
// In a cell 63 high, y = 35 puts the bottom at 57.
void tin(cairo_t* cr, Rng& rng, double x, double y) {
  Poly body = rectPoly(x - 18, y - 20, 36, 42);
  drawShape(cr, body, {.fill = kSteel, .rim = 2, .rimMix = 0.5, .shade = 6, .outline = 2});
  Poly label = rectPoly(x - 18, y - 10, 36, 22);
  fillPoly(cr, label, pal::rust.lighter(0.1));
  fillPoly(cr, ellipsePoly(x, y + 1, 9, 6, 14), pal::paper.darker(0.1));
  strokeLine(cr, Poly{{x - 5, y + 1}, {x + 5, y + 1}}, 2, pal::rust.darker(0.3));
  inkOutline(cr, label, 1.4);
  Poly lid = ellipsePoly(x, y - 20, 18, 4, 20);
  drawShape(cr, lid, {.fill = kSteel.lighter(0.2), .rim = 0, .shade = 0, .outline = 1.6});
  rustSpots(cr, rng, x, y + 14, 14, 4, 2, 3);
}

// The callbacks that leave their Rng unnamed draw exact geometry and come out the same whatever
// the seed.
const Register kItems{"bar", "bag goods", [](Context& ctx) {
  item(ctx, 1, [](cairo_t* cr, Rng& rng) {  // tinned food
    tin(cr, rng, 88, 33);
    tin(cr, rng, 128, 35);
  });
  item(ctx, 2, [](cairo_t* cr, Rng&) {  // a gold nut
    Poly hex;
    // Corners at steps of 60 degrees, with a lower vertical radius to flatten the nut. The first
    // lands at (132, 31), the second at about (119, 50), which gives level edges at top and
    // bottom.
    for (int i = 0; i < 6; ++i) hex.push_back({106 + std::cos(M_PI / 3 * i) * 26, 31 + std::sin(M_PI / 3 * i) * 22});
    drawShape(cr, hex, {.fill = kGold, .rim = 3, .rimMix = 0.55, .shade = 6, .shadeAlpha = 0.4, .outline = 2.4});
    Poly hole = ellipsePoly(106, 31, 10, 8.5, 20);
    fillPoly(cr, hole, pal::ink.lighter(0.1));
    edgeBand(cr, hole, -2, -2, kGold.lighter(0.3));
    inkOutline(cr, hole, 1.8);
    strokeLine(cr, Poly{{86, 20}, {94, 14}}, 2, pal::paper.alpha(0.8));
  });
  item(ctx, 3, [](cairo_t* cr, Rng&) {  // a gold chain
    for (int i = 0; i < 9; ++i) {
      // Nine links hang on half a sine wave: the ends at (52, 22) and (160, 22), the middle one at
      // (106, 42). They are 13.5 apart while the half widths add up to 9 + 4 = 13, so with the
      // stroke's thickness neighbours overlap.
      const double t = i / 8.0, x = 52 + t * 108, y = 22 + std::sin(t * M_PI) * 20;
      // Links alternate between face-on and edge-on; even indices are flat, so both ends of the
      // chain are.
      const bool flat = i % 2 == 0;
      Poly link = ellipsePoly(x, y, flat ? 9 : 4, flat ? 6 : 7, 16);
      cairo_save(cr);
      tracePoly(cr, link);
      setColor(cr, pal::ink);
      cairo_set_line_width(cr, 6);
      cairo_stroke_preserve(cr);
      setColor(cr, kGold);
      cairo_set_line_width(cr, 3.4);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
  });
  item(ctx, 4, [](cairo_t* cr, Rng&) {  // a ring sausage
    bar::limb(cr, Poly{{70, 40}, {84, 22}, {106, 16}, {128, 22}, {142, 40}}, 16, Color::hex(0x8a3b2a), 2.2);
    for (double x : {90.0, 106.0, 122.0}) fillPoly(cr, ellipsePoly(x, 20, 2, 2, 8), pal::paper.alpha(0.6));
    strokeLine(cr, Poly{{66, 42}, {60, 50}}, 2, pal::paper.darker(0.2));
    strokeLine(cr, Poly{{146, 42}, {152, 50}}, 2, pal::paper.darker(0.2));
  });
  item(ctx, 5, [](cairo_t* cr, Rng& rng) {  // a gas mask
    Poly face = wobble(ellipsePoly(96, 30, 30, 24, 30), rng, 0.6, 6);
    drawShape(cr, face, {.fill = pal::concreteDark, .rim = 3, .rimMix = 0.35, .shade = 6, .outline = 2.4});
    for (double side : {-1.0, 1.0}) {
      Poly eye = ellipsePoly(96 + side * 13, 24, 9, 8, 16);
      fillPoly(cr, eye, pal::skyMid.darker(0.1));
      edgeBand(cr, eye, 2, 2, pal::paper.alpha(0.5));
      inkOutline(cr, eye, 2.4);
    }
    // Starts at x = 118, inside the face that ends near 126, and is painted after it, so the
    // canister seems screwed on in front.
    Poly can = rectPoly(118, 34, 34, 18);
    drawShape(cr, can, {.fill = pal::olivePaint, .rim = 2, .shade = 3, .outline = 2});
    strokeLine(cr, Poly{{66, 22}, {50, 16}}, 4, pal::ink.lighter(0.2));
  });
  item(ctx, 6, [](cairo_t* cr, Rng&) {  // a gas-mask filter
    Poly can = rectPoly(82, 16, 56, 32);
    drawShape(cr, can, {.fill = pal::olivePaint, .rim = 2.5, .rimMix = 0.4, .shade = 5, .outline = 2.2});
    for (double x : {92.0, 110.0, 128.0}) strokeLine(cr, Poly{{x, 17}, {x, 47}}, 1.6, pal::ink.alpha(0.5));
    Poly thread = rectPoly(72, 22, 10, 20);
    drawShape(cr, thread, {.fill = kSteel, .rim = 1, .shade = 1, .outline = 1.8});
  });
  item(ctx, 7, [](cairo_t* cr, Rng& rng) {  // the old flashlight
    bar::limb(cr, Poly{{70, 34}, {124, 30}}, 16, kSteel.darker(0.15), 2.2);
    // The limb's round cap runs 8 past its end at 124; the head, drawn afterwards, covers it. The
    // lens below is 30 high, the same as the head's wide end.
    Poly head = polyOf({124, 22, 146, 16, 146, 46, 124, 40});
    drawShape(cr, head, {.fill = kSteel.darker(0.05), .rim = 2, .shade = 3, .outline = 2.2});
    fillPoly(cr, ellipsePoly(146, 31, 4, 15, 14), pal::paper.darker(0.35));
    inkOutline(cr, ellipsePoly(146, 31, 4, 15, 14), 1.6);
    Poly sw = rectPoly(96, 24, 10, 6);
    drawShape(cr, sw, {.fill = pal::ink.lighter(0.2), .rim = 0, .shade = 0, .outline = 1.2});
    rustSpots(cr, rng, 96, 34, 24, 5, 4, 3);
  });
  item(ctx, 8, [](cairo_t* cr, Rng&) {  // a battery
    Poly cell = rectPoly(80, 20, 54, 24);
    drawShape(cr, cell, {.fill = pal::ochre, .rim = 2, .rimMix = 0.4, .shade = 4, .outline = 2});
    fillPoly(cr, rectPoly(80, 20, 18, 24), pal::ink.lighter(0.12));
    // The dark band has just covered the left part of the outline, so the whole outline is drawn
    // again.
    inkOutline(cr, rectPoly(80, 20, 54, 24), 2);
    Poly tip = rectPoly(134, 27, 6, 10);
    drawShape(cr, tip, {.fill = kSteel, .rim = 1, .shade = 1, .outline = 1.6});
    strokeLine(cr, Poly{{112, 32}, {122, 32}}, 2, pal::ink);
    strokeLine(cr, Poly{{117, 27}, {117, 37}}, 2, pal::ink);
  });
  item(ctx, 9, [](cairo_t* cr, Rng&) {  // the special flashlight
    bar::limb(cr, Poly{{60, 34}, {122, 32}}, 18, pal::ink.lighter(0.15), 2.2);
    for (double x : {74.0, 88.0}) strokeLine(cr, Poly{{x, 25}, {x, 42}}, 4, pal::rust.lighter(0.2));
    Poly head = polyOf({122, 20, 152, 10, 152, 54, 122, 44});
    drawShape(cr, head, {.fill = pal::ink.lighter(0.2), .rim = 2, .rimMix = 0.3, .shade = 3, .outline = 2.2});
    Poly lens = ellipsePoly(152, 32, 5, 21, 16);
    fillPoly(cr, lens, pal::sunGlow.lighter(0.3));
    inkOutline(cr, lens, 1.6);
    // Centred 8 beyond the lens and painted last, so the light spills back over the head.
    radialGlow(cr, 160, 32, 40, pal::sunGlow.alpha(0.6), 26);
  });
  item(ctx, 10, [](cairo_t* cr, Rng&) {  // the special filter
    // The same silhouette as good 6, a little larger; the green band and the golden thread tell
    // the two apart.
    Poly can = rectPoly(80, 14, 60, 36);
    drawShape(cr, can, {.fill = pal::concreteDark, .rim = 2.5, .rimMix = 0.4, .shade = 5, .outline = 2.2});
    fillPoly(cr, rectPoly(80, 26, 60, 10), pal::hazardGreen.mix(pal::olive, 0.45));
    inkOutline(cr, rectPoly(80, 26, 60, 10), 1.4);
    Poly thread = rectPoly(70, 22, 10, 20);
    drawShape(cr, thread, {.fill = kGold.darker(0.2), .rim = 1, .shade = 1, .outline = 1.8});
    fillPoly(cr, ellipsePoly(126, 20, 3, 3, 8), pal::hazardGreen.mix(pal::olive, 0.3));
  });
  item(ctx, 11, [](cairo_t* cr, Rng& rng) { drawPda(cr, rng, 106, 32, 0.38); });  // the PDA
  item(ctx, 12, [](cairo_t* cr, Rng& rng) {  // a board
    Poly plank = wobble(polyOf({36, 24, 176, 20, 178, 42, 38, 46}), rng, 0.6, 6);
    drawShape(cr, plank, {.fill = Color::hex(0xa07a4a), .rim = 2.5, .rimMix = 0.35, .shade = 4, .outline = 2.2});
    for (double y : {28.0, 34.0, 39.0}) strokeLine(cr, wobbleLine({44, y}, {170, y - 2}, rng, 0.8), 1.2, pal::umber.alpha(0.6));
    fillPoly(cr, ellipsePoly(120, 33, 5, 3, 12), pal::umber);
    for (double x : {46.0, 168.0}) fillPoly(cr, ellipsePoly(x, 33, 2.5, 2.5, 8), kSteel.darker(0.3));
  });
  item(ctx, 13, [](cairo_t* cr, Rng&) {  // coupons: a fanned stack of stamped paper
    for (int i = 0; i < 4; ++i) {
      // Saved and restored for each note, otherwise the moves and turns would add up. The angles
      // are -0.25, -0.11, 0.03 and 0.17, and each note is a shade darker than the one beneath it.
      cairo_save(cr);
      cairo_translate(cr, 106, 36);
      cairo_rotate(cr, -0.25 + i * 0.14);
      Poly note = rectPoly(-34, -16, 68, 30);
      drawShape(cr, note, {.fill = pal::paper.darker(0.15 + 0.05 * i), .rim = 1.5, .shade = 2, .outline = 1.8});
      inkOutline(cr, rectPoly(-29, -11, 58, 20), 1.0, true, pal::rust.alpha(0.6));
      cairo_restore(cr);
    }
    Poly stamp = ellipsePoly(118, 38, 9, 9, 16);
    inkOutline(cr, stamp, 2, true, pal::rust.alpha(0.8));
    strokeLine(cr, Poly{{112, 38}, {124, 38}}, 1.6, pal::rust.alpha(0.8));
  });
}};

}  // namespace
}  // namespace assetgen
