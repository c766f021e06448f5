// Quest 1, the wiring puzzle: the engine bay of the barman's old car seen from above,
// and for each of the five wires a loose lead, the same lead plugged in, and its
// terminal. A wire and its terminal share a colour and a shape (red circle, yellow
// square, blue triangle, green diamond, white hexagon), so the player sees which goes
// where. All pictures are drawn on the 960 x 640 layout; the game stretches them over
// the screen and lays the loose wires and terminals over the bay in the same place.
//
// The push and miss sounds of the puzzles (quest 4 uses them too) are made here.
#include <algorithm>
#include <cmath>
#include <string>

#include "framework/context.h"
#include "framework/draw.h"
#include "framework/sound.h"
#include "framework/targets.h"

namespace assetgen {
namespace {

using namespace synth;

constexpr int kW = 960, kH = 640;

enum class Mark { Circle, Square, Triangle, Diamond, Hexagon };

struct WireLook {
  Pt end;       ///< the loose end: the game's touch point
  Pt terminal;  ///< its terminal: the game's touch point
  Pt outlet;    ///< where the lead leaves the junction block
  Color colour;
  Mark mark;
  Pt looseBend;            ///< a point the loose lead sags through
  Pt routeA, routeB;       ///< the plugged-in lead's bends (cubic control points)
  double plugAngle;        ///< the loose plug's heading, degrees
};

// The game's points, and how each lead runs. The leads leave a junction block at the
// front of the bay (bottom centre); plugged in, they run along the fenders.
const WireLook kLooks[5] = {
    {{440, 340}, {190, 70}, {470, 578}, Color::hex(0xc4452f), Mark::Circle, {500, 430}, {300, 520}, {230, 200}, -100},
    {{360, 390}, {110, 450}, {440, 578}, Color::hex(0xdcae2c), Mark::Square, {380, 520}, {330, 610}, {150, 560}, -140},
    {{580, 520}, {160, 230}, {500, 578}, Color::hex(0x3f72b6), Mark::Triangle, {560, 600}, {250, 600}, {200, 360}, -40},
    {{320, 470}, {820, 200}, {410, 578}, Color::hex(0x4f9c46), Mark::Diamond, {330, 560}, {720, 600}, {780, 340}, -170},
    {{610, 340}, {860, 370}, {530, 578}, Color::hex(0xe6dcc4), Mark::Hexagon, {640, 470}, {680, 560}, {820, 500}, -60},
};

// ---- shapes -----------------------------------------------------------------

Poly markPoly(Mark m, double cx, double cy, double r) {
  auto regular = [&](int n, double a0) {
    Poly p;
    for (int i = 0; i < n; ++i) {
      const double a = a0 + 2 * M_PI * i / n;
      p.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
    return p;
  };
  switch (m) {
  case Mark::Circle: return ellipsePoly(cx, cy, r * 0.92, r * 0.92, 36);
  case Mark::Square: return rectPoly(cx - r * 0.8, cy - r * 0.8, r * 1.6, r * 1.6);
  case Mark::Triangle: return translated(regular(3, -M_PI / 2), 0, r * 0.18);
  case Mark::Diamond: return regular(4, -M_PI / 2);
  case Mark::Hexagon: return regular(6, 0);
  }
  return {};
}

// ---- the lead -----------------------------------------------------------------

Pt bezier(Pt a, Pt b, Pt c, Pt d, double t) {
  const double u = 1 - t;
  return {u * u * u * a.x + 3 * u * u * t * b.x + 3 * u * t * t * c.x + t * t * t * d.x, u * u * u * a.y + 3 * u * u * t * b.y + 3 * u * t * t * c.y + t * t * t * d.y};
}

Poly curve(Pt a, Pt b, Pt c, Pt d) {
  Poly p;
  for (int i = 0; i <= 60; ++i) p.push_back(bezier(a, b, c, d, i / 60.0));
  return p;
}

/// A rubber-sleeved lead: a soft shadow on what lies beneath, the dark edge, the colour
/// and a light streak from the low sun on the upper left.
void drawLead(cairo_t* cr, const Poly& path, Color colour) {
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  strokeLine(cr, translated(path, 6, 8), 13, pal::ink.alpha(0.35));
  strokeLine(cr, path, 14, pal::ink);
  strokeLine(cr, path, 9, colour.darker(0.1));
  strokeLine(cr, translated(path, -1.5, -2), 3, colour.lighter(0.45).alpha(0.8));
}

/// The plug on a lead's end: a cap in the wire's own shape and colour with a brass pin.
void drawPlug(cairo_t* cr, Pt at, double angleDeg, const WireLook& w, bool seated) {
  const double r = seated ? 17 : 18;
  cairo_save(cr);
  cairo_translate(cr, at.x, at.y);
  if (!seated) {
    // Lying loose: the brass pin sticks out ahead of the cap.
    const double a = angleDeg * M_PI / 180;
    const Pt tip{std::cos(a) * (r + 14), std::sin(a) * (r + 14)};
    strokeLine(cr, {{4, 6}, {tip.x + 4, tip.y + 6}}, 8, pal::ink.alpha(0.3));
    strokeLine(cr, {{0, 0}, tip}, 8, pal::ink);
    strokeLine(cr, {{0, 0}, tip}, 5, pal::ochre.lighter(0.2));
    fillPoly(cr, translated(markPoly(w.mark, 0, 0, r), 5, 7), pal::ink.alpha(0.35));
  }
  const Poly cap = markPoly(w.mark, 0, 0, r);
  drawShape(cr, cap, {.fill = w.colour, .rim = 3, .rimMix = 0.45, .shade = 5, .shadeAlpha = 0.35, .outline = 2.5});
  // The boot's ridge and the contact in the middle.
  inkOutline(cr, markPoly(w.mark, 0, 0, r * 0.55), 1.5, true, w.colour.darker(0.45));
  fillPoly(cr, ellipsePoly(0, 0, 4, 4, 16), seated ? pal::ink : pal::ochre.lighter(0.1));
  cairo_restore(cr);
}

/// A terminal: a steel boss with a socket in the wire's shape, its collar painted in
/// the wire's colour, on a small bracket.
void drawTerminal(cairo_t* cr, Rng& rng, const WireLook& w) {
  const double cx = w.terminal.x, cy = w.terminal.y, r = 27;
  Poly bracket = wobble(rectPoly(cx - 34, cy - 30, 68, 60), rng, 0.8, 10);
  fillPoly(cr, translated(bracket, 5, 7), pal::ink.alpha(0.4));
  drawShape(cr, bracket, {.fill = pal::concrete.mix(pal::rust, 0.2), .rim = 2.5, .rimMix = 0.4, .shade = 6, .outline = 2.2});
  for (double bx : {cx - 27, cx + 27})
    for (double by : {cy - 23, cy + 23}) rivet(cr, bx, by, 2.4);
  const Poly collar = markPoly(w.mark, cx, cy, r);
  drawShape(cr, collar, {.fill = w.colour, .rim = 2.5, .rimMix = 0.4, .shade = 4, .outline = 2.5});
  const Poly socket = markPoly(w.mark, cx, cy, r * 0.66);
  fillPoly(cr, socket, pal::ink);
  edgeBand(cr, socket, 2, 2.5, pal::ink.lighter(0.25));
  fillPoly(cr, ellipsePoly(cx, cy, 4.5, 4.5, 16), pal::ochre);
}

/// The collar of a terminal with the plug pushed home.
void drawSeated(cairo_t* cr, const WireLook& w) {
  const double cx = w.terminal.x, cy = w.terminal.y;
  const Poly collar = markPoly(w.mark, cx, cy, 27);
  drawShape(cr, collar, {.fill = w.colour.darker(0.15), .rim = 2, .rimMix = 0.3, .shade = 3, .outline = 2.5});
  drawPlug(cr, {cx, cy}, 0, w, true);
}

// ---- the bay --------------------------------------------------------------------

/// A boxy part with a lit top edge and an ink outline.
void part(cairo_t* cr, Rng& rng, double x, double y, double w, double h, Color fill, double wob = 1.0) {
  Poly p = wobble(rectPoly(x, y, w, h), rng, wob, 12);
  fillPoly(cr, translated(p, 7, 9), pal::ink.alpha(0.45));
  drawShape(cr, p, {.fill = fill, .rim = 3, .rimMix = 0.35, .shade = 10, .shadeAlpha = 0.4, .outline = 2.5});
}

void drawBay(Canvas& c, Rng& rng, uint64_t grainSeed, uint64_t mottleSeed) {
  cairo_t* cr = c.cr();
  const Color paint = Color::hex(0x5d6a4a);        // the car's faded olive
  const Color iron = Color::hex(0x5f5a54);
  // The pit under the engine: dark, oily.
  setLinear(cr, 0, 0, 0, kH, {{0, pal::ink.lighter(0.12)}, {0.5, pal::darkUmber.darker(0.35)}, {1, pal::ink.lighter(0.05)}});
  cairo_paint(cr);

  // Inner fenders left and right, the bulkhead at the top, the front panel below.
  Poly leftFender = wobble(polyOf({0, 0, 250, 0, 250, 130, 215, 180, 215, 560, 250, 640, 0, 640}), rng, 1.5, 14);
  Poly rightFender = wobble(polyOf({960, 0, 715, 0, 715, 130, 745, 180, 745, 560, 715, 640, 960, 640}), rng, 1.5, 14);
  Poly bulkhead = wobble(rectPoly(230, -10, 500, 128), rng, 1.2, 14);
  for (const Poly* p : {&bulkhead, &leftFender, &rightFender}) {
    drawShape(cr, *p, {.fill = paint, .rim = 4, .rimMix = 0.3, .shade = 14, .shadeAlpha = 0.45, .outline = 3});
    cairo_save(cr);
    tracePoly(cr, *p);
    cairo_clip(cr);
    rustSpots(cr, rng, 480, 320, 480, 320, 40, 14);
    scratches(cr, rng, 0, 0, kW, kH, 60, 0.25);
    cairo_restore(cr);
  }
  // Spot welds along the fender seams.
  for (double y = 200; y < 560; y += 38) {
    rivet(cr, 228, y, 2.2);
    rivet(cr, 732, y, 2.2);
  }

  // The engine: block, head, valve cover with ribs, the round air filter on top.
  part(cr, rng, 285, 175, 390, 380, iron);
  part(cr, rng, 305, 205, 350, 240, iron.lighter(0.08));
  Poly cover = wobble(rectPoly(330, 225, 300, 190), rng, 0.8, 10);
  drawShape(cr, cover, {.fill = Color::hex(0x7a3b2a), .rim = 3, .rimMix = 0.35, .shade = 8, .outline = 2.5});
  for (double x = 350; x < 620; x += 30) {
    setColor(cr, pal::ink.alpha(0.35));
    cairo_rectangle(cr, x + 3, 240, 4, 160);
    cairo_fill(cr);
    setColor(cr, pal::paper.alpha(0.12));
    cairo_rectangle(cr, x, 240, 3, 160);
    cairo_fill(cr);
  }
  for (double x : {345.0, 615.0})
    for (double y : {240.0, 400.0}) rivet(cr, x, y, 4);
  // Spark plug wells along the block's left side, exhaust pipes on the right.
  for (int i = 0; i < 4; ++i) {
    const double y = 250 + i * 50;
    fillPoly(cr, ellipsePoly(300, y, 10, 10, 20), pal::ink);
    fillPoly(cr, ellipsePoly(299, y - 1, 5, 5, 12), pal::concrete);
    Poly pipe = wobble(rectPoly(660, y - 10, 60, 20), rng, 0.6, 8);
    drawShape(cr, pipe, {.fill = pal::rust, .rim = 2, .rimMix = 0.3, .shade = 4, .outline = 2});
  }
  // Radiator and fan at the front.
  part(cr, rng, 300, 560, 360, 90, pal::concrete.darker(0.2), 0.6);
  for (double x = 310; x < 650; x += 9) {
    setColor(cr, pal::ink.alpha(0.4));
    cairo_rectangle(cr, x, 566, 3, 74);
    cairo_fill(cr);
  }

  // The junction block the leads come from.
  part(cr, rng, 385, 570, 170, 44, Color::hex(0x3b3530), 0.5);
  for (const WireLook& w : kLooks) {
    fillPoly(cr, ellipsePoly(w.outlet.x, w.outlet.y + 6, 9, 6, 16), pal::ink);
    inkOutline(cr, ellipsePoly(w.outlet.x, w.outlet.y + 6, 9, 6, 16), 1.5, true, w.colour.darker(0.2));
  }

  // The devices that carry the terminals: fuse box, coil, battery, relay, headlamp plug.
  part(cr, rng, 130, 22, 125, 96, Color::hex(0x3c3f3a));          // fuse box (terminal 1)
  for (int i = 0; i < 5; ++i) {
    Poly fuse = rectPoly(140 + i * 12, 100, 8, 14);
    fillPoly(cr, fuse, pal::ochre);
  }
  Poly coil = wobble(rectPoly(95, 190, 130, 80), rng, 0.6, 10);    // coil (terminal 3)
  drawShape(cr, coil, {.fill = Color::hex(0x34383c), .rim = 4, .rimMix = 0.4, .shade = 10, .outline = 2.5});
  for (double x = 110; x < 215; x += 14) strokeLine(cr, {{x, 196}, {x, 264}}, 2, pal::paper.alpha(0.1));
  part(cr, rng, 30, 380, 175, 135, Color::hex(0x2f3236));          // battery (terminal 2)
  for (double x = 50; x < 200; x += 30) {
    fillPoly(cr, ellipsePoly(x + 8, 500, 8, 5, 12), pal::ink.lighter(0.2));
  }
  part(cr, rng, 770, 150, 105, 100, Color::hex(0x484a3f));         // relay (terminal 4)
  part(cr, rng, 800, 315, 125, 110, Color::hex(0x3e4240));         // headlamp plug (terminal 5)
  // The headlamp's bowl, half hidden at the right edge: a rusty shell, a rubber boot
  // in the middle.
  const Poly bowl = ellipsePoly(960, 520, 70, 70, 40);
  drawShape(cr, bowl, {.fill = pal::concrete.mix(pal::rust, 0.3).darker(0.25), .rim = 4, .rimMix = 0.35, .shade = 10, .outline = 3});
  for (double r : {52.0, 36.0}) inkOutline(cr, ellipsePoly(960, 520, r, r, 36), 1.6, true, pal::ink.alpha(0.6));
  drawShape(cr, ellipsePoly(960, 520, 22, 22, 24), {.fill = Color::hex(0x2f2b28), .rim = 2, .rimMix = 0.3, .shade = 3, .outline = 2});

  // Old oil and dirt, the lamp's glow from the upper left, dark corners.
  radialGlow(cr, 330, 120, 520, pal::sunGlow.alpha(0.18));
  mottle(c, 8, 6, 0.08, mottleSeed);
  vignette(c, 0.45);
  grain(c, 0.04, grainSeed);
}

const Register kEngine{"quest1", "engine bay", [](Context& ctx) {
  Canvas c(kW, kH);
  Rng rng = ctx.rng("bay");
  drawBay(c, rng, ctx.seed("grain"), ctx.seed("mottle"));
  ctx.jpg(c, playDir() + "quests/1/engine.jpg");
}};

const Register kWires{"quest1", "wires and terminals", [](Context& ctx) {
  for (int i = 0; i < 5; ++i) {
    const WireLook& w = kLooks[i];
    const std::string n = std::to_string(i + 1);
    {
      Canvas c(kW, kH);
      // Sagging through its bend to the loose end.
      const Pt mid = w.looseBend;
      Poly lead = curve(w.outlet, {w.outlet.x, (w.outlet.y + mid.y) / 2}, mid, w.end);
      drawLead(c.cr(), lead, w.colour);
      drawPlug(c.cr(), w.end, w.plugAngle, w, false);
      ctx.png(c, playDir() + "quests/1/wire" + n + "off.png");
    }
    {
      Canvas c(kW, kH);
      const Pt into{w.terminal.x, w.terminal.y};
      Poly lead = curve(w.outlet, w.routeA, w.routeB, into);
      drawLead(c.cr(), lead, w.colour);
      drawSeated(c.cr(), w);
      ctx.png(c, playDir() + "quests/1/wire" + n + "on.png");
    }
    {
      Canvas c(kW, kH);
      Rng rng = ctx.rng("terminal" + n);
      drawTerminal(c.cr(), rng, w);
      ctx.png(c, playDir() + "quests/1/" + n + "on.png");
    }
  }
}};

// ---- sounds -----------------------------------------------------------------------

/// A plug pushed home: a short metallic click with a little ring.
const Register kPush{"quest1", "push sound", [](Context& ctx) {
  Pcm p = Pcm::ofSeconds(1, 0.22);
  Rng rng = ctx.rng("push");
  Mono hiss = noise(p.frames(), rng);
  Biquad click = Biquad::bandpass(3200, 1.5);
  for (size_t i = 0; i < p.frames(); ++i) {
    const double t = static_cast<double>(i) / p.rate;
    const double snap = click.run(hiss[i]) * std::exp(-t * 90);
    const double ring = (std::sin(2 * M_PI * 1850 * t) + 0.5 * std::sin(2 * M_PI * 2710 * t)) * std::exp(-t * 28);
    const double thud = std::sin(2 * M_PI * 160 * t) * std::exp(-t * 40);
    p.data[i] = static_cast<float>(snap * 1.2 + ring * 0.35 + thud * 0.5);
  }
  normalizePeak(p, -3.0);
  fadeOut(p, 0.02);
  ctx.mp3(p, soundsDir() + "quests/1/push.mp3", 128);
}};

/// A wrong try: a dull double buzz, falling.
const Register kMiss{"quest1", "miss sound", [](Context& ctx) {
  Pcm p = Pcm::ofSeconds(1, 0.42);
  Biquad soft = Biquad::lowpass(1400, 0.8);
  for (size_t i = 0; i < p.frames(); ++i) {
    const double t = static_cast<double>(i) / p.rate;
    const double f = 150 - 40 * t;
    const double saw = 2 * (f * t - std::floor(f * t + 0.5));
    // Two bursts, each with 8 ms ramps so that neither edge clicks.
    auto burst = [t](double from, double to) { return std::clamp(std::min(t - from, to - t) / 0.008, 0.0, 1.0); };
    const double env = std::max(burst(0.0, 0.17), burst(0.21, 0.40)) * (1 - t / 0.42 * 0.5);
    p.data[i] = soft.run(static_cast<float>(saw * env));
  }
  normalizePeak(p, -3.0);
  fadeOut(p, 0.02);
  ctx.mp3(p, soundsDir() + "quests/1/miss.mp3", 128);
}};

}  // namespace
}  // namespace assetgen
