// The five panels of the bar's panorama. Each regular and each door is drawn where the
// bar scene lays its touch area (given below as left, top, width, height on 960 x 640):
//   1 the barman behind the counter   100, 150, 360, 300
//   2 the seekers' table              400,  50, 360, 350
//   3 the looters' table              150,  50, 360, 300
//   4 the garage door                 482,  60, 250, 395
//   5 the trader at her counter       350,  20, 250, 420; the basement door 630, 10, 200, 450
// The arrows cover the outer 80 pixels and the PDA and bag buttons the bottom middle,
// so nothing that matters is drawn there.
#include <array>
#include <cmath>

#include "framework/context.h"
#include "framework/draw.h"
#include "framework/props.h"
#include "framework/scenery.h"
#include "framework/targets.h"
#include "groups/bar_kit.h"

namespace assetgen {
namespace {

using namespace bar;

// Shared by the radio, hammer, workbench, garage door, crates and the trader's stall, so a change
// here recolours things in panels 3, 4 and 5.
constexpr Color kWood = Color::hex(0x6b4a2e);
constexpr Color kDarkWood = Color::hex(0x4a3220);
constexpr Color kShirt = Color::hex(0xcfc3a8);
constexpr Color kApron = Color::hex(0x56574a);
constexpr Color kSeekerCoat = Color::hex(0x5f6236);
constexpr Color kSeekerCoat2 = Color::hex(0x6d6642);
constexpr Color kPack = Color::hex(0x7a5634);
constexpr Color kLeather = Color::hex(0x35302c);
constexpr Color kLeather2 = Color::hex(0x5c4130);
// Serves both the trader's headscarf and the stripes on the barman's towel.
constexpr Color kScarf = Color::hex(0x9b3b24);
constexpr Color kShawl = Color::hex(0x5e3b3a);

// The panel number becomes part of the file name, so 1 gives barscene1.jpg. Two panels passing the
// same number would write to the same name.
void save(Context& ctx, Canvas& c, int panel) { ctx.jpg(c, menuTotal() + "barscene" + std::to_string(panel) + ".jpg", 90); }

// A backpack seen behind a shoulder: body, flap, a bedroll on top.
void backpack(cairo_t* cr, Rng& rng, double x, double y, double w, double h) {
  // A rounded canvas sack standing on the floor, its flap buckled, a bedroll strapped on top.
  Poly body;
  // With y growing downwards, angles from pi to 2 pi trace the upper half of an ellipse from left
  // to right. For x = 344, y = 380, w = 66 the dome starts at (344, 406.4), peaks at (377, 380)
  // and ends at (410, 406.4). The two corners added afterwards close it into a sack that bulges 3
  // pixels on either side at the floor.
  for (int i = 0; i <= 16; ++i) {
    double a = M_PI + M_PI * i / 16;
    body.push_back({x + w / 2 + std::cos(a) * w / 2, y + w * 0.4 + std::sin(a) * w * 0.4});
  }
  body.push_back({x + w + 3, y + h});
  body.push_back({x - 3, y + h});
  drawShape(cr, wobble(body, rng, 1.0, 6), {.fill = kPack, .rim = 3, .rimMix = 0.3, .shade = 8, .outline = 2.4});
  Poly pocket = wobble(rectPoly(x + w * 0.18, y + h * 0.55, w * 0.64, h * 0.3), rng, 0.6, 5);
  drawShape(cr, pocket, {.fill = kPack.darker(0.1), .rim = 1.5, .shade = 3, .outline = 1.8});
  Poly flap;
  // The same dome as the body but 2 pixels larger in both radii, so the flap overhangs the sack.
  // The two closing points then draw it in to the middle 60 per cent of the width.
  for (int i = 0; i <= 16; ++i) {
    double a = M_PI + M_PI * i / 16;
    flap.push_back({x + w / 2 + std::cos(a) * (w / 2 + 2), y + w * 0.4 + std::sin(a) * (w * 0.4 + 2)});
  }
  flap.push_back({x + w * 0.8, y + h * 0.42});
  flap.push_back({x + w * 0.2, y + h * 0.42});
  drawShape(cr, wobble(flap, rng, 0.8, 6), {.fill = kPack.darker(0.2), .rim = 2, .shade = 4, .outline = 2});
  // The buckle starts just above the flap's lower edge and hangs over it: for h = 92 the edge lies
  // 38.6 below y and the buckle covers 36.8 to 45.8.
  Poly buckle = rectPoly(x + w / 2 - 5, y + h * 0.4, 10, 9);
  drawShape(cr, buckle, {.fill = pal::concrete, .rim = 1, .shade = 1, .outline = 1.4});
  // The bedroll reaches 14 pixels above y and 8 beyond either side, so the pack takes up more room
  // than its x, y, w and h suggest. The two straps repeat the span from y - 14 to y + 6 and must
  // change together with it.
  Poly roll = wobble(rectPoly(x - 8, y - 14, w + 16, 20), rng, 0.8, 6);
  drawShape(cr, roll, {.fill = pal::olive.darker(0.25), .rim = 2, .shade = 4, .outline = 2});
  for (double k : {0.25, 0.75}) strokeLine(cr, Poly{{x + w * k, y - 14}, {x + w * k, y + 6}}, 3, pal::ink.alpha(0.8));
}

// A sitting figure's upper body behind a table edge at tableY, arms bent onto the table,
// and the lower legs with boots under it.
struct Sitter {
  // The head's centre and radius. Shoulders, arms, knees and boots are placed as multiples of r
  // from here, so a larger r makes the whole figure bigger. Sitters are filled in by position, so
  // the order of the fields matters.
  double x, headY, r;
  Color coat;
  double reachL, reachR;  ///< how far each hand lies in from the elbow, towards the table's middle
};
constexpr Color kTrousers = Color::hex(0x3b3a33);
// Must come before sitterBody and the table, which cover the tops of the thighs. The panels draw
// the legs of all three sitters first, so no one's knees land on a neighbour's coat.
void sitterLegs(cairo_t* cr, Rng& rng, const Sitter& s, double tableY) {
  // The chair's seat and legs, then the sitter's knees over the seat's edge and shins to the boots.
  const Color wood = Color::hex(0x5a3d25);
  // The seat hangs a fixed 52 pixels below the table top while the feet stay at kFloorY. A table
  // at 332 puts the seat at 384 and leaves chair legs of 92 pixels; a lower table shortens the
  // shins and chair legs alike.
  const double seatY = tableY + 52;
  for (double side : {-1.0, 1.0}) {
    Poly leg = wobble(rectPoly(s.x + side * s.r * 1.25 - 4, seatY, 8, kFloorY + 6 - seatY), rng, 0.5);
    drawShape(cr, leg, {.fill = wood, .rim = 1.5, .shade = 2, .outline = 1.8});
  }
  Poly seat = wobble(rectPoly(s.x - s.r * 1.45, seatY - 4, s.r * 2.9, 10), rng, 0.5);
  drawShape(cr, seat, {.fill = wood.lighter(0.08), .rim = 1.5, .shade = 2, .outline = 1.8});
  for (double side : {-1.0, 1.0}) {
    // The knees spread wider than both hips and feet. For x = 474 and r = 30 the right leg runs
    // from hip 487.5 out to knee 501 and back to foot 498.
    const double hip = s.x + side * s.r * 0.45, knee = s.x + side * s.r * 0.9, foot = s.x + side * s.r * 0.8;
    limb(cr, Poly{{hip, tableY + 14}, {knee, seatY - 6}, {foot, kFloorY - 2}}, s.r * 0.72, kTrousers);
    // An unoutlined lighter patch over the limb's middle joint, which makes the knee seem to come
    // towards the viewer.
    Poly kneeCap = ellipsePoly(knee, seatY - 6, s.r * 0.4, s.r * 0.34, 16);
    fillPoly(cr, kneeCap, kTrousers.lighter(0.08));
    // Adding side * 6 to the sole but not to the ankle turns the two boots outwards. With r = 30
    // the right sole runs from 9 pixels left of the foot to 22.5 right of it, and the left one
    // mirrors the shift.
    Poly boot = wobble(polyOf({foot - s.r * 0.42, kFloorY - 8, foot + s.r * 0.42, kFloorY - 8, foot + s.r * 0.55 + side * 6, kFloorY + 12, foot - s.r * 0.5 + side * 6, kFloorY + 12}), rng, 0.6, 5);
    drawShape(cr, boot, {.fill = pal::ink.lighter(0.12), .rim = 1.5, .shade = 2, .outline = 2});
  }
}
// The torso runs 6 pixels past the table's top edge so that no gap shows between coat and table
// once the outlines wobble. The table therefore has to be drawn after it. For headY = 214, r = 30
// and tableY = 332 it spans 254.5 to 338, with shoulders 90 wide and a waist of 72.
void sitterBody(cairo_t* cr, Rng& rng, const Sitter& s, double tableY) {
  Poly body = wobble(torso(s.x, s.headY + s.r * 1.35, s.r * 3.0, s.r * 2.4, tableY + 6), rng, 1.0, 6);
  drawShape(cr, body, {.fill = s.coat, .rim = 3, .rimMix = 0.32, .shade = 9, .outline = 2.5});
  strokeLine(cr, Poly{{s.x, s.headY + s.r * 1.45}, {s.x + 2, tableY}}, 1.6, pal::ink.alpha(0.55));
}
// Called after the table, unlike the body, so that forearms and hands lie on top of it. Sitter
// holds no skin tone, so the caller passes the one it used for that sitter's head.
void sitterArms(cairo_t* cr, const Sitter& s, double tableY, Color skin) {
  const double sy = s.headY + s.r * 1.65;
  for (double side : {-1.0, 1.0}) {
    const double reach = side < 0 ? s.reachL : s.reachR;
    // The elbow sits outside the shoulder and just above the table, and the hand comes back
    // inwards by the reach. With x = 474, r = 30 and reaches of 34 and 40, the elbows are at 421.5
    // and 526.5 and the wrists at 455.5 and 486.5. A larger reach brings the hand closer to the
    // sitter's own middle.
    const double ex = s.x + side * s.r * 1.75, ey = tableY - s.r * 0.35;
    const double hx = ex - side * reach;
    limb(cr, Poly{{s.x + side * s.r * 1.25, sy}, {ex, ey}, {hx, tableY - s.r * 0.22}}, s.r * 0.62, s.coat.darker(0.06));
    // Drawn after the sleeve and 0.15 r further in, so the hand overlaps the sleeve's round end
    // and seems to come out of it.
    hand(cr, hx - side * s.r * 0.15, tableY - s.r * 0.22, s.r * 0.3, skin);
  }
}

// ---- panel 1: the barman behind the counter --------------------------------------------------

const Register kPanel1{"bar", "panel 1 barman", [](Context& ctx) {
  Canvas c(960, 640);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("room");
  // Paint goes on back to front, so the order of calls is the depth order. The room covers the
  // background and has to come first; whatever is drawn later hides what lies under it.
  room(c, rng);
  // Shelves of bottles behind the bar and a mirror with the canteen's old clock above.
  Poly mirror = wobble(rectPoly(120, 70, 320, 150), rng, 1.0);
  // The outline is left off here and inked after the glow. The glow's radius of 140 around x = 230
  // reaches past the mirror's left edge at 120 and would otherwise tint the frame line.
  drawShape(cr, mirror, {.fill = pal::skyMid.darker(0.45), .rim = 0, .shade = 0, .outline = 0});
  radialGlow(cr, 230, 120, 140, pal::paper.alpha(0.12));
  inkOutline(cr, mirror, 2.5);
  // The shelves go up before the bottles so the bottles stand in front of them. The heights 128
  // and 212 are repeated in the bottle loop and must match; the 84 pixels between them leave room
  // for the tallest bottle of 62.
  for (double y : {128.0, 212.0}) shelf(cr, rng, 100, 460, y);
  // A generator of its own for the bottles: how many numbers they use up then has no effect on the
  // wobble of whatever is drawn from rng afterwards.
  Rng bottles = ctx.rng("bottles");
  const Color glass[] = {Color::hex(0x3f5a2f), Color::hex(0x6b3a1c), Color::hex(0x2f4a4a), Color::hex(0x7a6a3a), Color::hex(0x4a2a2a)};
  for (double y : {128.0, 212.0}) {
    // The random step of 24 to 34 pixels puts between 10 and 14 bottles on a shelf. The colour
    // index runs from 0 to 4 to fit the five entries of glass, so that bound has to follow any
    // change to the array.
    for (double x = 122; x < 445; x += bottles.range(24, 34)) {
      bottle(cr, bottles, x, y, bottles.range(44, 62), glass[bottles.between(0, 4)], bottles.chance(0.7));
    }
  }
  // The station clock of the old canteen, stopped.
  Poly clock = ellipsePoly(700, 110, 46, 46, 40);
  drawShape(cr, clock, {.fill = pal::paper.darker(0.2), .rim = 2, .shade = 6, .outline = 3});
  // Twelve ticks 30 degrees apart, between radius 36 and 41 inside a face of 46. Step 0 is at
  // three o'clock and step 3 at six, because y grows downwards.
  for (int i = 0; i < 12; ++i) {
    double a = 2 * M_PI * i / 12;
    strokeLine(cr, Poly{{700 + std::cos(a) * 36, 110 + std::sin(a) * 36}, {700 + std::cos(a) * 41, 110 + std::sin(a) * 41}}, 2, pal::ink);
  }
  // The thick short hand points close to the two and the thin long one just left of the twelve, so
  // the clock reads about two.
  strokeLine(cr, Poly{{700, 110}, {700 + 24, 110 - 12}}, 3, pal::ink);
  strokeLine(cr, Poly{{700, 110}, {700 - 4, 110 - 32}}, 2.2, pal::ink);
  strokeLine(cr, Poly{{700, 56}, {700, 64}}, 5, pal::ink);
  archedWindow(cr, rng, 620, 180, 170, 230);

  // The barman: a big man with a moustache, rolled sleeves, an apron, a towel on his shoulder.
  const double bx = 282, hy = 182, r = 37;
  // The hem at 345 ends inside the counter top, which spans 330 to 348 and is painted later, so
  // the figure is cut off cleanly by the counter.
  Poly body = wobble(torso(bx, hy + r * 1.35, 184, 160, 345), rng, 1.0, 6);
  drawShape(cr, body, {.fill = kShirt, .rim = 3, .rimMix = 0.35, .shade = 10, .outline = 2.6});
  // The apron's bib and straps.
  Poly bib = wobble(polyOf({bx - 42, hy + 88, bx + 42, hy + 88, bx + 56, 345, bx - 56, 345}), rng, 0.8, 6);
  drawShape(cr, bib, {.fill = kApron, .rim = 2, .rimMix = 0.25, .shade = 6, .outline = 2.2});
  for (double side : {-1.0, 1.0}) strokeLine(cr, Poly{{bx + side * 40, hy + 90}, {bx + side * 18, hy + r * 1.25}}, 5, kApron.darker(0.2));
  fillPoly(cr, rectPoly(bx - 22, hy + 118, 44, 30), kApron.darker(0.15));  // a pocket
  inkOutline(cr, rectPoly(bx - 22, hy + 118, 44, 30), 1.6);
  head(cr, rng, bx, hy, r, {.skin = kSkin, .look = 0.25, .moustache = true, .hair = Color::hex(0x3b2f2a), .bald = true});
  // The towel over his left shoulder.
  Poly towel = wobble(polyOf({bx + 30, hy + 40, bx + 70, hy + 46, bx + 76, hy + 120, bx + 58, hy + 124, bx + 50, hy + 62}), rng, 0.8, 5);
  drawShape(cr, towel, {.fill = pal::paper.darker(0.12), .rim = 2, .shade = 4, .outline = 2});
  // The stripes fall at 250 and 270 on their left ends and drop 2 pixels to the right, following
  // the hang of the cloth.
  for (double k : {0.35, 0.6}) strokeLine(cr, Poly{{bx + 54, hy + 40 + 80 * k}, {bx + 74, hy + 42 + 80 * k}}, 2, kScarf);
  // Arms: one polishing a glass, one leaning on the counter.
  limb(cr, Poly{{bx - 74, hy + 62}, {bx - 96, hy + 118}, {bx - 42, hy + 128}}, 26, kShirt);
  limb(cr, Poly{{bx - 54, hy + 128}, {bx - 30, hy + 120}}, 22, kSkin);
  mug(cr, bx - 14, hy + 136, 40, pal::paper.mix(pal::skyMid, 0.3).alpha(0.85), false);
  hand(cr, bx - 22, hy + 118, 11, kSkin);
  // The same sleeve and forearm pair for the leaning arm. It ends at about the counter's top edge
  // and the counter, drawn next, hides the round ends.
  limb(cr, Poly{{bx + 76, hy + 62}, {bx + 100, hy + 112}, {bx + 88, 330}}, 26, kShirt);
  limb(cr, Poly{{bx + 94, 300}, {bx + 86, 332}}, 22, kSkin);

  // The counter: a zinc top over boarded panels, with a beer tap and a few glasses.
  Poly front = wobble(rectPoly(70, 346, 480, kFloorY + 8 - 346), rng, 0.8);
  drawShape(cr, front, {.fill = kDarkWood, .rim = 3, .shade = 10, .outline = 2.6});
  for (double x = 110; x < 540; x += 80) {
    Poly panel = wobble(rectPoly(x, 366, 60, 84), rng, 0.6);
    drawShape(cr, panel, {.fill = kDarkWood.lighter(0.08), .rim = 2, .shade = 4, .outline = 1.8});
  }
  // Painted after the front so that it covers the boards' upper edge, and 14 pixels longer at both
  // ends to give the counter a lip. Its upper edge at 330 is the base line for the tap, mugs and
  // bottle.
  Poly top = wobble(rectPoly(56, 330, 508, 18), rng, 0.8);
  drawShape(cr, top, {.fill = pal::concrete.darker(0.15), .rim = 3, .rimMix = 0.45, .shade = 5, .outline = 2.5});
  scratches(cr, rng, 70, 333, 480, 10, 18, 0.3);
  // Beer tap.
  Poly tapBase = rectPoly(424, 320, 32, 10);
  drawShape(cr, tapBase, {.fill = pal::ochre.darker(0.1), .rim = 1.5, .rimMix = 0.5, .shade = 2, .outline = 1.8});
  Poly column = rectPoly(433, 262, 14, 58);
  drawShape(cr, column, {.fill = pal::ochre, .rim = 2, .rimMix = 0.55, .shade = 3, .outline = 2});
  Poly spout = polyOf({447, 268, 466, 268, 466, 286, 460, 286, 460, 276, 447, 276});
  drawShape(cr, spout, {.fill = pal::ochre, .rim = 1.5, .rimMix = 0.5, .shade = 2, .outline = 1.8});
  limb(cr, Poly{{440, 262}, {434, 226}}, 9, pal::ink.lighter(0.15), 1.8);
  mug(cr, 500, 330, 34, pal::ochre.mix(pal::paper, 0.3), true);
  mug(cr, 150, 330, 30, pal::paper.mix(pal::skyMid, 0.3).alpha(0.85), false);
  bottle(cr, rng, 115, 330, 58, glass[0], true);

  hangingLamp(cr, rng, 282, 58);
  // The lights are plain positions and are not tied to the lamp or window drawn above, so moving
  // either means moving its light as well. The first sits 22 pixels below the bulb at full default
  // strength; the second, at 0.55, is centred across the window, 620 + 170 / 2 = 705.
  finishPanel(c, ctx.seed("finish"), {{282, 80, 380}, {705, 300, 220, 0.55}});
  save(ctx, c, 1);
}};

// ---- panel 2: the seekers' table ---------------------------------------------------------------

const Register kPanel2{"bar", "panel 2 seekers", [](Context& ctx) {
  Canvas c(960, 640);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("room");
  room(c, rng);
  archedWindow(cr, rng, 140, 90, 180, 240);
  // An old rifle leaning by the window.
  limb(cr, Poly{{290, 345}, {330, 450}}, 7, kDarkWood, 1.8);
  limb(cr, Poly{{292, 352}, {300, 376}}, 5, pal::concreteDark, 1.6);
  // A notice board with a map and notes.
  Poly board = wobble(rectPoly(790, 120, 100, 130), rng, 0.8);
  drawShape(cr, board, {.fill = Color::hex(0x8a6a44), .rim = 2, .shade = 5, .outline = 2.2});
  Rng notes = ctx.rng("notes");
  // The ranges keep the notes on the board: the furthest right edge is 850 + 34 = 884 against 890,
  // and the lowest is 200 + 40 = 240 against 250. The pin, 12 pixels in, is the exact middle of
  // the narrowest note.
  for (int i = 0; i < 5; ++i) {
    double x = notes.range(798, 850), y = notes.range(128, 200);
    Poly note = rectPoly(x, y, notes.range(24, 34), notes.range(26, 40));
    fillPoly(cr, note, pal::paper.darker(notes.range(0.1, 0.35)));
    inkOutline(cr, note, 1.2);
    fillPoly(cr, ellipsePoly(x + 12, y + 3, 2.5, 2.5, 8), pal::rust);
  }

  // The seekers: hooded coats, backpacks on the floor, a map spread between them.
  const double tableY = 332;
  // The outer two sit 112 pixels either side of the middle one, and their reaches mirror each
  // other so that the longer reach of 40 is on the side facing the middle.
  const Sitter left{474, 214, 30, kSeekerCoat, 34, 40};
  const Sitter mid{586, 200, 31, kSeekerCoat2, 30, 30};
  const Sitter right{698, 214, 30, kSeekerCoat, 40, 34};
  for (const Sitter* s : {&left, &mid, &right}) sitterLegs(cr, rng, *s, tableY);
  for (const Sitter* s : {&left, &right}) {
    // A worn hood takes four layers in a fixed order: its back, the body over its lower part, the
    // head, then the front rim. Back and front use the same darkened coat colour, so change both
    // together or the hood splits in two tones.
    hoodBack(cr, rng, s->x, s->headY, s->r, s->coat.darker(0.05));
    sitterBody(cr, rng, *s, tableY);
  }
  head(cr, rng, left.x, left.headY, left.r, {.skin = kSkinTan, .look = 0.6, .beard = true, .shadowed = true});
  hoodFront(cr, left.x, left.headY, left.r, left.coat.darker(0.05));
  head(cr, rng, right.x, right.headY, right.r, {.skin = kSkinPale, .look = -0.6, .shadowed = true});
  hoodFront(cr, right.x, right.headY, right.r, right.coat.darker(0.05));
  // The middle one has pushed his hood back: a weathered face, a scarf round the neck.
  Poly hoodDown = wobble(ellipsePoly(mid.x, mid.headY + mid.r * 1.3, mid.r * 1.5, mid.r * 0.6, 24), rng, 1.0, 6);
  drawShape(cr, hoodDown, {.fill = mid.coat.darker(0.1), .rim = 2, .shade = 5, .outline = 2.2});
  sitterBody(cr, rng, mid, tableY);
  head(cr, rng, mid.x, mid.headY, mid.r, {.skin = kSkin, .look = 0, .beard = true, .hair = Color::hex(0x4a3b30)});
  Poly scarf = wobble(polyOf({mid.x - 34, mid.headY + 36, mid.x + 34, mid.headY + 36, mid.x + 28, mid.headY + 54, mid.x - 28, mid.headY + 54}), rng, 0.8, 5);
  drawShape(cr, scarf, {.fill = pal::rust.darker(0.1), .rim = 2, .shade = 3, .outline = 2});
  // Shoulder straps of the packs and a gas mask hanging on the right one's chest.
  for (const Sitter* s : {&left, &right})
    for (double side : {-1.0, 1.0}) strokeLine(cr, Poly{{s->x + side * s->r * 0.9, s->headY + s->r * 1.3}, {s->x + side * s->r * 0.95, tableY}}, 5, kPack.darker(0.3));
  Poly mask = ellipsePoly(right.x - 4, right.headY + 78, 16, 14, 20);
  drawShape(cr, mask, {.fill = pal::concreteDark, .rim = 2, .shade = 3, .outline = 2});
  fillPoly(cr, ellipsePoly(right.x - 4, right.headY + 90, 7, 6, 12), pal::ink.lighter(0.1));

  // The table has to cover the coats and pack straps, which end at or below its top, yet stay
  // beneath the map, mugs and arms that follow.
  table(cr, rng, 420, 760, tableY);
  // Both packs end at 472, just past the floor line, although their heights differ: 380 + 92 and
  // 388 + 84. They stand clear of the table, which spans 420 to 760.
  backpack(cr, rng, 344, 380, 66, 92);
  backpack(cr, rng, 782, 388, 60, 84);
  // On the table: the map, mugs, a flashlight.
  Poly map = polyOf({530, tableY + 1, 640, tableY + 1, 652, tableY - 5, 520, tableY - 5});
  fillPoly(cr, map, pal::paper.darker(0.2));
  inkOutline(cr, map, 1.4);
  mug(cr, 440, tableY, 26, pal::concrete, true);
  mug(cr, 738, tableY, 24, pal::olive.lighter(0.2), true);
  limb(cr, Poly{{640, tableY - 6}, {664, tableY - 8}}, 9, pal::concreteDark, 1.8);
  // The skin is picked by comparing addresses and has to agree with the tones given to the heads
  // above. The arms come last so that hands rest over the map and the mugs.
  for (const Sitter* s : {&left, &mid, &right}) sitterArms(cr, *s, tableY, s == &right ? kSkinPale : s == &mid ? kSkin : kSkinTan);

  hangingLamp(cr, rng, 585, 92);
  finishPanel(c, ctx.seed("finish"), {{585, 150, 360}, {230, 220, 200, 0.6}});
  save(ctx, c, 2);
}};

// ---- panel 3: the looters' table ---------------------------------------------------------------

const Register kPanel3{"bar", "panel 3 looters", [](Context& ctx) {
  Canvas c(960, 640);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("room");
  room(c, rng);
  // The bar's radio on a shelf, a torn poster of a motorbike race and a dartboard.
  shelf(cr, rng, 600, 840, 270);
  Poly radio = wobble(rectPoly(640, 196, 150, 74), rng, 0.8);
  drawShape(cr, radio, {.fill = kWood.lighter(0.05), .rim = 3, .rimMix = 0.35, .shade = 6, .outline = 2.5});
  Poly grille = ellipsePoly(682, 232, 26, 26, 30);
  fillPoly(cr, grille, Color::hex(0x8a7a5a));
  for (double y = 212; y < 255; y += 6) strokeLine(cr, Poly{{660, y}, {704, y}}, 1.2, pal::ink.alpha(0.5));
  inkOutline(cr, grille, 2);
  Poly dial = rectPoly(720, 212, 56, 22);
  fillPoly(cr, dial, pal::sunGlow);
  for (double x = 726; x < 772; x += 7) strokeLine(cr, Poly{{x, 214}, {x, 222}}, 1, pal::ink.alpha(0.6));
  strokeLine(cr, Poly{{748, 212}, {748, 234}}, 2, pal::rust);
  inkOutline(cr, dial, 1.6);
  for (double x : {730.0, 764.0}) {
    Poly knob = ellipsePoly(x, 252, 8, 8, 14);
    drawShape(cr, knob, {.fill = kDarkWood, .rim = 1.5, .shade = 2, .outline = 1.6});
  }
  strokeLine(cr, Poly{{770, 196}, {808, 130}}, 2, pal::concreteDark);  // aerial
  Poly poster = wobble(polyOf({700, 70, 820, 66, 824, 170, 760, 176, 706, 168}), rng, 0.8, 6);
  drawShape(cr, poster, {.fill = pal::ochre.lighter(0.25), .rim = 0, .shade = 4, .outline = 2});
  Rng bike = ctx.rng("poster bike");
  // The picture on the poster is a drawCar shrunk to 35 per cent. Translating before scaling keeps
  // the offset in panel pixels, and the restore is needed or the rest of the panel would be drawn
  // small and shifted too.
  cairo_save(cr);
  cairo_translate(cr, 762, 150);
  cairo_scale(cr, 0.35, 0.35);
  drawCar(cr, bike, {.paint = pal::rust});
  cairo_restore(cr);
  fillPoly(cr, rectPoly(714, 78, 96, 18), pal::rust.darker(0.2));
  Poly dart = ellipsePoly(890, 210, 34, 34, 32);
  drawShape(cr, dart, {.fill = pal::ink.lighter(0.15), .rim = 0, .shade = 4, .outline = 2.4});
  // The rings go from large to small, since a larger one drawn later would cover the others. The
  // exact comparison with 17.0 works because rr is copied from that same literal.
  for (double rr : {26.0, 17.0, 8.0}) fillPoly(cr, ellipsePoly(890, 210, rr, rr, 28), rr == 17.0 ? pal::rust : pal::paper.darker(0.3));

  // The looters: leather, caps, bottles.
  const double tableY = 314;
  // Left and right are 118 pixels from the middle man, who sits at the centre of the table, (156 +
  // 512) / 2 = 334.
  const Sitter left{216, 184, 30, kLeather, 44, 30};
  const Sitter mid{334, 166, 34, kLeather2, 34, 34};
  const Sitter right{452, 186, 29, kLeather, 28, 44};
  for (const Sitter* s : {&left, &mid, &right}) sitterLegs(cr, rng, *s, tableY);
  for (const Sitter* s : {&left, &mid, &right}) sitterBody(cr, rng, *s, tableY);
  // Jacket collars.
  for (const Sitter* s : {&left, &mid, &right}) {
    for (double side : {-1.0, 1.0}) {
      // A triangle from beside the neck out over the shoulder and down to the chest, mirrored by
      // side. For the middle man, with r = 34 and headY = 166, its tip is 18.7 from his centre
      // line at about 244.
      Poly collar = polyOf({s->x + side * s->r * 0.2, s->headY + s->r * 1.05, s->x + side * s->r * 1.2, s->headY + s->r * 1.2, s->x + side * s->r * 0.55, s->headY + s->r * 2.3});
      drawShape(cr, collar, {.fill = s->coat.lighter(0.1), .rim = 1.5, .shade = 2, .outline = 2});
    }
  }
  head(cr, rng, left.x, left.headY, left.r, {.skin = kSkinTan, .look = 0.5, .beard = true, .hair = Color::hex(0x2f2620)});
  flatCap(cr, rng, left.x, left.headY, left.r, pal::concreteDark, 1);
  head(cr, rng, mid.x, mid.headY, mid.r, {.skin = kSkin, .look = 0.1, .beard = true, .shades = true, .bald = true});
  head(cr, rng, right.x, right.headY, right.r, {.skin = kSkinPale, .look = -0.5, .moustache = true, .hair = Color::hex(0x5a4030)});
  beanie(cr, rng, right.x, right.headY, right.r, pal::rust.darker(0.25));
  // A scar and an earring, because these are looters.
  strokeLine(cr, Poly{{left.x - 14, left.headY - 10}, {left.x - 6, left.headY + 8}}, 1.6, pal::rust.lighter(0.2));
  fillPoly(cr, ellipsePoly(right.x - right.r * 0.86, right.headY + 14, 3, 3, 8), pal::ochre.lighter(0.3));

  table(cr, rng, 156, 512, tableY);
  // Here the arms come before the things on the table, so bottles, glass and helmet stand in front
  // of the hands.
  for (const Sitter* s : {&left, &mid, &right}) sitterArms(cr, *s, tableY, s == &right ? kSkinPale : s == &mid ? kSkin : kSkinTan);
  Rng bottles = ctx.rng("bottles");
  bottle(cr, bottles, 290, tableY, 60, Color::hex(0x3f5a2f), true);
  bottle(cr, bottles, 384, tableY, 52, Color::hex(0x6b3a1c), false);
  mug(cr, 254, tableY, 22, pal::paper.mix(pal::skyMid, 0.3).alpha(0.85), false);
  // A motorbike helmet and scattered playing cards.
  Poly helmet;
  // The upper half of an ellipse, from x = 444 to 496 with its crown at 284. The flat side between
  // its first and last points rests 2 pixels above the table line.
  for (int i = 0; i <= 20; ++i) {
    double a = M_PI + M_PI * i / 20;
    helmet.push_back({470 + std::cos(a) * 26, tableY - 2 + std::sin(a) * 28});
  }
  drawShape(cr, helmet, {.fill = pal::olivePaint.darker(0.1), .rim = 3, .rimMix = 0.4, .shade = 5, .outline = 2.2});
  fillPoly(cr, polyOf({452, tableY - 16, 492, tableY - 16, 490, tableY - 6, 452, tableY - 8}), pal::ink.lighter(0.1));
  for (double x : {326.0, 342.0}) {
    Poly card = polyOf({x, tableY - 1, x + 14, tableY - 2, x + 14, tableY + 1, x, tableY + 2});
    fillPoly(cr, card, pal::paper);
  }

  hangingLamp(cr, rng, 334, 70);
  finishPanel(c, ctx.seed("finish"), {{334, 130, 340}, {720, 230, 160, 0.5}});
  save(ctx, c, 3);
}};

// ---- panel 4: the garage door ----------------------------------------------------------------

const Register kPanel4{"bar", "panel 4 garage door", [](Context& ctx) {
  Canvas c(960, 640);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("room");
  room(c, rng);
  // A workbench with tools on a pegboard, tyres and an oil drum.
  Poly peg = wobble(rectPoly(110, 120, 300, 150), rng, 0.8);
  drawShape(cr, peg, {.fill = Color::hex(0x8a6a44), .rim = 2, .shade = 5, .outline = 2.2});
  // A grid of 18 columns by 9 rows that stops short of the board's edges. It is drawn before the
  // tools so they hang over the holes.
  for (double x = 124; x < 400; x += 16)
    for (double y = 132; y < 262; y += 16) fillPoly(cr, ellipsePoly(x, y, 1.6, 1.6, 6), pal::ink.alpha(0.5));
  limb(cr, Poly{{150, 140}, {150, 230}}, 8, pal::concrete, 1.8);  // a wrench
  Poly jaw = polyOf({138, 132, 162, 132, 158, 146, 142, 146});
  drawShape(cr, jaw, {.fill = pal::concrete, .rim = 1, .shade = 2, .outline = 1.8});
  limb(cr, Poly{{200, 150}, {200, 240}}, 9, kWood, 1.8);  // a hammer
  drawShape(cr, rectPoly(182, 138, 36, 16), {.fill = pal::concreteDark, .rim = 1.5, .shade = 2, .outline = 1.8});
  // One generator serves all three wheels in this panel, so adding or reordering a wheel can alter
  // the ones drawn after it.
  Rng wheels = ctx.rng("wheel");
  drawWheel(cr, wheels, 300, 190, 48);  // a spare wheel hung on the wall
  limb(cr, Poly{{370, 140}, {380, 250}}, 6, pal::rust, 1.6);  // a tyre lever
  Poly bench = wobble(rectPoly(100, 330, 320, 16), rng, 0.8);
  // The legs start where the bench top ends, at 346, and the top is painted after them to cover
  // the joint.
  for (double lx : {118.0, 392.0}) drawShape(cr, wobble(rectPoly(lx, 346, 14, kFloorY + 8 - 346), rng, 0.6), {.fill = kDarkWood, .rim = 1.5, .shade = 3, .outline = 2});
  drawShape(cr, bench, {.fill = kWood, .rim = 3, .shade = 5, .outline = 2.4});
  Poly vice = polyOf({140, 330, 180, 330, 176, 306, 144, 306});
  drawShape(cr, vice, {.fill = pal::olivePaint, .rim = 1.5, .shade = 3, .outline = 2});
  Poly can = wobble(rectPoly(300, 286, 40, 44), rng, 0.6);
  drawShape(cr, can, {.fill = pal::rust.lighter(0.1), .rim = 2, .shade = 4, .outline = 2});
  strokeLine(cr, Poly{{308, 292}, {332, 324}}, 2, pal::ink.alpha(0.5));
  strokeLine(cr, Poly{{332, 292}, {308, 324}}, 2, pal::ink.alpha(0.5));
  cairo_save(cr);
  cairo_translate(cr, 446, kFloorY + 8);
  cairo_scale(cr, 1.9, 1.9);
  drawBarrel(cr, rng, pal::olivePaint);
  cairo_restore(cr);
  // Two worn tyres leaning under the bench.
  drawWheel(cr, wheels, 200, kFloorY - 34, 42, {.holes = 0});
  drawWheel(cr, wheels, 268, kFloorY - 30, 38, {.holes = 0});

  // The garage door: a heavy double door of planks in an iron frame, under a sign with a car.
  const double x0 = 488, x1 = 726, top = 66, bottom = kFloorY + 4;
  // The frame shows 16 pixels at the sides and top but none at the foot, so the door leaves reach
  // the ground.
  Poly frame = wobble(rectPoly(x0 - 16, top - 16, x1 - x0 + 32, bottom - top + 16), rng, 0.8);
  drawShape(cr, frame, {.fill = pal::concreteDark, .rim = 3, .rimMix = 0.3, .shade = 8, .outline = 2.6});
  const double mid = (x0 + x1) / 2;
  // With x0 = 488 and mid = 607 each leaf is 117 wide, covering 488 to 605 and 609 to 726. The 4
  // pixels left between them hold the dark seam drawn after the loop.
  for (double lx : {x0, mid + 2}) {
    const double w = mid - x0 - 2;
    Poly leaf = wobble(rectPoly(lx, top, w, bottom - top), rng, 0.8);
    drawShape(cr, leaf, {.fill = kWood.darker(0.05), .rim = 3, .rimMix = 0.3, .shade = 8, .outline = 2.4});
    for (double px = lx + 22; px < lx + w - 4; px += 22) strokeLine(cr, wobbleLine({px, top + 4}, {px, bottom - 4}, rng, 0.6), 1.6, pal::ink.alpha(0.5));
    // The bands lie at 106 and 414. The slanting brace below is fitted between them, from 126 down
    // to 410, so changing these offsets means adjusting the brace too.
    for (double by : {top + 40, bottom - 60}) {
      Poly band = rectPoly(lx + 4, by, w - 8, 14);
      drawShape(cr, band, {.fill = pal::concreteDark.darker(0.1), .rim = 1.5, .shade = 2, .outline = 1.8});
      for (double rx = lx + 14; rx < lx + w - 8; rx += 24) rivet(cr, rx, by + 7, 2.6);
      rustSpots(cr, rng, lx + w / 2, by + 7, w / 2 - 8, 5, 4, 4);
    }
    Poly brace = polyOf({lx + 6, bottom - 68, lx + w - 16, top + 60, lx + w - 6, top + 64, lx + 16, bottom - 64});
    drawShape(cr, brace, {.fill = kWood.lighter(0.05), .rim = 1.5, .shade = 3, .outline = 2});
    Poly win = rectPoly(lx + w / 2 - 26, top + 78, 52, 34);
    fillPoly(cr, win, pal::apricot.darker(0.25));
    strokeLine(cr, Poly{{lx + w / 2, top + 78}, {lx + w / 2, top + 112}}, 3, pal::ink);
    inkOutline(cr, win, 2.2);
  }
  strokeLine(cr, Poly{{mid, top}, {mid, bottom}}, 3, pal::ink);
  // The long bolt across both leaves and a handle.
  Poly bolt = rectPoly(mid - 48, 268, 96, 12);
  drawShape(cr, bolt, {.fill = pal::concrete, .rim = 1.5, .rimMix = 0.45, .shade = 2, .outline = 2});
  limb(cr, Poly{{mid + 20, 262}, {mid + 20, 250}}, 6, pal::concrete, 1.6);
  // The sign: a car on an enamel plate.
  Poly sign = wobble(rectPoly(560, 8, 96, 44), rng, 0.6);
  drawShape(cr, sign, {.fill = pal::paper.darker(0.2), .rim = 2, .shade = 3, .outline = 2.4});
  Rng car = ctx.rng("sign car");
  cairo_save(cr);
  cairo_translate(cr, 608, 44);
  cairo_scale(cr, 0.42, 0.42);
  drawCar(cr, car, {.paint = Color::hex(0x3a5a7a), .roofRack = false});
  cairo_restore(cr);
  rustSpots(cr, rng, 608, 30, 46, 20, 4, 5);
  // A caged lamp over the door.
  strokeLine(cr, Poly{{607, 52}, {607, 60}}, 3, pal::ink);

  hangingLamp(cr, rng, 255, 70);
  finishPanel(c, ctx.seed("finish"), {{607, 70, 300, 0.9}, {255, 120, 260, 0.8}});
  save(ctx, c, 4);
}};

// ---- panel 5: the trader and the basement door --------------------------------------------------

const Register kPanel5{"bar", "panel 5 trader and basement", [](Context& ctx) {
  Canvas c(960, 640);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("room");
  room(c, rng);
  // Crates of goods on the left.
  Rng crates = ctx.rng("crates");
  // The first entry spells out its type so that the element type of the list can be deduced; the
  // others may then stay bare braces. The first two crates end at 470, the floor line, and the
  // third ends at 380, which is the top of the first, so it is stacked on it.
  for (auto [x, y, w, h] : {std::array<double, 4>{110, 380, 110, 90}, {220, 400, 90, 70}, {130, 300, 90, 80}}) {
    Poly crate = wobble(rectPoly(x, y, w, h), crates, 0.8);
    drawShape(cr, crate, {.fill = kWood.lighter(0.1), .rim = 2.5, .shade = 6, .outline = 2.4});
    strokeLine(cr, Poly{{x + 4, y + 4}, {x + w - 4, y + h - 4}}, 5, kWood.darker(0.2));
    inkOutline(cr, rectPoly(x + 6, y + 6, w - 12, h - 12), 1.4);
  }
  // Goods hung on the wall behind the trader: a gas mask, a flashlight, a coil of wire.
  shelf(cr, rng, 360, 600, 130);
  Poly mask = ellipsePoly(400, 100, 22, 26, 24);
  drawShape(cr, mask, {.fill = pal::concreteDark, .rim = 2, .shade = 4, .outline = 2.2});
  for (double side : {-1.0, 1.0}) fillPoly(cr, ellipsePoly(400 + side * 9, 92, 6, 7, 12), pal::skyMid.darker(0.2));
  Poly filter = ellipsePoly(400, 122, 9, 8, 14);
  drawShape(cr, filter, {.fill = pal::olivePaint, .rim = 1.5, .shade = 2, .outline = 1.8});
  limb(cr, Poly{{444, 120}, {494, 112}}, 12, pal::concrete.darker(0.1), 2);
  Poly lens = ellipsePoly(498, 111, 8, 9, 14);
  drawShape(cr, lens, {.fill = pal::sunGlow, .rim = 1, .shade = 1, .outline = 1.8});
  // Clearing the path first keeps the arc from being joined to a leftover point. The ring is
  // stroked twice on one path, 7 wide in ink and then 4 wide in rust, which leaves an ink edge of
  // 1.5 pixels on both sides; the preserve call is what keeps the path for the second stroke.
  cairo_new_path(cr);
  cairo_arc(cr, 558, 98, 20, 0, 2 * M_PI);
  setColor(cr, pal::ink);
  cairo_set_line_width(cr, 7);
  cairo_stroke_preserve(cr);
  setColor(cr, pal::rust);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);

  // The trader: a sly woman in a printed headscarf and a shawl, behind her stall.
  const double tx = 474, hy = 190, r = 33;
  // The trader is built up as scarf back, body, shawl, head, scarf front and earrings. The
  // earrings come last so the scarf does not cover them.
  headscarfBack(cr, rng, tx, hy, r, kScarf);
  Poly body = wobble(torso(tx, hy + r * 1.4, 132, 112, 350), rng, 1.0, 6);
  drawShape(cr, body, {.fill = kShawl, .rim = 3, .rimMix = 0.3, .shade = 9, .outline = 2.5});
  Poly shawl = wobble(polyOf({tx - 36,  hy + 40, tx + 36,  hy + 40, tx + 72,  hy + 56, tx + 82,  hy + 96, tx + 60, hy + 112, tx + 24,
                              hy + 104, tx,      hy + 124, tx - 24, hy + 104, tx - 60, hy + 112, tx - 82, hy + 96, tx - 72,  hy + 56}),
                      rng, 0.8, 6);
  drawShape(cr, shawl, {.fill = pal::ochre.darker(0.15), .rim = 2.5, .shade = 5, .outline = 2.3});
  for (double k : {0.3, 0.55}) {  // woven stripes of the shawl
    // Shrinks the already wobbled shawl towards the middle of its neckline, by 0.85 and 0.725, so
    // the stripes echo its uneven hem. The point of the hem, 84 pixels below the neckline, moves
    // up to about 71 and 61.
    Poly stripe = scaled(shawl, 1 - k * 0.5, 1 - k * 0.5, tx, hy + 40);
    inkOutline(cr, stripe, 1.4, true, pal::rust.alpha(0.6));
  }
  head(cr, rng, tx, hy, r, {.skin = kSkinPale, .look = -0.35, .smile = true, .lashes = true, .hair = Color::hex(0x3a2520)});
  headscarfFront(cr, rng, tx, hy, r, kScarf);
  for (double side : {-1.0, 1.0}) {
    Poly ring = ellipsePoly(tx + side * r * 0.9, hy + r * 0.45, 3.5, 5, 10);
    drawShape(cr, ring, {.fill = pal::ochre.lighter(0.35), .rim = 0, .shade = 0, .outline = 1.2});
  }
  // One hand counts coupons, the other rests on the stall.
  limb(cr, Poly{{tx - 58, hy + 70}, {tx - 74, hy + 120}, {tx - 30, 326}}, 22, kShawl);
  limb(cr, Poly{{tx + 58, hy + 70}, {tx + 80, hy + 118}, {tx + 60, 330}}, 22, kShawl);
  Poly coupons = polyOf({tx - 34, 318, tx - 4, 312, tx, 328, tx - 30, 334});
  fillPoly(cr, coupons, pal::paper.darker(0.15));
  inkOutline(cr, coupons, 1.4);
  hand(cr, tx - 26, 326, 10, kSkinPale);
  hand(cr, tx + 60, 332, 10, kSkinPale);

  // The stall: a plank counter with jars, batteries and a filter can on it.
  Poly front = wobble(rectPoly(354, 352, 246, kFloorY + 8 - 352), rng, 0.8);
  drawShape(cr, front, {.fill = kDarkWood.lighter(0.05), .rim = 3, .shade = 8, .outline = 2.5});
  for (double y = 378; y < kFloorY; y += 26) strokeLine(cr, wobbleLine({358, y}, {596, y}, rng, 0.5), 1.6, pal::ink.alpha(0.5));
  Poly top = wobble(rectPoly(344, 338, 266, 16), rng, 0.8);
  drawShape(cr, top, {.fill = kWood.lighter(0.1), .rim = 3, .shade = 5, .outline = 2.4});
  // Jars, cells and can all end at 338, the upper edge of the stall top, so their y and height
  // must be changed as a pair.
  for (double x : {372.0, 396.0}) {
    Poly jar = rectPoly(x, 306, 20, 32);
    drawShape(cr, jar, {.fill = pal::ochre.mix(pal::rust, 0.3).alpha(0.9), .rim = 1.5, .rimMix = 0.5, .shade = 3, .outline = 1.8});
    fillPoly(cr, rectPoly(x - 1, 302, 22, 6), pal::concreteDark);
  }
  for (double x : {540.0, 554.0, 568.0}) {
    Poly cell = rectPoly(x, 318, 11, 20);
    drawShape(cr, cell, {.fill = pal::olive.lighter(0.1), .rim = 1, .shade = 2, .outline = 1.4});
    fillPoly(cr, rectPoly(x + 3, 315, 5, 3), pal::concrete);
  }
  Poly can = rectPoly(584, 304, 20, 34);
  drawShape(cr, can, {.fill = pal::olivePaint.lighter(0.1), .rim = 1.5, .shade = 3, .outline = 1.8});

  // The basement door: an arched doorway of old brick, a low door of planks with iron straps
  // and a padlock, and a plate showing stairs going down.
  const double dx0 = 644, dx1 = 816, dtop = 80, dbottom = kFloorY + 4;
  Poly arch;
  // The brick arch is the door's half width of 86 plus an 18 pixel border, so 104. Its centre
  // falls at y = 80 + 104 = 184.
  const double rr = (dx1 - dx0) / 2 + 18;
  for (int i = 0; i <= 24; ++i) {
    double a = M_PI + M_PI * i / 24;
    arch.push_back({(dx0 + dx1) / 2 + std::cos(a) * rr, dtop + rr + std::sin(a) * rr});
  }
  arch.push_back({dx1 + 18, dbottom});
  arch.push_back({dx0 - 18, dbottom});
  drawShape(cr, wobble(arch, rng, 0.8), {.fill = pal::rust.darker(0.35), .rim = 3, .rimMix = 0.25, .shade = 8, .outline = 2.6});
  // Thirteen joints bound twelve bricks of 15 degrees, since both ends of the half circle are
  // drawn. They run inwards from the outer edge by the 18 pixels of the border.
  for (int i = 0; i < 13; ++i) {  // bricks of the arch
    double a = M_PI + M_PI * i / 12;
    Pt o{(dx0 + dx1) / 2 + std::cos(a) * rr, dtop + rr + std::sin(a) * rr};
    Pt in{(dx0 + dx1) / 2 + std::cos(a) * (rr - 18), dtop + rr + std::sin(a) * (rr - 18)};
    strokeLine(cr, Poly{o, in}, 1.6, pal::ink.alpha(0.6));
  }
  Poly door;
  const double dr = (dx1 - dx0) / 2;
  for (int i = 0; i <= 24; ++i) {
    double a = M_PI + M_PI * i / 24;
    // The extra 18 puts the door's centre at 80 + 86 + 18 = 184, the same as the arch's, so the
    // brick border keeps an even width all round the curve.
    door.push_back({(dx0 + dx1) / 2 + std::cos(a) * dr, dtop + dr + 18 + std::sin(a) * dr});
  }
  door.push_back({dx1, dbottom});
  door.push_back({dx0, dbottom});
  drawShape(cr, wobble(door, rng, 0.8), {.fill = kDarkWood, .rim = 3, .rimMix = 0.3, .shade = 8, .outline = 2.4});
  for (double px = dx0 + 24; px < dx1 - 4; px += 24) strokeLine(cr, wobbleLine({px, dtop + 40}, {px, dbottom - 4}, rng, 0.6), 1.6, pal::ink.alpha(0.55));
  // The upper strap at 190 lies just under the height where the curve begins, 184, so a full-width
  // bar fits the door there.
  for (double by : {dtop + 110, dbottom - 80}) {
    Poly strap = rectPoly(dx0 + 2, by, dx1 - dx0 - 4, 14);
    drawShape(cr, strap, {.fill = pal::concreteDark.darker(0.15), .rim = 1.5, .shade = 2, .outline = 1.8});
    for (double rx = dx0 + 14; rx < dx1 - 6; rx += 26) rivet(cr, rx, by + 7, 2.6);
  }
  Poly hasp = rectPoly(dx1 - 44, 286, 30, 12);
  drawShape(cr, hasp, {.fill = pal::concrete, .rim = 1.5, .shade = 2, .outline = 1.8});
  cairo_new_path(cr);
  // The upper half circle of the padlock's shackle, stroked twice like the coil of wire. Its top
  // overlaps the hasp and its ends stop at 304, where the lock body drawn next, starting at 302,
  // hides them.
  cairo_arc(cr, dx1 - 29, 304, 9, M_PI, 2 * M_PI);
  setColor(cr, pal::ink);
  cairo_set_line_width(cr, 6);
  cairo_stroke_preserve(cr);
  setColor(cr, pal::concrete);
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  Poly lock = rectPoly(dx1 - 42, 302, 26, 22);
  drawShape(cr, lock, {.fill = pal::ochre.darker(0.2), .rim = 1.5, .rimMix = 0.4, .shade = 3, .outline = 2});
  // The plate: white stairs stepping down to the right, an arrow pointing down.
  Poly plate = wobble(rectPoly(688, 16, 84, 48), rng, 0.6);
  drawShape(cr, plate, {.fill = pal::olivePaint.darker(0.2), .rim = 2, .shade = 3, .outline = 2.4});
  // Each tread is 16 pixels wide, with drops of 10, 10 and 8 down to the base at 56. The plate is
  // centred on x = 730, the same as the door beneath it.
  Poly stairs = polyOf({700, 28, 716, 28, 716, 38, 732, 38, 732, 48, 748, 48, 748, 56, 700, 56});
  fillPoly(cr, stairs, pal::paper.darker(0.1));
  Poly arrow = polyOf({752, 24, 760, 24, 760, 38, 766, 38, 756, 52, 746, 38, 752, 38});
  fillPoly(cr, arrow, pal::paper.darker(0.1));
  rustSpots(cr, rng, 730, 40, 40, 20, 3, 4);

  hangingLamp(cr, rng, 474, 58);
  // The lamp gets the strongest light, while the basement door at 0.45 and the crates at 0.4 stay
  // dimmer so that the trader stands out.
  finishPanel(c, ctx.seed("finish"), {{474, 110, 330}, {730, 260, 220, 0.45}, {200, 300, 200, 0.4}});
  save(ctx, c, 5);
}};

}  // namespace
}  // namespace assetgen
