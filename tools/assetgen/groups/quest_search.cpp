// Group "quest search": the two places searched with the flashlight. The old checkpoint of
// quest 2 (its room, the hanging wreckage in front, the PDA), the bar's basement of quest 3
// (brick vaults, the shelves, the pipes in front, the 18 pieces of junk that hide things and
// the gas mask), the light's mask, and the four kinds of loot both places hold.
//
// Every picture of a place is drawn on the 960 x 640 layout and stretched to the screen by
// the game; the spots where things lie (listed in src/scenes/quest2.cpp and quest3.cpp) are
// points of that layout, so shelves, ledges and the floor are drawn where the spots are.
// The rooms are drawn as a torch sees them: near objects in their own colours, a little
// cold and dim, so that the light's circle shows real detail.
#include <cmath>
#include <functional>
#include <string>

#include "framework/context.h"
#include "framework/draw.h"
#include "framework/targets.h"

namespace assetgen {
namespace {

constexpr double kW = 960, kH = 640;
constexpr Color kSteel = Color::hex(0x8d8a84);
constexpr Color kGold = Color::hex(0xd9a93a);
constexpr Color kWood = Color::hex(0x7a5a3a);
constexpr Color kBrick = Color::hex(0x7c4632);
constexpr Color kTile = Color::hex(0x6f7a70);
constexpr Color kScreen = Color::hex(0x52d26a);

std::string questDir(int n) { return playDir() + "quests/" + std::to_string(n) + "/"; }

/// A wobbly plank from (x0, y) to (x1, y), `h` thick, in its own wood.
void plank(cairo_t* cr, Rng& rng, double x0, double x1, double y, double h, Color wood) {
  Poly p = wobble(rectPoly(x0, y, x1 - x0, h), rng, 0.8, 12);
  drawShape(cr, p, {.fill = wood, .rim = 2, .rimMix = 0.3, .shade = 3, .shadeAlpha = 0.3, .outline = 2});
  for (int i = 0; i < 3; ++i) {
    const double gx = rng.range(x0 + 10, x1 - 30);
    strokeLine(cr, Poly{{gx, y + h * 0.45}, {gx + rng.range(14, 40), y + h * 0.5}}, 1, pal::ink.alpha(0.35));
  }
}

/// A shelf board on two brackets, its top at y.
void shelfBoard(cairo_t* cr, Rng& rng, double x0, double x1, double y) {
  plank(cr, rng, x0, x1, y, 12, kWood);
  for (double bx : {x0 + 18, x1 - 30}) {
    Poly br = polyOf({bx, y + 12, bx + 12, y + 12, bx + 12, y + 40});
    drawShape(cr, br, {.fill = kSteel.darker(0.3), .rim = 0, .shade = 0, .outline = 1.8});
  }
}

/// Scattered litter on a floor band: papers, shards, dust.
void litter(cairo_t* cr, Rng& rng, double x0, double x1, double y0, double y1, int count) {
  for (int i = 0; i < count; ++i) {
    const double x = rng.range(x0, x1), y = rng.range(y0, y1), s = rng.range(5, 16);
    Poly p = wobble(rectPoly(x, y, s, s * rng.range(0.4, 0.9)), rng, 1.2, 4);
    const Color c = rng.chance(0.5) ? pal::paper.darker(0.45) : pal::concreteDark.darker(0.2);
    fillPoly(cr, p, c.alpha(0.75));
  }
}

// ---- quest 2: the old checkpoint -------------------------------------------------------

/// A steel locker, its top-left at (x, y).
void locker(cairo_t* cr, Rng& rng, double x, double y, double w, double h, Color paint, bool open) {
  Poly body = wobble(rectPoly(x, y, w, h), rng, 0.6, 12);
  drawShape(cr, body, {.fill = paint, .rim = 3, .rimMix = 0.3, .shade = 10, .outline = 2.5});
  if (open) {
    Poly inside = rectPoly(x + 6, y + 6, w - 12, h - 12);
    fillPoly(cr, inside, pal::ink.lighter(0.08));
    Poly door = polyOf({x + w - 2, y + 4, x + w + w * 0.45, y + 16, x + w + w * 0.45, y + h - 14, x + w - 2, y + h - 4});
    drawShape(cr, door, {.fill = paint.lighter(0.08), .rim = 2, .shade = 4, .outline = 2.2});
  } else {
    strokeLine(cr, Poly{{x + w / 2, y + 4}, {x + w / 2, y + h - 4}}, 1.6, pal::ink.alpha(0.6));
  }
  for (double vy = y + 14; vy < y + 40; vy += 7)
    for (double side : {0.2, 0.7}) strokeLine(cr, Poly{{x + w * side, vy}, {x + w * side + w * 0.16, vy}}, 1.4, pal::ink.alpha(0.6));
  rustSpots(cr, rng, x + w / 2, y + h * 0.8, w * 0.4, h * 0.15, 5, 5);
}

void checkpointRoom(Canvas& c, Context& ctx) {
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("room");
  // Walls: green-grey tiles below, peeling plaster above; a concrete floor from y 420.
  setLinear(cr, 0, 0, 0, 420, {{0, Color::hex(0x4a4f4a)}, {1, Color::hex(0x5d625a)}});
  cairo_rectangle(cr, 0, 0, kW, 420);
  cairo_fill(cr);
  for (double y = 250; y < 420; y += 24)
    for (double x = (static_cast<int>(y) / 24 % 2) * 12 - 12; x < kW; x += 24) {
      if (rng.chance(0.08)) continue;  // fallen tiles
      Poly t = rectPoly(x + 1, y + 1, 22, 22);
      fillPoly(cr, t, kTile.mix(pal::concreteDark, rng.range(0, 0.4)));
    }
  strokeLine(cr, Poly{{0, 248}, {kW, 248}}, 4, pal::ink.alpha(0.7));
  for (int i = 0; i < 9; ++i) {  // peeling plaster
    const double x = rng.range(0, kW), y = rng.range(20, 220);
    Poly p = wobble(ellipsePoly(x, y, rng.range(20, 60), rng.range(10, 26), 18), rng, 5, 8);
    fillPoly(cr, p, Color::hex(0x3b3d39));
    inkOutline(cr, p, 1.2, true, pal::ink.alpha(0.5));
  }
  setLinear(cr, 0, 420, 0, kH, {{0, Color::hex(0x5a5750)}, {1, Color::hex(0x3f3c37)}});
  cairo_rectangle(cr, 0, 420, kW, kH - 420);
  cairo_fill(cr);
  for (int i = 0; i < 7; ++i) {  // cracks in the floor
    Pt a{rng.range(0, kW), rng.range(440, 630)};
    strokeLine(cr, wobbleLine(a, {a.x + rng.range(-120, 120), a.y + rng.range(-20, 20)}, rng, 4, 10), 1.4, pal::ink.alpha(0.6));
  }
  strokeLine(cr, Poly{{0, 420}, {kW, 420}}, 3, pal::ink.alpha(0.8));

  // The barred window of the booth, night outside.
  Poly win = rectPoly(430, 60, 220, 150);
  fillPoly(cr, win, Color::hex(0x1f2a3a));
  radialGlow(cr, 560, 120, 120, pal::skyMid.alpha(0.35));
  for (int i = 0; i < 20; ++i) fillPoly(cr, ellipsePoly(rng.range(436, 644), rng.range(66, 150), 1, 1, 6), pal::paper.alpha(0.5));
  Poly hills = polyOf({430, 190, 480, 170, 540, 182, 600, 160, 650, 178, 650, 210, 430, 210});
  fillPoly(cr, hills, Color::hex(0x141b24));
  for (double x = 455; x < 650; x += 44) strokeLine(cr, Poly{{x, 60}, {x, 210}}, 5, kSteel.darker(0.35));
  Poly frame = rectPoly(424, 54, 232, 162);
  cairo_set_line_width(cr, 10);
  tracePoly(cr, frame);
  setColor(cr, kWood.darker(0.35));
  cairo_stroke(cr);
  inkOutline(cr, frame, 2);

  // A faded poster and a notice board.
  Poly poster = wobble(rectPoly(250, 120, 110, 150), rng, 1.0, 10);
  drawShape(cr, poster, {.fill = pal::paper.darker(0.42), .rim = 0, .shade = 4, .outline = 1.8});
  fillPoly(cr, rectPoly(266, 140, 78, 50), pal::rust.darker(0.2));
  for (double y = 204; y < 262; y += 10) strokeLine(cr, Poly{{266, y}, {344, y}}, 2, pal::ink.alpha(0.5));
  Poly board = rectPoly(690, 110, 130, 96);
  drawShape(cr, board, {.fill = Color::hex(0x7a6246), .rim = 2, .shade = 4, .outline = 2.2});
  for (int i = 0; i < 5; ++i) {
    Poly note = rectPoly(rng.range(696, 780), rng.range(116, 170), rng.range(22, 36), rng.range(18, 30));
    fillPoly(cr, note, pal::paper.darker(rng.range(0.3, 0.5)));
  }

  // Shelves high on the walls (spots at y 15 to 100).
  shelfBoard(cr, rng, 60, 240, 72);
  shelfBoard(cr, rng, 290, 420, 62);
  shelfBoard(cr, rng, 660, 800, 118);
  for (double x : {80.0, 200.0}) {
    Poly box = rectPoly(x, 40, 34, 32);
    drawShape(cr, box, {.fill = Color::hex(0x8c7450), .rim = 2, .shade = 3, .outline = 1.8});
  }
  Poly binder = rectPoly(330, 26, 18, 36);
  drawShape(cr, binder, {.fill = Color::hex(0x3c5a6e), .rim = 1, .shade = 2, .outline = 1.6});

  // Left: a filing cabinet with a drawer hanging open (spots at y 140, 440, 600 near x 110).
  Poly cab = wobble(rectPoly(40, 170, 150, 250), rng, 0.6, 12);
  drawShape(cr, cab, {.fill = Color::hex(0x6c6f66), .rim = 3, .shade = 10, .outline = 2.5});
  for (double y : {186.0, 266.0, 346.0}) {
    Poly drawer = rectPoly(52, y, 126, 64);
    drawShape(cr, drawer, {.fill = Color::hex(0x767a70), .rim = 2, .shade = 3, .outline = 1.8});
    strokeLine(cr, Poly{{100, y + 16}, {130, y + 16}}, 3, kSteel.darker(0.3));
  }
  Poly drawerOut = polyOf({56, 420, 190, 420, 214, 470, 74, 470});
  drawShape(cr, drawerOut, {.fill = Color::hex(0x7c8076), .rim = 2, .shade = 4, .outline = 2});
  litter(cr, rng, 20, 260, 470, 620, 26);

  // Middle: the guard's desk with a fallen chair and a dead radio (spots near 350-405, 285-600).
  Poly top = polyOf({250, 330, 520, 330, 540, 352, 232, 352});
  drawShape(cr, top, {.fill = kWood, .rim = 3, .shade = 5, .outline = 2.5});
  Poly front = rectPoly(242, 352, 290, 110);
  drawShape(cr, front, {.fill = kWood.darker(0.2), .rim = 1, .shade = 8, .outline = 2.5});
  Poly drawerD = rectPoly(420, 364, 96, 40);
  drawShape(cr, drawerD, {.fill = kWood.darker(0.1), .rim = 1, .shade = 2, .outline = 1.8});
  Poly radio = wobble(rectPoly(280, 290, 90, 40), rng, 0.5, 8);
  drawShape(cr, radio, {.fill = Color::hex(0x4f5542), .rim = 2, .shade = 4, .outline = 2.2});
  fillPoly(cr, ellipsePoly(300, 310, 12, 12, 16), pal::ink.lighter(0.15));
  strokeLine(cr, Poly{{350, 290}, {372, 250}}, 2, kSteel);
  Poly lamp = polyOf({456, 328, 470, 300, 500, 296, 510, 306, 480, 312, 470, 328});
  drawShape(cr, lamp, {.fill = Color::hex(0x2f4a3a), .rim = 1, .shade = 2, .outline = 1.8});
  for (int i = 0; i < 4; ++i) {
    Poly sheet = wobble(rectPoly(rng.range(380, 440), rng.range(318, 326), 30, 10), rng, 1, 6);
    fillPoly(cr, sheet, pal::paper.darker(0.35));
  }
  // The chair on its side.
  strokeLine(cr, Poly{{560, 560}, {640, 520}}, 8, kSteel.darker(0.25));
  strokeLine(cr, Poly{{560, 560}, {590, 600}}, 6, kSteel.darker(0.25));
  strokeLine(cr, Poly{{640, 520}, {668, 560}}, 6, kSteel.darker(0.25));
  Poly seat = polyOf({548, 540, 600, 514, 612, 532, 560, 560});
  drawShape(cr, seat, {.fill = Color::hex(0x5a3a2a), .rim = 2, .shade = 3, .outline = 2});
  litter(cr, rng, 260, 720, 480, 630, 30);

  // Right: lockers, one open, and sandbags by the door (spots near 670-920, 100-615).
  locker(cr, rng, 840, 150, 80, 270, Color::hex(0x55614f), false);
  locker(cr, rng, 760, 230, 70, 190, Color::hex(0x5e6854), true);
  for (int row = 0; row < 3; ++row)
    for (int i = 0; i < 4 - row; ++i) {
      const double cx = 740 + i * 56 + row * 28, cy = 600 - row * 32;
      Poly bag = wobble(ellipsePoly(cx, cy, 32, 18, 20), rng, 1.5, 6);
      drawShape(cr, bag, {.fill = Color::hex(0x8a7a58).darker(rng.range(0, 0.2)), .rim = 2, .shade = 5, .outline = 2});
    }
  // The striped barrier pole lying across the floor.
  Poly pole = polyOf({600, 446, 950, 470, 948, 484, 598, 460});
  drawShape(cr, pole, {.fill = pal::paper.darker(0.3), .rim = 1, .shade = 2, .outline = 2});
  cairo_save(cr);
  tracePoly(cr, pole);
  cairo_clip(cr);
  for (double x = 610; x < 960; x += 60) fillPoly(cr, polyOf({x, 440, x + 30, 440, x + 30, 490, x, 490}), pal::rust);
  cairo_restore(cr);
  inkOutline(cr, pole, 2);

  mottle(c, 12, 8, 0.08, ctx.seed("mottle"));
  vignette(c, 0.35);
  grain(c, 0.05, ctx.seed("grain"));
}

const Register kCheckpoint{"quest search", "checkpoint", [](Context& ctx) {
  Canvas c(static_cast<int>(kW), static_cast<int>(kH));
  checkpointRoom(c, ctx);
  ctx.jpg(c, questDir(2) + "dps.jpg");
}};

/// What hangs in front of the lit room: torn cables and a lamp from the ceiling, cobwebs in
/// the corners and the jamb of the door at the right edge. It keeps clear of the spots.
const Register kCheckpointFront{"quest search", "checkpoint front", [](Context& ctx) {
  Canvas c(static_cast<int>(kW), static_cast<int>(kH));
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("front");
  for (double x : {240.0, 520.0, 610.0}) {
    const double len = rng.range(60, 130);
    Poly cable = wobbleLine({x, -4}, {x + rng.range(-20, 20), len}, rng, 6, 12);
    strokeLine(cr, cable, 5, pal::ink);
    strokeLine(cr, cable, 2.4, Color::hex(0x3a3a3a));
  }
  // The lamp hangs from the middle of the ceiling on its cord.
  strokeLine(cr, Poly{{560, -2}, {560, 30}}, 2.5, pal::ink);
  Poly shade = polyOf({536, 30, 584, 30, 598, 52, 522, 52});
  drawShape(cr, shade, {.fill = Color::hex(0x3f4f45), .rim = 2, .shade = 3, .outline = 2.2});
  for (auto corner : {Pt{0, 0}, Pt{kW, 0}}) {
    const double dir = corner.x == 0 ? 1 : -1;
    for (int i = 1; i <= 5; ++i) {
      const double a = i * 0.3;
      strokeLine(cr, Poly{corner, {corner.x + dir * 130 * std::cos(a), 130 * std::sin(a)}}, 1, pal::paper.alpha(0.35));
    }
    for (double r : {40.0, 75.0, 110.0}) {
      Poly web;
      for (int i = 0; i <= 10; ++i) {
        const double a = i * 0.15;
        web.push_back({corner.x + dir * r * std::cos(a), r * std::sin(a)});
      }
      strokeLine(cr, web, 1, pal::paper.alpha(0.3));
    }
  }
  Poly jamb = wobble(rectPoly(938, 0, 30, kH), rng, 0.8, 14);
  drawShape(cr, jamb, {.fill = kWood.darker(0.3), .rim = 2, .shade = 0, .outline = 2.5});
  grain(c, 0.04, ctx.seed("grain"));
  ctx.png(c, questDir(2) + "fg.png");
}};

/// The lost seeker's PDA, lying on its back with the map still glowing: 77 x 27 on the
/// layout, drawn at twice that.
const Register kPda{"quest search", "pda", [](Context& ctx) {
  Canvas c(154, 54);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("pda");
  radialGlow(cr, 77, 30, 80, kScreen.alpha(0.35), 30);
  Poly body = wobble(polyOf({18, 12, 136, 8, 148, 40, 8, 46}), rng, 0.5, 6);
  drawShape(cr, body, {.fill = pal::olivePaint.darker(0.1), .rim = 2.5, .rimMix = 0.45, .shade = 4, .outline = 2.4});
  Poly screen = polyOf({34, 15, 104, 13, 110, 38, 28, 40});
  fillPoly(cr, screen, Color::hex(0x12301a));
  strokeLine(cr, Poly{{40, 34}, {58, 24}, {72, 28}, {90, 18}, {102, 20}}, 2, kScreen);
  fillPoly(cr, ellipsePoly(72, 28, 3, 2.5, 10), pal::sunGlow);
  inkOutline(cr, screen, 1.8);
  for (double x : {118.0, 130.0}) {
    Poly b = ellipsePoly(x, 26, 5, 4, 12);
    drawShape(cr, b, {.fill = x < 125 ? pal::rust : pal::ochre, .rim = 1, .shade = 1, .outline = 1.4});
  }
  strokeLine(cr, Poly{{128, 10}, {140, 2}}, 4, pal::ink.lighter(0.2));
  ctx.png(c, questDir(2) + "pda.png");
}};

/// The light: a soft-edged disc in the dark. The game scales it by 0.8 (a battery torch) or
/// 1.2 (the special flashlight); only where it is light does the search layer show.
const Register kLightMask{"quest search", "light mask", [](Context& ctx) {
  const int size = 400;
  Canvas c(size, size);
  c.fill(Color{0, 0, 0, 1});
  cairo_t* cr = c.cr();
  cairo_pattern_t* p = cairo_pattern_create_radial(size / 2.0, size / 2.0, 0, size / 2.0, size / 2.0, 190);
  cairo_pattern_add_color_stop_rgb(p, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(p, 0.72, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(p, 0.9, 0.55, 0.55, 0.55);
  cairo_pattern_add_color_stop_rgb(p, 1, 0, 0, 0);
  cairo_set_source(cr, p);
  cairo_arc(cr, size / 2.0, size / 2.0, 190, 0, 2 * M_PI);
  cairo_fill(cr);
  cairo_pattern_destroy(p);
  ctx.png(c, questDir(2) + "circlemask.png");
}};

// ---- the loot -----------------------------------------------------------------------------

/// One kind of loot, 57 x 31 on the layout, drawn at twice that around (57, 31).
void loot(Context& ctx, int kind, const std::function<void(cairo_t*, Rng&)>& draw) {
  Canvas c(114, 62);
  Rng rng = ctx.rng("loot " + std::to_string(kind));
  radialGlow(c.cr(), 57, 44, 54, pal::ink.alpha(0.5), 14);
  draw(c.cr(), rng);
  ctx.png(c, playDir() + "quests/all/" + std::to_string(kind) + ".png");
}

void tinCan(cairo_t* cr, Rng& rng, double x, double y, double tilt) {
  cairo_save(cr);
  cairo_translate(cr, x, y);
  cairo_rotate(cr, tilt);
  Poly body = rectPoly(-16, -19, 32, 38);
  drawShape(cr, body, {.fill = kSteel, .rim = 2, .rimMix = 0.5, .shade = 5, .outline = 2});
  Poly label = rectPoly(-16, -9, 32, 20);
  fillPoly(cr, label, pal::rust.lighter(0.1));
  fillPoly(cr, ellipsePoly(0, 1, 8, 5, 14), pal::paper.darker(0.1));
  inkOutline(cr, label, 1.4);
  drawShape(cr, ellipsePoly(0, -19, 16, 4, 20), {.fill = kSteel.lighter(0.2), .rim = 0, .shade = 0, .outline = 1.6});
  rustSpots(cr, rng, 0, 13, 12, 4, 2, 3);
  cairo_restore(cr);
}

const Register kLoot{"quest search", "loot", [](Context& ctx) {
  loot(ctx, 1, [](cairo_t* cr, Rng& rng) {  // tinned food
    tinCan(cr, rng, 40, 32, -0.08);
    tinCan(cr, rng, 76, 34, 0.12);
  });
  loot(ctx, 2, [](cairo_t* cr, Rng&) {  // a gold nut
    Poly hex;
    for (int i = 0; i < 6; ++i) hex.push_back({57 + std::cos(M_PI / 3 * i) * 26, 31 + std::sin(M_PI / 3 * i) * 22});
    drawShape(cr, hex, {.fill = kGold, .rim = 3, .rimMix = 0.55, .shade = 6, .shadeAlpha = 0.4, .outline = 2.4});
    Poly hole = ellipsePoly(57, 31, 10, 8.5, 20);
    fillPoly(cr, hole, pal::ink.lighter(0.1));
    inkOutline(cr, hole, 1.8);
    strokeLine(cr, Poly{{38, 20}, {46, 14}}, 2, pal::paper.alpha(0.8));
  });
  loot(ctx, 3, [](cairo_t* cr, Rng&) {  // a gold chain in a loose heap
    for (int i = 0; i < 10; ++i) {
      const double t = i / 9.0, x = 14 + t * 86, y = 34 + std::sin(t * M_PI * 2) * 12;
      const bool flat = i % 2 == 0;
      Poly link = ellipsePoly(x, y, flat ? 8 : 4, flat ? 5.5 : 7, 16);
      cairo_save(cr);
      tracePoly(cr, link);
      setColor(cr, pal::ink);
      cairo_set_line_width(cr, 5.5);
      cairo_stroke_preserve(cr);
      setColor(cr, kGold);
      cairo_set_line_width(cr, 3);
      cairo_stroke(cr);
      cairo_restore(cr);
    }
  });
  loot(ctx, 4, [](cairo_t* cr, Rng&) {  // a ring sausage
    Poly ring = {{16, 40}, {30, 20}, {57, 12}, {84, 20}, {98, 40}};
    strokeLine(cr, ring, 20, pal::ink);
    strokeLine(cr, ring, 15, Color::hex(0x8a3b2a));
    strokeLine(cr, Poly{{30, 17}, {57, 9}, {80, 15}}, 3, Color::hex(0xb8674a));
    for (double x : {38.0, 57.0, 76.0}) fillPoly(cr, ellipsePoly(x, 18, 2, 2, 8), pal::paper.alpha(0.6));
    strokeLine(cr, Poly{{12, 44}, {6, 54}}, 2, pal::paper.darker(0.2));
    strokeLine(cr, Poly{{102, 44}, {108, 54}}, 2, pal::paper.darker(0.2));
  });
}};

// ---- quest 3: the basement ---------------------------------------------------------------

/// Rows of bricks over the rectangle, each a little different.
void brickWall(cairo_t* cr, Rng& rng, double x0, double y0, double x1, double y1) {
  fillPoly(cr, rectPoly(x0, y0, x1 - x0, y1 - y0), Color::hex(0x3a2a22));
  const double bw = 48, bh = 20;
  int row = 0;
  for (double y = y0; y < y1; y += bh, ++row)
    for (double x = x0 - (row % 2) * bw / 2; x < x1; x += bw) {
      Poly b = wobble(rectPoly(x + 2, y + 2, bw - 4, bh - 4), rng, 0.6, 8);
      fillPoly(cr, b, kBrick.mix(pal::umber, rng.range(0.2, 0.6)).desaturate(0.3).darker(rng.range(0.25, 0.5)));
    }
}

void basementRoom(Canvas& c, Context& ctx) {
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("room");
  brickWall(cr, rng, 0, 0, kW, 470);
  // Two vaults of the ceiling.
  for (double cx : {240.0, 720.0}) {
    Poly vault;
    for (int i = 0; i <= 24; ++i) {
      const double a = M_PI * i / 24;
      vault.push_back({cx - 250 * std::cos(a), 120 - 110 * std::sin(a)});
    }
    vault.push_back({cx + 250, -10});
    vault.push_back({cx - 250, -10});
    fillPoly(cr, vault, Color::hex(0x2e2520));
    strokeLine(cr, Poly(vault.begin(), vault.begin() + 25), 6, pal::ink.alpha(0.8));
  }
  // Damp patches and a floor of old flagstones from y 470.
  for (int i = 0; i < 6; ++i) radialGlow(cr, rng.range(0, kW), rng.range(150, 450), rng.range(50, 110), Color::hex(0x1e2a22).alpha(0.5));
  setLinear(cr, 0, 470, 0, kH, {{0, Color::hex(0x4d463d)}, {1, Color::hex(0x37312b)}});
  cairo_rectangle(cr, 0, 470, kW, kH - 470);
  cairo_fill(cr);
  for (double y = 470; y < kH; y += 40)
    for (double x = rng.range(-40, 0); x < kW; x += rng.range(70, 110)) strokeLine(cr, Poly{{x, y}, {x + rng.range(-6, 6), y + 40}}, 1.6, pal::ink.alpha(0.5));
  for (double y = 510; y < kH; y += 40) strokeLine(cr, Poly{{0, y}, {kW, y}}, 1.4, pal::ink.alpha(0.4));
  strokeLine(cr, Poly{{0, 470}, {kW, 470}}, 3, pal::ink.alpha(0.8));

  // A small window high on the far wall, a grey glow from the yard.
  Poly win = rectPoly(600, 150, 90, 46);
  fillPoly(cr, win, Color::hex(0x50585c));
  radialGlow(cr, 645, 173, 90, pal::skyMid.alpha(0.25));
  for (double x = 618; x < 690; x += 18) strokeLine(cr, Poly{{x, 150}, {x, 196}}, 3, pal::ink);
  inkOutline(cr, win, 3);

  // The stairs down from the bar on the left and the old boiler on the right.
  for (int i = 0; i < 7; ++i) {
    Poly step = rectPoly(0, 200 + i * 38, 120 - i * 6, 38);
    drawShape(cr, step, {.fill = Color::hex(0x6a5e50).darker(i * 0.04), .rim = 2, .shade = 4, .outline = 2});
  }
  Poly boiler = wobble(rectPoly(800, 250, 140, 220), rng, 0.8, 12);
  drawShape(cr, boiler, {.fill = Color::hex(0x5b4a3c), .rim = 3, .shade = 10, .outline = 2.6});
  fillPoly(cr, rectPoly(830, 380, 80, 50), pal::ink.lighter(0.08));
  rustSpots(cr, rng, 870, 300, 60, 40, 8, 8);
  for (double y : {270.0, 330.0, 440.0}) strokeLine(cr, Poly{{800, y}, {940, y}}, 3, pal::ink.alpha(0.7));

  mottle(c, 12, 8, 0.1, ctx.seed("mottle"));
  vignette(c, 0.35);
  grain(c, 0.05, ctx.seed("grain"));
}

const Register kBasement{"quest search", "basement", [](Context& ctx) {
  Canvas c(static_cast<int>(kW), static_cast<int>(kH));
  basementRoom(c, ctx);
  ctx.jpg(c, questDir(3) + "bg.jpg");
}};

/// The middle layer: shelves along the walls, barrels and a workbench, where the spots of
/// the junk are (high shelves near y 70 to 100, a ledge near 190, the floor below 400).
const Register kBasementShelves{"quest search", "basement shelves", [](Context& ctx) {
  Canvas c(static_cast<int>(kW), static_cast<int>(kH));
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("shelves");
  shelfBoard(cr, rng, 10, 460, 124);
  shelfBoard(cr, rng, 840, 950, 104);
  shelfBoard(cr, rng, 120, 460, 230);
  shelfBoard(cr, rng, 700, 950, 230);
  for (int i = 0; i < 6; ++i) {  // jars on the shelves
    const double x = rng.range(130, 450);
    Poly jar = rectPoly(x, 206, 14, 24);
    drawShape(cr, jar, {.fill = Color::hex(0x6e7a5a).alpha(0.9), .rim = 1, .shade = 2, .outline = 1.4});
  }
  // A workbench in the middle.
  Poly bench = polyOf({470, 430, 680, 430, 690, 446, 460, 446});
  drawShape(cr, bench, {.fill = kWood, .rim = 3, .shade = 4, .outline = 2.4});
  for (double x : {480.0, 660.0}) {
    Poly leg = rectPoly(x, 446, 14, 80);
    drawShape(cr, leg, {.fill = kWood.darker(0.25), .rim = 1, .shade = 2, .outline = 2});
  }
  // Two barrels standing on the floor.
  for (double x : {610.0, 660.0}) {
    Poly barrel = wobble(rectPoly(x, 520, 44, 70), rng, 0.6, 8);
    drawShape(cr, barrel, {.fill = pal::rust.darker(0.15), .rim = 2.5, .shade = 6, .outline = 2.4});
    for (double y : {534.0, 576.0}) strokeLine(cr, Poly{{x, y}, {x + 44, y}}, 2, pal::ink.alpha(0.7));
  }
  grain(c, 0.04, ctx.seed("grain"));
  ctx.png(c, questDir(3) + "fg1.png");
}};

/// Over everything: pipes along the ceiling, cobwebs, the stair rail at the left edge.
const Register kBasementFront{"quest search", "basement front", [](Context& ctx) {
  Canvas c(static_cast<int>(kW), static_cast<int>(kH));
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("front");
  for (auto [y, w] : {std::pair{12.0, 16.0}, std::pair{34.0, 10.0}}) {
    strokeLine(cr, Poly{{-4, y}, {kW + 4, y}}, w + 4, pal::ink);
    strokeLine(cr, Poly{{-4, y}, {kW + 4, y}}, w, kSteel.darker(0.35));
    strokeLine(cr, Poly{{-4, y - w / 4}, {kW + 4, y - w / 4}}, 2, kSteel.lighter(0.1));
    for (double x = 80; x < kW; x += 220) {
      Poly clamp = rectPoly(x, y - w / 2 - 3, 10, w + 6);
      drawShape(cr, clamp, {.fill = pal::rust, .rim = 1, .shade = 1, .outline = 1.6});
    }
  }
  for (double x = 180; x < kW; x += 260) {  // drips
    strokeLine(cr, Poly{{x, 20}, {x, 44}}, 2, Color::hex(0x6a7a80).alpha(0.6));
    fillPoly(cr, ellipsePoly(x, 48, 2.5, 3.5, 8), Color::hex(0x8a9aa0).alpha(0.7));
  }
  for (auto corner : {Pt{0, 44}, Pt{kW, 44}}) {
    const double dir = corner.x == 0 ? 1 : -1;
    for (int i = 1; i <= 4; ++i) {
      const double a = i * 0.35;
      strokeLine(cr, Poly{corner, {corner.x + dir * 100 * std::cos(a), corner.y + 100 * std::sin(a)}}, 1, pal::paper.alpha(0.3));
    }
  }
  Poly rail = wobbleLine({0, 170}, {130, 450}, rng, 1.2, 14);
  strokeLine(cr, rail, 9, pal::ink);
  strokeLine(cr, rail, 5, kWood.darker(0.2));
  grain(c, 0.04, ctx.seed("grain"));
  ctx.png(c, questDir(3) + "fg2.png");
}};

/// The gas mask, a rubber face with two round glasses and a filter can: 82 x 50 on the
/// layout, drawn at twice that.
const Register kGasMask{"quest search", "gas mask", [](Context& ctx) {
  Canvas c(164, 100);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("mask");
  radialGlow(cr, 82, 70, 80, pal::ink.alpha(0.5), 26);
  strokeLine(cr, Poly{{30, 40}, {8, 30}, {6, 60}}, 6, pal::ink.lighter(0.2));
  Poly face = wobble(ellipsePoly(74, 48, 50, 40, 30), rng, 0.8, 6);
  drawShape(cr, face, {.fill = Color::hex(0x5a5e52), .rim = 3.5, .rimMix = 0.35, .shade = 8, .outline = 2.6});
  for (double side : {-1.0, 1.0}) {
    Poly eye = ellipsePoly(74 + side * 22, 38, 15, 13, 18);
    fillPoly(cr, eye, pal::skyMid.darker(0.1));
    radialGlow(cr, 70 + side * 22, 33, 10, pal::paper.alpha(0.5));
    cairo_set_line_width(cr, 4);
    tracePoly(cr, eye);
    setColor(cr, kSteel.darker(0.2));
    cairo_stroke(cr);
    inkOutline(cr, eye, 2);
  }
  Poly snout = ellipsePoly(76, 72, 14, 11, 16);
  drawShape(cr, snout, {.fill = kSteel.darker(0.3), .rim = 2, .shade = 2, .outline = 2});
  Poly can = wobble(rectPoly(96, 66, 56, 28), rng, 0.5, 6);
  drawShape(cr, can, {.fill = pal::olivePaint, .rim = 2.5, .rimMix = 0.4, .shade = 5, .outline = 2.2});
  for (double x : {108.0, 122.0, 136.0}) strokeLine(cr, Poly{{x, 67}, {x, 93}}, 1.6, pal::ink.alpha(0.5));
  ctx.png(c, questDir(3) + "gas-mask.png");
}};

// ---- the 18 covers ------------------------------------------------------------------------

/// What a cover is made of. Each cover is big enough to hide the gas mask (82 x 50) and
/// opaque over its middle, so nothing under it shows before it slides aside.
enum class Junk { Crate, Box, Planks, Tarp, Tyres, Sheet, Sack, Bricks };

void drawJunk(Canvas& c, Junk kind, Rng& rng) {
  cairo_t* cr = c.cr();
  const double w = c.width(), h = c.height();
  fillPoly(cr, ellipsePoly(w / 2 + 4, h - 8, w / 2 - 6, 8, 24), pal::ink.alpha(0.4));
  switch (kind) {
  case Junk::Crate: {
    Poly body = wobble(rectPoly(4, 6, w - 8, h - 14), rng, 0.8, 10);
    drawShape(cr, body, {.fill = kWood.mix(pal::ochre, rng.range(0, 0.3)), .rim = 3, .shade = 7, .outline = 2.6});
    for (double y = 6 + (h - 14) / 3; y < h - 10; y += (h - 14) / 3) strokeLine(cr, Poly{{6, y}, {w - 6, y}}, 2, pal::ink.alpha(0.6));
    strokeLine(cr, Poly{{8, 10}, {w - 8, h - 12}}, 7, kWood.darker(0.3));
    inkOutline(cr, body, 2.6);
    break;
  }
  case Junk::Box: {
    Poly body = wobble(polyOf({6, 18, w - 8, 12, w - 4, h - 8, 4, h - 6}), rng, 1, 10);
    drawShape(cr, body, {.fill = Color::hex(0x9a7f56), .rim = 3, .shade = 6, .outline = 2.4});
    Poly flap = polyOf({6, 18, w / 2, 14, w / 2 - 10, 2, 10, 6});
    drawShape(cr, flap, {.fill = Color::hex(0xaa8f64), .rim = 2, .shade = 2, .outline = 2});
    strokeLine(cr, Poly{{w / 2, 14}, {w / 2 + 2, h - 7}}, 6, Color::hex(0xc0b080).alpha(0.8));
    break;
  }
  case Junk::Planks: {
    const int n = 5;
    for (int i = 0; i < n; ++i) {
      const double y = 6 + i * (h - 14) / n, dx = rng.range(-6, 6);
      plank(cr, rng, 4 + std::max(0.0, dx), w - 4 + std::min(0.0, dx), y, (h - 14) / n + 2, kWood.darker(rng.range(0, 0.25)));
    }
    break;
  }
  case Junk::Tarp: {
    Poly tarp = wobble(polyOf({4, h - 6, 14, 20, 40, 6, w * 0.6, 12, w - 10, 4, w - 4, h - 6}), rng, 3, 8);
    drawShape(cr, tarp, {.fill = pal::oliveDark.lighter(0.1), .rim = 3, .shade = 8, .outline = 2.4});
    for (int i = 0; i < 4; ++i) {
      const double x = rng.range(20, w - 20);
      strokeLine(cr, Poly{{x, 14}, {x + rng.range(-14, 14), h - 8}}, 2, pal::ink.alpha(0.4));
    }
    break;
  }
  case Junk::Tyres: {
    for (int i = 0; i < 2; ++i) {
      const double cy = h - 16 - i * (h - 30) / 2.2;
      Poly tyre = ellipsePoly(w / 2, cy, w / 2 - 6, (h - 20) / 3, 30);
      drawShape(cr, tyre, {.fill = Color::hex(0x2f2d2b), .rim = 2.5, .rimMix = 0.25, .shade = 4, .outline = 2.4});
      Poly hole = ellipsePoly(w / 2, cy - 2, w / 5, (h - 20) / 9, 20);
      fillPoly(cr, hole, pal::ink);
      for (double a = 0; a < 2 * M_PI; a += 0.5)
        strokeLine(cr, Poly{{w / 2 + std::cos(a) * (w / 2 - 10), cy + std::sin(a) * ((h - 20) / 3 - 4)}, {w / 2 + std::cos(a) * (w / 2 - 16), cy + std::sin(a) * ((h - 20) / 3 - 8)}}, 1.6,
                   Color::hex(0x4a4642));
    }
    break;
  }
  case Junk::Sheet: {
    Poly sheet = wobble(polyOf({4, 12, w - 6, 4, w - 2, h - 10, 8, h - 4}), rng, 0.8, 12);
    drawShape(cr, sheet, {.fill = kSteel.mix(pal::rust, 0.35), .rim = 3, .rimMix = 0.4, .shade = 6, .outline = 2.4});
    for (double x = 16; x < w - 10; x += 14) strokeLine(cr, Poly{{x, 10}, {x + 2, h - 8}}, 2, pal::ink.alpha(0.35));
    cairo_save(cr);
    tracePoly(cr, sheet);
    cairo_clip(cr);
    rustSpots(cr, rng, w / 2, h / 2, w / 2.5, h / 3, 10, 9);
    cairo_restore(cr);
    break;
  }
  case Junk::Sack: {
    Poly sack = wobble(polyOf({10, h - 6, 4, h * 0.5, 18, 14, w * 0.45, 4, w * 0.7, 14, w - 6, h * 0.45, w - 8, h - 6}), rng, 2.5, 8);
    drawShape(cr, sack, {.fill = Color::hex(0x8c7a5c), .rim = 3, .shade = 8, .outline = 2.4});
    strokeLine(cr, Poly{{w * 0.38, 10}, {w * 0.52, 14}}, 4, pal::umber);
    for (int i = 0; i < 3; ++i) {
      const double x = rng.range(18, w - 24), y = rng.range(24, h - 20);
      fillPoly(cr, wobble(rectPoly(x, y, 16, 12), rng, 1, 4), Color::hex(0x7a6a4e));
    }
    break;
  }
  case Junk::Bricks: {
    const double bw = (w - 8) / 3, bh = (h - 12) / 3;
    for (int row = 0; row < 3; ++row)
      for (int i = 0; i < 3 - (row == 2 ? 1 : 0); ++i) {
        const double x = 4 + i * bw + (row == 2 ? bw / 2 : 0), y = h - 8 - (row + 1) * bh;
        Poly b = wobble(rectPoly(x, y, bw - 2, bh - 2), rng, 0.8, 6);
        drawShape(cr, b, {.fill = kBrick.mix(pal::lightRust, rng.range(0, 0.4)), .rim = 2, .shade = 3, .outline = 2});
      }
    break;
  }
  }
}

struct CoverLook {
  Junk kind;
  int w, h;  ///< natural size on the 960 x 640 layout
};

/// One look per spot, 1 to 18; neighbours differ so the room reads as a heap of junk.
constexpr CoverLook kCovers[18] = {
    {Junk::Crate, 116, 84}, {Junk::Tarp, 130, 80},  {Junk::Box, 110, 82},  {Junk::Sack, 112, 78},   {Junk::Planks, 124, 74}, {Junk::Bricks, 106, 78},
    {Junk::Tyres, 118, 92}, {Junk::Sheet, 126, 76}, {Junk::Box, 108, 80},  {Junk::Crate, 112, 80},  {Junk::Planks, 120, 72}, {Junk::Sack, 114, 82},
    {Junk::Sheet, 122, 80}, {Junk::Crate, 114, 86}, {Junk::Tarp, 124, 78}, {Junk::Bricks, 104, 80}, {Junk::Tyres, 116, 90},  {Junk::Box, 112, 82},
};

const Register kCoverPictures{"quest search", "covers", [](Context& ctx) {
  for (int i = 0; i < 18; ++i) {
    const CoverLook& look = kCovers[i];
    Canvas c(look.w, look.h);
    Rng rng = ctx.rng("cover " + std::to_string(i + 1));
    drawJunk(c, look.kind, rng);
    grain(c, 0.04, ctx.seed("grain " + std::to_string(i + 1)));
    ctx.png(c, questDir(3) + std::to_string(i + 1) + ".png");
  }
}};

}  // namespace
}  // namespace assetgen
