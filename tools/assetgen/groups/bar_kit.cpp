/*
 * Paints the parts from which a canteen scene is put together: the room, furniture, vessels, and
 * people with their headgear. The functions keep no state of their own; they draw straight onto
 * the caller's cairo context, so what is called later covers what came before. A panel therefore
 * starts with room(), which is opaque, and ends with finishPanel(), which lights and tones the
 * finished picture. Hoods and headscarves come in two halves, with head() called between them at
 * the same centre and radius. Randomness comes from the caller's Rng, so the order of calls also
 * decides how later shapes wobble.
 */
#include "groups/bar_kit.h"

#include <algorithm>
#include <cmath>

#include "framework/scenery.h"

namespace assetgen::bar {

namespace {

// The canteen's own colours, from the game's palette.
constexpr Color kPlaster = Color::hex(0x9c8762);
// Also the base tone of the beam, rail, skirting and window frame, so changing it shifts the
// woodwork together.
constexpr Color kBoards = Color::hex(0x5e4129);
constexpr Color kFloor = Color::hex(0x4a3422);
constexpr Color kCeiling = Color::hex(0x3a2e25);

}  // namespace

// ---- the room ---------------------------------------------------------------------------

void room(Canvas& c, Rng& rng) {
  // Covers the full width down to y = 640, a fixed height, and so wipes out anything drawn
  // earlier. The boards repeat until the width is filled, whereas the stains and cracks keep their
  // number on any width.
  cairo_t* cr = c.cr();
  const double w = c.width();
  // Plaster, darker towards the ceiling where the smoke of years sits.
  setLinear(cr, 0, 0, 0, kRailY, {{0, kPlaster.darker(0.55)}, {0.25, kPlaster.darker(0.25)}, {1, kPlaster.darker(0.05)}});
  cairo_rectangle(cr, 0, 0, w, kRailY);
  cairo_fill(cr);
  // Stains and cracks in the plaster.
  for (int i = 0; i < 9; ++i) {
    double x = rng.range(0, w), y = rng.range(60, 260);
    radialGlow(cr, x, y, rng.range(40, 110), kPlaster.darker(0.4).alpha(0.25), rng.range(30, 80));
  }
  for (int i = 0; i < 5; ++i) {
    double x = rng.range(20, w - 20), y = rng.range(70, 250);
    Poly crack{{x, y}};
    // Each point starts from the last one and goes down by 6 to 16 while drifting up to 14
    // sideways, so a crack falls 30 to 80 in its five steps and never turns upwards.
    for (int k = 0; k < 5; ++k) crack.push_back({crack.back().x + rng.range(-14, 14), crack.back().y + rng.range(6, 16)});
    strokeLine(cr, crack, 1.2, pal::ink.alpha(0.35));
  }
  // Ceiling with its beam.
  cairo_rectangle(cr, 0, 0, w, 34);
  // The ceiling follows the stains because these can reach up to it: one centred at y = 60 may
  // have a radius well above 26.
  setColor(cr, kCeiling);
  cairo_fill(cr);
  // Starts at y = 30 to hide the ceiling's straight lower edge at 34. The extra 10 at each side
  // keeps the wobbling ends outside the picture.
  Poly beam = wobble(rectPoly(-10, 30, w + 20, 18), rng, 1.0);
  drawShape(cr, beam, {.fill = kBoards.darker(0.3), .rim = 2, .shade = 5, .outline = 2.2});
  // Boards of the wainscot.
  cairo_rectangle(cr, 0, kRailY, w, kFloorY - kRailY);
  setColor(cr, kBoards);
  cairo_fill(cr);
  // The first seam lies at or left of the edge, and a new width of 34 to 44 is drawn for each
  // board, so no regular pattern shows.
  for (double x = rng.range(-30, 0); x < w; x += rng.range(34, 44)) {
    strokeLine(cr, wobbleLine({x, kRailY + 6}, {x, kFloorY}, rng, 0.8), 2.0, pal::ink.alpha(0.55));
    strokeLine(cr, wobbleLine({x + 2.5, kRailY + 6}, {x + 2.5, kFloorY}, rng, 0.6), 1.2, kBoards.lighter(0.18).alpha(0.5));
    if (rng.chance(0.3)) {
      double y = rng.range(kRailY + 40, kFloorY - 30);
      // The knot spans 14 to 22 from the seam, and boards are at least 34 wide, so it cannot cross
      // into the next one.
      fillPoly(cr, ellipsePoly(x + 18, y, 4, 2.5, 12), pal::ink.alpha(0.4));  // a knot
    }
  }
  // Darkens the boards under the rail and near the floor. It must precede the rail and skirting,
  // which would otherwise be shaded as well.
  setLinear(cr, 0, kRailY, 0, kFloorY, {{0, pal::ink.alpha(0.25)}, {0.3, pal::ink.alpha(0)}, {1, pal::ink.alpha(0.3)}});
  cairo_rectangle(cr, 0, kRailY, w, kFloorY - kRailY);
  cairo_fill(cr);
  // Dado rail and skirting.
  drawShape(cr, wobble(rectPoly(-10, kRailY - 4, w + 20, 12), rng, 0.6), {.fill = kBoards.lighter(0.12), .rim = 2, .shade = 4, .outline = 2});
  // Ends at kFloorY + 2, exactly where the floor's fill and its first line begin.
  drawShape(cr, wobble(rectPoly(-10, kFloorY - 10, w + 20, 12), rng, 0.6), {.fill = kBoards.darker(0.25), .rim = 1.5, .shade = 3, .outline = 2});
  // Plank floor: lines closer together towards the wall.
  setLinear(cr, 0, kFloorY, 0, 640, {{0, kFloor.darker(0.35)}, {1, kFloor.lighter(0.05)}});
  cairo_rectangle(cr, 0, kFloorY + 2, w, 640 - kFloorY);
  cairo_fill(cr);
  // The gaps grow by 1.28 a row, 9, 11.5, 14.7 and so on, which puts lines at 2, 11, 22.5 and 37.3
  // below kFloorY and makes the floor seem to come closer.
  double y = kFloorY + 2, step = 9;
  while (y < 640) {
    strokeLine(cr, wobbleLine({-5, y}, {w + 5, y}, rng, 0.7), 1.6, pal::ink.alpha(0.5));
    // Joints between plank ends run from this line to the next, so they must use the step before
    // it is enlarged below.
    for (double x = rng.range(0, 200); x < w; x += rng.range(150, 320)) strokeLine(cr, Poly{{x, y}, {x, y + step}}, 1.3, pal::ink.alpha(0.45));
    y += step;
    step *= 1.28;
  }
}

// Call it once, after everything else is on the canvas: the light has to fall on the people and
// things too. With no lights given, the toning still takes place.
void finishPanel(Canvas& c, uint64_t seed, std::initializer_list<Light> lights) {
  cairo_t* cr = c.cr();
  // Warm light of the lamps: screen blending brightens without washing out the ink.
  cairo_save(cr);
  // The operator stays on the context until it is restored; without that, later drawing by the
  // caller would be blended as light.
  cairo_set_operator(cr, CAIRO_OPERATOR_SCREEN);
  for (const Light& l : lights) {
    // A wide warm glow and a brighter core of about a third of its radius. For r = 100 and
    // strength 1 that is alpha 0.38 over 100 and 0.45 over 35. Strength scales both, and beyond
    // about 2.2 the core's alpha would pass 1.
    radialGlow(cr, l.x, l.y, l.r, pal::windowWarm.alpha(0.38 * l.strength), l.r * 0.8);
    radialGlow(cr, l.x, l.y, l.r * 0.35, pal::sunGlow.alpha(0.45 * l.strength));
  }
  cairo_restore(cr);
  // The altered seed keeps the mottling from using the same random numbers as the grain.
  mottle(c, 8, 5, 0.06, seed ^ 0x5a5a, 3);
  vignette(c, 0.55);
  grain(c, 0.045, seed);
}

// Hangs from the top of the canvas, with the shade's rim just below y, so y should be more than 24
// for the cord to have any length. The lamp sheds no light by itself; that takes a matching Light
// passed to finishPanel().
void hangingLamp(cairo_t* cr, Rng& rng, double x, double y) {
  strokeLine(cr, Poly{{x, 0}, {x, y - 24}}, 2.2, pal::ink);
  Poly shade = wobble(polyOf({x - 8, y - 26, x + 8, y - 26, x + 36, y + 2, x - 36, y + 2}), rng, 0.6, 6);
  drawShape(cr, shade, {.fill = pal::olivePaint, .rim = 2.5, .rimMix = 0.45, .shade = 5, .outline = 2.2});
  // The enamel's white inside and the bulb below it.
  fillPoly(cr, polyOf({x - 33, y + 2, x + 33, y + 2, x + 28, y + 7, x - 28, y + 7}), pal::paper.darker(0.1));
  Poly bulb = ellipsePoly(x, y + 10, 9, 8, 20);
  fillPoly(cr, bulb, pal::sunGlow.lighter(0.4));
  inkOutline(cr, bulb, 1.4);
  rustSpots(cr, rng, x, y - 12, 20, 8, 3, 3);
}

void archedWindow(cairo_t* cr, Rng& rng, double x, double y, double w, double h) {
  // The arch is a half circle across the full width, with (x, y) the top left corner of the whole
  // window. Its straight sides begin at y + r, so h has to be clearly greater than half of w.
  const double r = w / 2;
  // Gives the window's outline moved inwards by the inset. The points go from the left springing
  // over the top, at y + inset, to the right one, then along the bottom. An inset of 0 gives the
  // frame and 10 the glass, so w must exceed 20.
  auto arch = [&](double inset) {
    Poly p;
    for (int i = 0; i <= 24; ++i) {
      double a = M_PI + M_PI * i / 24;
      p.push_back({x + r + std::cos(a) * (r - inset), y + r + std::sin(a) * (r - inset)});
    }
    p.push_back({x + w - inset, y + h - inset});
    p.push_back({x + inset, y + h - inset});
    return p;
  };
  // The wasteland at dusk through dirty glass.
  Poly glassArea = arch(10);
  cairo_save(cr);
  tracePoly(cr, glassArea);
  cairo_clip(cr);
  setLinear(cr, 0, y, 0, y + h, {{0, pal::skyTop.mix(pal::skyMid, 0.4)}, {0.55, pal::apricot}, {1, pal::sunGlow}});
  cairo_paint(cr);
  // The view is layered from far to near: a ridge, the skyline, then a darker ridge whose base
  // line at 0.9 of the height lies below the skyline's ground at 0.8. Each ridge takes a fresh
  // number from the stream as its seed and so gets its own shape.
  fillPoly(cr, ridge({.x0 = x, .x1 = x + w, .baseY = y + h * 0.78, .amp = 10, .bottom = y + h, .feature = 60}, rng.next()), pal::skyMid.darker(0.3));
  skyline(cr, rng, {.x0 = x + 6, .x1 = x + w - 6, .groundY = y + h * 0.8, .minH = 10, .maxH = 38, .color = pal::skyMid.darker(0.45), .ruin = 0.5, .scale = 0.5});
  fillPoly(cr, ridge({.x0 = x, .x1 = x + w, .baseY = y + h * 0.9, .amp = 6, .bottom = y + h, .feature = 40}, rng.next()), pal::ink.lighter(0.1));
  // Dirt on the glass.
  radialGlow(cr, x + w * 0.7, y + h * 0.85, w * 0.6, pal::umber.alpha(0.35));
  cairo_restore(cr);
  // Frame, mullion and bars.
  Poly frame = arch(0);
  cairo_save(cr);
  tracePoly(cr, frame);
  tracePoly(cr, glassArea);
  // Both outlines form one path. Under the even-odd rule the glass, enclosed twice, stays empty
  // and just the ring between them is filled. Under cairo's default rule the frame's colour would
  // cover the view, as both outlines turn the same way. This relies on tracePoly adding to the
  // current path.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  setColor(cr, kBoards.lighter(0.05));
  cairo_fill(cr);
  cairo_restore(cr);
  inkOutline(cr, frame, 2.5);
  inkOutline(cr, glassArea, 1.8);
  strokeLine(cr, Poly{{x + r, y + 10}, {x + r, y + h - 10}}, 6, kBoards);
  strokeLine(cr, Poly{{x + 10, y + h * 0.55}, {x + w - 10, y + h * 0.55}}, 5, kBoards);
  // These boxes match the strokes above, 6 and 5 wide, and have to change along with them.
  inkOutline(cr, rectPoly(x + r - 3, y + 10, 6, h - 20), 1.2);
  inkOutline(cr, rectPoly(x + 10, y + h * 0.55 - 2.5, w - 20, 5), 1.2);
  // Sill.
  drawShape(cr, rectPoly(x - 10, y + h - 4, w + 20, 12), {.fill = kBoards.lighter(0.1), .rim = 2, .shade = 3, .outline = 2});
}

// ---- furniture and things -------------------------------------------------------------------

void table(cairo_t* cr, Rng& rng, double x0, double x1, double topY) {
  const Color wood = Color::hex(0x6b4a2e);
  // The right leg starts at x1 - 36 and is 14 wide, so both legs stand 22 in from the table's
  // ends. They reach 8 below kFloorY, onto the floor, and their tops are hidden by the table top
  // drawn last.
  for (double lx : {x0 + 22, x1 - 36}) {
    Poly leg = wobble(rectPoly(lx, topY + 12, 14, kFloorY + 8 - topY - 12), rng, 0.6);
    drawShape(cr, leg, {.fill = wood.darker(0.25), .rim = 2, .shade = 4, .outline = 2});
  }
  // A shadow under the table on the floor.
  radialGlow(cr, (x0 + x1) / 2, kFloorY + 16, (x1 - x0) * 0.6, pal::ink.alpha(0.5), 14);
  Poly top = wobble(rectPoly(x0, topY, x1 - x0, 14), rng, 0.8);
  drawShape(cr, top, {.fill = wood, .rim = 3, .rimMix = 0.3, .shade = 5, .outline = 2.5});
  scratches(cr, rng, x0 + 6, topY + 2, x1 - x0 - 12, 8, 10, 0.25);
}

// Draws two posts and two cross rails, with no seat or legs. The posts go 10 below seatY, so that
// a seat or sitter painted later can cover their ends.
void chairBack(cairo_t* cr, Rng& rng, double cx, double seatY, double topY) {
  const Color wood = Color::hex(0x5a3d25);
  for (double dx : {-26.0, 20.0}) {
    Poly post = wobble(rectPoly(cx + dx, topY, 7, seatY - topY + 10), rng, 0.5);
    drawShape(cr, post, {.fill = wood, .rim = 1.5, .shade = 2, .outline = 1.8});
  }
  for (double y : {topY + 4, topY + 26}) {
    Poly rail = wobble(rectPoly(cx - 30, y, 60, 9), rng, 0.5);
    drawShape(cr, rail, {.fill = wood.lighter(0.08), .rim = 1.5, .shade = 2, .outline = 1.8});
  }
}

// Stands on baseY, and its proportions follow from h: a height of 60 gives a body 18 wide,
// shoulders from 36 up, and a mouth 5.4 wide.
void bottle(cairo_t* cr, Rng& rng, double x, double baseY, double h, Color glass, bool label) {
  const double w = h * 0.3;
  Poly p = polyOf({x - w / 2, baseY, x - w / 2, baseY - h * 0.6, x - w * 0.18, baseY - h * 0.78, x - w * 0.15, baseY - h, x + w * 0.15, baseY - h, x + w * 0.18, baseY - h * 0.78, x + w / 2,
                   baseY - h * 0.6, x + w / 2, baseY});
  drawShape(cr, p, {.fill = glass, .rim = 1.5, .rimMix = 0.5, .shade = w * 0.3, .shadeAlpha = 0.3, .outline = 1.6});
  // A random number is drawn just when there is a label, so switching one on or off also changes
  // what later calls get from the same stream.
  if (label) {
    Poly l = rectPoly(x - w / 2 + 1.5, baseY - h * 0.45, w - 3, h * 0.22);
    fillPoly(cr, l, pal::paper.darker(0.2 + 0.3 * rng.uniform()));
    inkOutline(cr, l, 1.0);
  }
  // A glint of the lamp on the glass.
  strokeLine(cr, Poly{{x - w * 0.25, baseY - h * 0.55}, {x - w * 0.25, baseY - h * 0.15}}, 1.4, pal::paper.alpha(0.6));
}

void mug(cairo_t* cr, double x, double baseY, double h, Color c, bool handle) {
  const double w = h * 0.75;
  // The handle comes first so that the mug's body hides the inner half of the stroke at its ends.
  // It is a half circle bulging to the right, stroked in ink and then in the mug's colour, which
  // leaves a thin dark edge.
  if (handle) {
    cairo_new_path(cr);
    cairo_arc(cr, x + w / 2, baseY - h * 0.5, h * 0.28, -M_PI / 2, M_PI / 2);
    setColor(cr, pal::ink);
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    setColor(cr, c);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
  }
  Poly p = polyOf({x - w / 2, baseY - h, x + w / 2, baseY - h, x + w * 0.45, baseY, x - w * 0.45, baseY});
  drawShape(cr, p, {.fill = c, .rim = 1.5, .rimMix = 0.45, .shade = 3, .outline = 1.6});
}

void shelf(cairo_t* cr, Rng& rng, double x0, double x1, double y) {
  const Color wood = Color::hex(0x6b4a2e);
  for (double bx : {x0 + 12, x1 - 24}) {
    // Deeper at its right side, 20 against 4, and starting at y + 8 so that the plank, which ends
    // at y + 9 and is drawn next, covers the joint.
    Poly bracket = polyOf({bx, y + 8, bx + 12, y + 8, bx + 12, y + 28, bx, y + 12});
    drawShape(cr, bracket, {.fill = wood.darker(0.3), .rim = 1, .shade = 2, .outline = 1.6});
  }
  Poly plank = wobble(rectPoly(x0, y, x1 - x0, 9), rng, 0.5);
  drawShape(cr, plank, {.fill = wood, .rim = 2, .shade = 3, .outline = 2});
  radialGlow(cr, (x0 + x1) / 2, y + 16, (x1 - x0) * 0.5, pal::ink.alpha(0.25), 8);
}

// ---- people ---------------------------------------------------------------------------------

void head(cairo_t* cr, Rng& rng, double cx, double cy, double r, const Face& f) {
  // Shadowed faces work from this darker tone throughout, since the parts below derive theirs from
  // it.
  const Color skin = f.shadowed ? f.skin.darker(0.45) : f.skin;
  // Turning the head is done by sliding features by different amounts. With r = 50 and look = 1
  // this is 11: the eyes and mouth move 11, the nose 15.4, the beard 5.5 and the ears 3.3, while
  // the skull stays in place.
  const double look = f.look * r * 0.22;
  // Neck and ears.
  drawShape(cr, rectPoly(cx - r * 0.32, cy + r * 0.6, r * 0.64, r * 0.7), {.fill = skin.darker(0.2), .rim = 0, .shade = 3, .outline = 2});
  for (double side : {-1.0, 1.0}) {
    Poly ear = ellipsePoly(cx + side * r * 0.86 + look * 0.3, cy + r * 0.05, r * 0.17, r * 0.25, 14);
    drawShape(cr, ear, {.fill = skin.darker(0.08), .rim = 0, .shade = 2, .outline = 1.8});
  }
  // Kept for later, because hair and beard are clipped to this same wobbled outline.
  Poly face = wobble(ellipsePoly(cx, cy, r * 0.86, r, 40), rng, 0.8, 6);
  drawShape(cr, face, {.fill = skin, .rim = 2.5, .rimMix = 0.3, .shade = r * 0.28, .shadeAlpha = 0.3, .outline = 2.4});
  // Hair: a cap of hair on top, or only at the sides of a bald head.
  if (f.bald) {
    for (double side : {-1.0, 1.0}) {
      Poly tuft = ellipsePoly(cx + side * r * 0.74, cy - r * 0.1, r * 0.13, r * 0.26, 16);
      fillPoly(cr, tuft, f.hair.alpha(0.85));
    }
    strokeLine(cr, Poly{{cx - r * 0.35, cy - r * 0.72}, {cx - r * 0.1, cy - r * 0.84}}, 2.0, pal::paper.alpha(0.45));
  } else {
    cairo_save(cr);
    tracePoly(cr, face);
    cairo_clip(cr);
    // Wider than the face and reaching down to 0.2 r above its middle. The clip trims it to the
    // skull, leaving an even hairline.
    Poly hair = wobble(ellipsePoly(cx, cy - r * 0.75, r * 1.05, r * 0.55, 30), rng, 1.5, 5);
    fillPoly(cr, hair, f.hair);
    cairo_restore(cr);
  }
  // Eyes, brows, nose, mouth.
  const double ey = cy - r * 0.05;
  for (double side : {-1.0, 1.0}) {
    const double ex = cx + side * r * 0.34 + look;
    // In shadow the eyes are two pale glints. The continue also skips lashes and brows, while
    // glasses, drawn after the loop, still appear.
    if (f.shadowed) {
      fillPoly(cr, ellipsePoly(ex, ey, r * 0.07, r * 0.05, 10), pal::paper.darker(0.1).alpha(0.8));
      continue;
    }
    // Sunglasses replace the eyes but not the brows, which lie 0.2 r above the eye line and clear
    // the upper rim of the glasses at 0.14 r.
    if (!f.shades) {
      fillPoly(cr, ellipsePoly(ex, ey, r * 0.11, r * (f.smile ? 0.05 : 0.08), 12), pal::ink);
      if (f.lashes) strokeLine(cr, Poly{{ex - r * 0.16, ey - r * 0.06}, {ex + r * 0.14, ey - r * 0.1}}, 2.2, pal::ink);
    }
    // A smile lifts the inner ends of the brows and lowers the outer ones. For r = 50 the right
    // brow goes from 13 above the eye line at its inner end to 9 at its outer end.
    const double tilt = f.smile ? side * r * 0.06 : 0;
    strokeLine(cr, Poly{{ex - r * 0.17, ey - r * 0.2 - tilt}, {ex + r * 0.15, ey - r * 0.24 + tilt}}, 2.4, (f.bald || f.lashes) ? skin.darker(0.55) : f.hair.lighter(0.05));
  }
  if (f.shades) {
    // One polygon for both lenses: its lower edge rises to the eye line in the middle and leaves a
    // narrow bridge.
    Poly glasses = polyOf({cx - r * 0.72 + look, ey - r * 0.14, cx + r * 0.72 + look, ey - r * 0.14, cx + r * 0.62 + look, ey + r * 0.14, cx + r * 0.08 + look, ey + r * 0.12, cx + look, ey + r * 0.02,
                           cx - r * 0.08 + look, ey + r * 0.12, cx - r * 0.62 + look, ey + r * 0.14});
    fillPoly(cr, glasses, pal::ink);
    strokeLine(cr, Poly{{cx - r * 0.5 + look, ey - r * 0.06}, {cx - r * 0.3 + look, ey - r * 0.06}}, 1.5, pal::paper.alpha(0.5));
  }
  Poly nose = polyOf({cx + look * 1.4, ey + r * 0.02, cx + look * 1.4 + r * 0.1, ey + r * 0.32, cx + look * 1.4 - r * 0.06, ey + r * 0.34});
  fillPoly(cr, nose, skin.darker(0.3));
  if (f.beard) {
    // The beard's ellipse reaches to 1.2 r below the centre while the chin is at r, so it has to
    // be clipped. It precedes the mouth, which would otherwise be veiled.
    cairo_save(cr);
    tracePoly(cr, face);
    cairo_clip(cr);
    fillPoly(cr, ellipsePoly(cx + look * 0.5, cy + r * 0.75, r * 0.75, r * 0.45, 24), f.hair.alpha(0.55));
    cairo_restore(cr);
  }
  const double my = cy + r * 0.55;
  // A moustache takes the place of the mouth. A shadowed face without one gets no mouth at all.
  if (f.moustache) {
    Poly m = polyOf({cx + look - r * 0.5, my + r * 0.02, cx + look - r * 0.3, my - r * 0.16, cx + look, my - r * 0.1, cx + look + r * 0.3, my - r * 0.16, cx + look + r * 0.5, my + r * 0.02,
                     cx + look + r * 0.2, my - r * 0.02, cx + look, my + r * 0.02, cx + look - r * 0.2, my - r * 0.02});
    drawShape(cr, m, {.fill = f.hair, .rim = 1, .rimMix = 0.25, .shade = 0, .outline = 1.4});
  } else if (!f.shadowed) {
    // The smile is lopsided: the right corner rises by 0.08 r while the left stays on the mouth's
    // line.
    Poly mouth = f.smile ? Poly{{cx + look - r * 0.2, my}, {cx + look + r * 0.05, my + r * 0.04}, {cx + look + r * 0.24, my - r * 0.08}} : Poly{{cx + look - r * 0.18, my}, {cx + look + r * 0.18, my}};
    strokeLine(cr, mouth, f.lashes ? 3.2 : 2.2, f.lashes ? pal::rust.darker(0.2) : pal::ink.alpha(0.85));
  }
}

// Strokes an open line as a rounded tube: first in ink at width + 2 * outline, then in the fill
// colour. A width of 16 with an outline of 2.2 gives 20.4 overall. The round caps go half that
// beyond the end points, so leave room for them. The points are stroked as one path, which keeps
// the translucent shade from doubling at the joints.
void limb(cairo_t* cr, const Poly& pts, double width, Color fill, double outline) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  tracePoly(cr, pts, false);
  setColor(cr, pal::ink);
  cairo_set_line_width(cr, width + 2 * outline);
  cairo_stroke_preserve(cr);
  setColor(cr, fill);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
  // Lit from the upper left: a light stripe along the limb, a shade along its other side.
  tracePoly(cr, translated(pts, width * 0.22, width * 0.2), false);
  setColor(cr, pal::ink.alpha(0.22));
  cairo_set_line_width(cr, width * 0.45);
  cairo_stroke(cr);
  tracePoly(cr, translated(pts, -width * 0.22, -width * 0.2), false);
  setColor(cr, fill.lighter(0.22).alpha(0.7));
  cairo_set_line_width(cr, width * 0.25);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A slightly flattened disc with one short line to suggest the fingers. The radius is meant for
// the disc's width; its height is 0.85 of that.
void hand(cairo_t* cr, double x, double y, double r, Color skin) {
  Poly p = ellipsePoly(x, y, r, r * 0.85, 16);
  drawShape(cr, p, {.fill = skin, .rim = 1.5, .rimMix = 0.3, .shade = r * 0.4, .shadeAlpha = 0.3, .outline = 2});
  strokeLine(cr, Poly{{x - r * 0.2, y - r * 0.5}, {x - r * 0.2, y + r * 0.3}}, 1.2, pal::ink.alpha(0.5));
}

// Returns the outline and paints nothing, leaving wobble and fill to the caller. sw is the width
// at the shoulders and ww the width at bottomY. For torso(100, 200, 80, 60, 300) the neckline lies
// at y = 196 from 69.6 to 130.4, the shoulders at y = 212 from 60 to 140, and the bottom edge from
// 70 to 130.
Poly torso(double cx, double shoulderY, double sw, double ww, double bottomY) {
  const double h = bottomY - shoulderY;
  return polyOf({cx - sw * 0.38, shoulderY - 4, cx + sw * 0.38, shoulderY - 4, cx + sw / 2, shoulderY + h * 0.12, cx + ww / 2, bottomY, cx - ww / 2, bottomY, cx - sw / 2, shoulderY + h * 0.12});
}

// Takes the same centre and radius as head() and has to follow it, since it covers the hair. The
// sign of facing chooses the side of the brim and 0 centres it. With cx = 100, r = 40 and facing =
// -1 the brim's middle moves to 78, and its lower edge leans another 10 to the left.
void flatCap(cairo_t* cr, Rng& rng, double cx, double cy, double r, Color c, double facing) {
  Poly crown = wobble(polyOf({cx - r * 0.95, cy - r * 0.35, cx - r * 0.75, cy - r * 0.95, cx + r * 0.2, cy - r * 1.12, cx + r * 0.95, cy - r * 0.8, cx + r * 1.0, cy - r * 0.35}), rng, 0.7, 5);
  drawShape(cr, crown, {.fill = c, .rim = 2.5, .rimMix = 0.3, .shade = 5, .outline = 2.2});
  const double bx = cx + facing * r * 0.55;
  Poly brim = polyOf({bx - r * 0.6, cy - r * 0.42, bx + r * 0.6, cy - r * 0.42, bx + r * 0.5 + facing * r * 0.25, cy - r * 0.22, bx - r * 0.5 + facing * r * 0.25, cy - r * 0.22});
  drawShape(cr, brim, {.fill = c.darker(0.25), .rim = 1.5, .shade = 2, .outline = 2});
}

// Drawn over a head with the same centre and radius. The dome is an upper half ellipse cut off
// straight at 0.25 r above the centre; the band, from 0.42 to 0.12 r above it, hides that cut.
void beanie(cairo_t* cr, Rng& rng, double cx, double cy, double r, Color c) {
  Poly dome;
  for (int i = 0; i <= 20; ++i) {
    double a = M_PI + M_PI * i / 20;
    dome.push_back({cx + std::cos(a) * r * 0.98, cy - r * 0.25 + std::sin(a) * r * 0.95});
  }
  drawShape(cr, wobble(dome, rng, 0.8, 5), {.fill = c, .rim = 2.5, .rimMix = 0.3, .shade = 5, .outline = 2.2});
  Poly band = wobble(rectPoly(cx - r * 1.0, cy - r * 0.42, r * 2.0, r * 0.3), rng, 0.6, 5);
  drawShape(cr, band, {.fill = c.darker(0.15), .rim = 1.5, .shade = 3, .outline = 2});
  // The rib spacing follows r, so there are eight ribs at any size.
  for (double x = cx - r * 0.85; x < cx + r * 0.9; x += r * 0.22) strokeLine(cr, Poly{{x, cy - r * 0.4}, {x, cy - r * 0.15}}, 1.0, pal::ink.alpha(0.4));
}

// Goes before head(), with the same centre and radius, and hoodFront() goes after it. The dark
// opening measures 1.02 by 1.15 r against a face of 0.86 by 1, so a shadowy ring stays visible
// around the face.
void hoodBack(cairo_t* cr, Rng& rng, double cx, double cy, double r, Color c) {
  Poly hood = wobble(polyOf({cx - r * 1.25, cy + r * 1.1, cx - r * 1.3, cy - r * 0.2, cx - r * 0.9, cy - r * 1.15, cx, cy - r * 1.45, cx + r * 0.9, cy - r * 1.15, cx + r * 1.3, cy - r * 0.2,
                             cx + r * 1.25, cy + r * 1.1}),
                     rng, 1.0, 6);
  drawShape(cr, hood, {.fill = c, .rim = 3, .rimMix = 0.3, .shade = 7, .outline = 2.4});
  // The dark inside of the hood around the face.
  fillPoly(cr, ellipsePoly(cx, cy, r * 1.02, r * 1.15, 32), pal::ink.alpha(0.75));
}

void hoodFront(cairo_t* cr, double cx, double cy, double r, Color c) {
  // The hood's shadow over the brow and eyes.
  cairo_save(cr);
  // The same ellipse as the face in head(), without its wobble, so the brow's shadow stays on the
  // skin. The clip has to end before the rim is drawn, because the rim lies almost wholly outside
  // it.
  tracePoly(cr, ellipsePoly(cx, cy, r * 0.86, r, 40));
  cairo_clip(cr);
  setLinear(cr, 0, cy - r, 0, cy + r * 0.35, {{0, pal::ink.alpha(0.75)}, {0.55, pal::ink.alpha(0.35)}, {1, pal::ink.alpha(0)}});
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_save(cr);
  cairo_new_path(cr);
  // The rim is a thick arc over the top of the face. At 0.36 r wide around a radius of 1.05 r, it
  // covers 0.87 to 1.23 r and so overlaps both the edge of the face and the hood behind it. The
  // ink beneath is 4 wider, which shows as 2 on each side.
  cairo_arc(cr, cx, cy + r * 0.1, r * 1.05, M_PI * 1.02, M_PI * 1.98);
  setColor(cr, pal::ink);
  cairo_set_line_width(cr, r * 0.36 + 4);
  cairo_stroke_preserve(cr);
  setColor(cr, c.lighter(0.08));
  cairo_set_line_width(cr, r * 0.36);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The cloth behind the head: call it before head(), and headscarfFront() afterwards with the same
// centre, radius and colour.
void headscarfBack(cairo_t* cr, Rng& rng, double cx, double cy, double r, Color c) {
  Poly back = wobble(polyOf({cx - r * 1.1, cy + r * 0.9, cx - r * 1.15, cy - r * 0.3, cx - r * 0.7, cy - r * 1.1, cx, cy - r * 1.28, cx + r * 0.7, cy - r * 1.1, cx + r * 1.15, cy - r * 0.3,
                             cx + r * 1.1, cy + r * 0.9}),
                     rng, 0.8, 6);
  drawShape(cr, back, {.fill = c, .rim = 3, .rimMix = 0.3, .shade = 6, .outline = 2.4});
}

void headscarfFront(cairo_t* cr, Rng& rng, double cx, double cy, double r, Color c) {
  // The scarf's edge over the forehead and down the cheeks, a knot under the chin.
  Poly edge;
  for (int i = 0; i <= 24; ++i) {
    // Sweeps from 0.92 to 2.08 pi, a little more than the upper half circle, so the band comes
    // down past the temples on both sides.
    double a = M_PI * 0.92 + M_PI * 1.16 * i / 24;
    edge.push_back({cx + std::cos(a) * r * 1.02, cy + std::sin(a) * r * 1.02 + r * 0.05});
  }
  // The inner edge is walked backwards so that the two arcs join into one closed band. Walked
  // forwards, the outline would cross itself. The band is about 0.17 r high over the forehead and
  // 0.22 r wide at the sides.
  for (int i = 24; i >= 0; --i) {
    double a = M_PI * 0.92 + M_PI * 1.16 * i / 24;
    edge.push_back({cx + std::cos(a) * r * 0.8, cy + std::sin(a) * r * 0.78 - r * 0.02});
  }
  drawShape(cr, edge, {.fill = c.lighter(0.05), .rim = 2, .shade = 3, .outline = 2});
  // Polka dots of the printed cloth.
  for (int i = 0; i < 9; ++i) {
    // Dividing by 8 for nine dots puts one at each end of the arc. The radii of 0.92 and 0.9 r run
    // between the band's edges, so moving those edges means moving the dots. The dots themselves
    // keep their size whatever r is.
    double a = M_PI * 1.05 + M_PI * 0.9 * i / 8;
    fillPoly(cr, ellipsePoly(cx + std::cos(a) * r * 0.92, cy + std::sin(a) * r * 0.9, 2.2, 2.2, 8), pal::ochre.lighter(0.3));
  }
  Poly knot = ellipsePoly(cx + r * 0.05, cy + r * 1.05, r * 0.2, r * 0.16, 14);
  drawShape(cr, knot, {.fill = c, .rim = 1.5, .shade = 2, .outline = 2});
  for (double side : {-1.0, 1.0}) {
    // Both tails start at the knot's centre and are painted over it, one to each side, so that
    // they seem to come out of it.
    Poly tail = wobble(polyOf({cx + r * 0.05, cy + r * 1.05, cx + side * r * 0.35, cy + r * 1.55, cx + side * r * 0.15, cy + r * 1.6}), rng, 0.5, 4);
    drawShape(cr, tail, {.fill = c.darker(0.1), .rim = 1, .shade = 2, .outline = 1.8});
  }
}

}  // namespace assetgen::bar
