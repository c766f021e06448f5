// The race map: the wasteland around the bar as the screen of a hand-held PDA shows
// it, in relief with contour lines, and the ten places of the races where the game
// puts their markers: the road out of the old town by the bar (1), the poisoned woods
// (2), the radioactive zone (3), the river with its broken bridge (4), the anomaly field
// (5), the burning factory (6), the swamp (7), the old farm (8), the power depot (9)
// and the last city (10). Also the PDA's casing, its button and lamps, and the markers.
//
// The places are drawn from the same table of marker positions that the game reads
// (src/scenes/map_markers.h). The picture is drawn in "world" coordinates, the iPhone
// layout; each platform's map maps the world onto its own screen with the scale and
// offset that best fit its marker table, and every place is put exactly under the
// platform's own marker.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <tuple>

#include "framework/context.h"
#include "framework/draw.h"
#include "framework/noise.h"
#include "framework/scenery.h"
#include "framework/targets.h"
#include "framework/text.h"
#include "scenes/map_markers.h"

namespace assetgen {
namespace {

using Spots = std::array<Pt, 10>;

// World -> screen of one platform: X = ax * x + bx, Y = ay * y + by.
struct Fit {
  double ax = 1, bx = 0, ay = 1, by = 0;
  Pt toWorld(double X, double Y) const { return {(X - bx) / ax, (Y - by) / ay}; }
};

const tarvik::MarkerSpots& tableOf(const Platform& p) { return tarvik::markerSpotsFor(p.name == std::string_view("Android") ? "Android" : "iPhone"); }

// Least squares, each axis on its own, of the platform's markers against the world's.
Fit fitOf(const Platform& p) {
  const auto& world = tarvik::markerSpotsFor("iPhone");
  const auto& mine = tableOf(p);
  auto axis = [&](auto get, double& a, double& b) {
    double mw = 0, mm = 0;
    for (size_t i = 0; i < world.size(); ++i) {
      mw += get(world[i]);
      mm += get(mine[i]);
    }
    mw /= world.size();
    mm /= world.size();
    double cov = 0, var = 0;
    for (size_t i = 0; i < world.size(); ++i) {
      cov += (get(world[i]) - mw) * (get(mine[i]) - mm);
      var += (get(world[i]) - mw) * (get(world[i]) - mw);
    }
    a = cov / var;
    b = mm - a * mw;
  };
  Fit f;
  axis([](const tarvik::MarkerSpot& s) { return s.x; }, f.ax, f.bx);
  axis([](const tarvik::MarkerSpot& s) { return s.y; }, f.ay, f.by);
  return f;
}

// The places in world coordinates, each exactly under the platform's own marker.
Spots spotsOf(const Platform& p, const Fit& f) {
  Spots s;
  const auto& mine = tableOf(p);
  for (size_t i = 0; i < s.size(); ++i) s[i] = f.toWorld(mine[i].x, mine[i].y);
  return s;
}

// ---- the ground ---------------------------------------------------------------

// Relief: a height field shaded from the upper left, with contour lines.
void drawRelief(Canvas& c, Context& ctx, const Fit& f) {
  Noise2 hills(ctx.seed("relief"), 16, 16, 6);
  Noise2 dirt(ctx.seed("dirt"), 64, 64, 3);
  auto height = [&](double wx, double wy) { return hills.fbm(wx / 190.0 + 3.3, wy / 190.0 + 1.7, 4); };
  uint32_t* px = c.pixels();
  const int stride = c.stridePixels();
  const Color low = pal::olive.mix(pal::ochre, 0.3).mix(pal::concrete, 0.3), mid = pal::ochre.mix(pal::umber, 0.3).mix(pal::concrete, 0.35), high = pal::umber.mix(pal::concreteDark, 0.45);
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      Pt w = f.toWorld(x + 0.5, y + 0.5);
      double h = height(w.x, w.y);
      double dx = height(w.x + 1.5, w.y) - height(w.x - 1.5, w.y);
      double dy = height(w.x, w.y + 1.5) - height(w.x, w.y - 1.5);
      double t = std::clamp((h + 0.6) / 1.2, 0.0, 1.0);
      Color col = t < 0.5 ? low.mix(mid, t * 2) : mid.mix(high, (t - 0.5) * 2);
      double light = std::clamp(1.0 - 5.0 * (dx + dy), 0.84, 1.16);
      double d = dirt.fbm(w.x / 12.0, w.y / 12.0, 3);
      light *= 1.0 + 0.06 * d;
      // Contour lines every 0.1 of height, every fifth one stronger.
      double level = h * 10.0;
      double step = std::hypot(dx, dy) * 10.0 / 3.0 + 1e-9;  // levels per pixel
      double frac = std::abs(level - std::round(level));
      if (frac < step * 0.6) {
        bool major = static_cast<long>(std::lround(level)) % 5 == 0;
        light *= major ? 0.72 : 0.86;
      }
      auto ch = [&](double v) { return static_cast<uint32_t>(std::clamp(v * light, 0.0, 1.0) * 255.0 + 0.5); };
      px[static_cast<size_t>(y) * static_cast<size_t>(stride) + static_cast<size_t>(x)] = 0xff000000u | (ch(col.r) << 16) | (ch(col.g) << 8) | ch(col.b);
    }
  }
  c.markDirty();
}

// A smooth curve through the points (Catmull-Rom), as a polyline.
Poly smoothPath(const Poly& pts, int steps = 10) {
  Poly out;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    Pt p0 = pts[i == 0 ? 0 : i - 1], p1 = pts[i], p2 = pts[i + 1], p3 = pts[std::min(i + 2, pts.size() - 1)];
    for (int k = 0; k < steps; ++k) {
      double t = static_cast<double>(k) / steps, t2 = t * t, t3 = t2 * t;
      out.push_back({0.5 * (2 * p1.x + (-p0.x + p2.x) * t + (2 * p0.x - 5 * p1.x + 4 * p2.x - p3.x) * t2 + (-p0.x + 3 * p1.x - 3 * p2.x + p3.x) * t3),
                     0.5 * (2 * p1.y + (-p0.y + p2.y) * t + (2 * p0.y - 5 * p1.y + 4 * p2.y - p3.y) * t2 + (-p0.y + 3 * p1.y - 3 * p2.y + p3.y) * t3)});
    }
  }
  out.push_back(pts.back());
  return out;
}

void strokePath(cairo_t* cr, const Poly& p, double width, Color c, const std::vector<double>& dash = {}) {
  cairo_save(cr);
  cairo_new_path(cr);
  tracePoly(cr, p, false);
  setColor(cr, c);
  cairo_set_line_width(cr, width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  if (!dash.empty()) cairo_set_dash(cr, dash.data(), static_cast<int>(dash.size()), 0);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// A soft tinted area: a region of the map that has a character of its own.
void region(cairo_t* cr, Rng& rng, Pt at, double rx, double ry, Color c) {
  for (int i = 0; i < 5; ++i) {
    double ox = rng.range(-rx * 0.35, rx * 0.35), oy = rng.range(-ry * 0.35, ry * 0.35);
    radialGlow(cr, at.x + ox, at.y + oy, rx * rng.range(0.6, 0.9), c, ry * rng.range(0.6, 0.9));
  }
}

// The river from the north edge down to the broken bridge, then west.
Poly riverPath(const Spots& s) { return smoothPath({{566, -30}, {552, 50}, {536, 118}, s[3], {496, 201}, {452, 214}, {398, 222}, {330, 238}, {252, 264}, {170, 300}, {86, 322}, {-40, 334}}); }

void drawRoads(cairo_t* cr, Rng& rng, const Spots& s) {
  Color dust = pal::paper.mix(pal::ochre, 0.45);
  auto road = [&](Pt a, Pt b, double bend, double width) {
    Pt m{(a.x + b.x) / 2, (a.y + b.y) / 2};
    double dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
    Pt mid{m.x - dy / len * bend, m.y + dx / len * bend};
    Poly p = smoothPath({a, mid, b}, 12);
    strokePath(cr, p, width + 2.5, pal::ink.alpha(0.35));
    strokePath(cr, p, width, dust.alpha(0.85));
  };
  // From race to race, and a few tracks off the map.
  const double bends[9] = {-10, 8, 12, -14, 10, 16, -12, 12, -10};
  for (int i = 0; i + 1 < 10; ++i) road(s[i], s[i + 1], bends[i], 2.6);
  road({-40, 250}, s[0], 12, 3.2);     // the old highway from the west into the town
  road(s[9], {760, 700}, -20, 3.2);    // out of the city to the south
  road(s[7], {1010, 420}, 10, 2.4);    // the farm track to the east
  road(s[4], {700, -40}, 8, 2.2);
  (void)rng;
}

void drawRailway(cairo_t* cr, const Spots& s) {
  Poly rail = smoothPath({{-40, 130}, {120, 140}, {280, 158}, {s[0].x + 8, s[0].y - 22}, {500, 142}, {580, 92}, {700, 60}, {1010, 40}});
  strokePath(cr, rail, 4.2, pal::ink.alpha(0.8));
  strokePath(cr, rail, 2.0, pal::paper.alpha(0.8), {6, 6});
}

void drawRiver(cairo_t* cr, const Spots& s) {
  Poly river = riverPath(s);
  Color water = pal::skyTop.mix(pal::concreteDark, 0.35);
  strokePath(cr, river, 17, pal::ink.alpha(0.55));
  strokePath(cr, river, 13, water);
  strokePath(cr, translated(river, -1.5, -1.5), 4, water.lighter(0.25).alpha(0.6));
  // Reeds along the banks as a faint fringe.
  strokePath(cr, river, 24, pal::olive.alpha(0.18));
}

// ---- the places -----------------------------------------------------------------

void house(cairo_t* cr, Pt c, double w, double h, double angle, Color roof) {
  cairo_save(cr);
  cairo_translate(cr, c.x, c.y);
  cairo_rotate(cr, angle);
  fillPoly(cr, rectPoly(-w / 2 + 2, -h / 2 + 2, w, h), pal::ink.alpha(0.45));  // shadow to the lower right
  Poly r = rectPoly(-w / 2, -h / 2, w, h);
  fillPoly(cr, r, roof);
  fillPoly(cr, rectPoly(-w / 2, -h / 2, w, h / 2), roof.lighter(0.12));  // the ridge splits the roof
  inkOutline(cr, r, 1.2);
  cairo_restore(cr);
}

void drawTown(cairo_t* cr, Rng& rng, Pt at) {
  // The old town west of the bar: a few rows of houses, most without roofs.
  for (int i = 0; i < 16; ++i) {
    Pt c{at.x - 80 + rng.range(-26, 26) + (i % 4) * 16, at.y - 30 + (i / 4) * 15 + rng.range(-3, 3)};
    house(cr, c, rng.range(8, 13), rng.range(6, 9), -0.15, (rng.chance(0.6) ? pal::concrete : pal::rust).darker(0.15));
  }
  // The bar: the old railway canteen, its windows still lit.
  radialGlow(cr, at.x + 20, at.y - 24, 22, pal::windowWarm.alpha(0.5));
  house(cr, {at.x + 20, at.y - 24}, 20, 10, -0.12, pal::rust.mix(pal::ochre, 0.3));
}

void drawWoods(cairo_t* cr, Rng& rng, Pt at) {
  const Color sick = Color::hex(0x7b8557).mix(pal::deadWood, 0.35);
  for (int i = 0; i < 170; ++i) {
    double a = rng.range(0, 2 * M_PI), r = std::sqrt(rng.uniform());
    Pt c{at.x - 6 + std::cos(a) * r * 78, at.y + 18 + std::sin(a) * r * 42};
    double cr0 = rng.range(3.5, 6.5);
    Color col = rng.chance(0.3) ? pal::deadWood.darker(0.1) : sick.darker(rng.range(0, 0.25));
    fillPoly(cr, ellipsePoly(c.x + 1.8, c.y + 1.8, cr0, cr0, 12), pal::ink.alpha(0.35));
    fillPoly(cr, ellipsePoly(c.x, c.y, cr0, cr0, 12), col);
    fillPoly(cr, ellipsePoly(c.x - cr0 * 0.3, c.y - cr0 * 0.3, cr0 * 0.45, cr0 * 0.45, 10), col.lighter(0.2));
  }
}

void trefoil(cairo_t* cr, Pt c, double r, Color col) {
  fillPoly(cr, ellipsePoly(c.x, c.y, r * 1.15, r * 1.15, 24), pal::ink.alpha(0.8));
  setColor(cr, col);
  for (int i = 0; i < 3; ++i) {
    double a = -M_PI / 2 + 2 * M_PI * i / 3;
    cairo_new_path(cr);
    cairo_move_to(cr, c.x, c.y);
    cairo_arc(cr, c.x, c.y, r, a - 0.5, a + 0.5);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  fillPoly(cr, ellipsePoly(c.x, c.y, r * 0.22, r * 0.22, 12), col);
}

void drawZone(cairo_t* cr, Rng& rng, Pt at) {
  const Color glow = Color::hex(0xc4cf4a);
  radialGlow(cr, at.x, at.y, 60, glow.alpha(0.5), 48);
  // Dead stains and the fence around it.
  for (int i = 0; i < 8; ++i) {
    Rng blob = rng.fork();
    Pt c{at.x + rng.range(-34, 34), at.y + rng.range(-24, 24)};
    fillPoly(cr, wobble(ellipsePoly(c.x, c.y, rng.range(6, 12), rng.range(4, 8), 16), blob, 1.5, 4), Color::hex(0x9aa23a).alpha(0.5));
  }
  cairo_save(cr);
  cairo_translate(cr, at.x, at.y);
  cairo_scale(cr, 1.0, 0.8);
  cairo_new_path(cr);
  cairo_arc(cr, 0, 0, 46, 0, 2 * M_PI);
  cairo_restore(cr);
  const double dash[] = {4, 3};
  cairo_set_dash(cr, dash, 2, 0);
  setColor(cr, pal::ink.alpha(0.85));
  cairo_set_line_width(cr, 1.6);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  for (double a : {0.6, 2.4, 4.0, 5.4}) trefoil(cr, {at.x + std::cos(a) * 46, at.y + std::sin(a) * 37}, 5, glow);
}

void drawBridge(cairo_t* cr, Pt at) {
  // The road's bridge over the river, its middle span fallen in.
  cairo_save(cr);
  cairo_translate(cr, at.x, at.y);
  cairo_rotate(cr, -0.95);
  for (double side : {-1.0, 1.0}) {
    Poly deck = rectPoly(side < 0 ? -22 : 6, -4, 16, 8);
    fillPoly(cr, translated(deck, 1.5, 1.5), pal::ink.alpha(0.5));
    drawShape(cr, deck, {.fill = pal::concrete, .rim = 1, .shade = 0, .outline = 1.3});
  }
  // The broken ends and a piece in the water.
  strokeLine(cr, {{-6, -4}, {-4, 0}, {-6, 4}}, 1.3, pal::ink);
  strokeLine(cr, {{6, -4}, {4, 0}, {6, 4}}, 1.3, pal::ink);
  fillPoly(cr, polyOf({-2, -2, 3, -3, 2, 3, -3, 2}), pal::concreteDark);
  cairo_restore(cr);
}

void drawAnomalies(cairo_t* cr, Rng& rng, Pt at) {
  const Color violet = Color::hex(0x9a86b8), cyan = Color::hex(0x8fb8c0);
  radialGlow(cr, at.x, at.y, 62, violet.alpha(0.35), 44);
  for (int i = 0; i < 9; ++i) {
    Pt c{at.x + rng.range(-52, 52), at.y + rng.range(-34, 34)};
    double r = rng.range(5, 11);
    // A crater with a lit rim, and the ripples of the anomaly around it.
    fillPoly(cr, ellipsePoly(c.x, c.y, r, r * 0.8, 20), pal::ink.alpha(0.5));
    edgeBand(cr, ellipsePoly(c.x, c.y, r, r * 0.8, 20), 1.5, 1.5, pal::paper.alpha(0.3));
    for (int k = 1; k <= 3; ++k) {
      cairo_new_path(cr);
      cairo_arc(cr, c.x, c.y, r + k * 4.5, 0, 2 * M_PI);
      setColor(cr, (k % 2 ? violet : cyan).lighter(0.2).alpha(0.55 - k * 0.12));
      cairo_set_line_width(cr, 1.2);
      cairo_stroke(cr);
    }
  }
}

void drawFactory(Canvas& c, cairo_t* cr, Rng& rng, Pt at) {
  (void)c;
  // Fire and smoke first: the plume drifts to the east over the works.
  radialGlow(cr, at.x + 10, at.y + 4, 62, Color::hex(0xe0662a).alpha(0.6), 48);
  for (int i = 0; i < 14; ++i) {
    double t = i / 13.0;
    radialGlow(cr, at.x + 20 + t * 150, at.y - 30 + t * 30 + rng.range(-6, 6), 16 + t * 30, pal::ink.mix(pal::concreteDark, 0.5).alpha(0.55 - t * 0.3));
  }
  const double ang = 0.12;
  struct Hall {
    double x, y, w, h;
  };
  const Hall halls[] = {{-46, -30, 34, 18}, {-8, -36, 26, 14}, {24, -28, 30, 20}, {-44, 8, 24, 30}, {-14, 14, 40, 16}, {30, 6, 20, 28}, {-20, -10, 16, 12}};
  for (const Hall& hall : halls) {
    Pt hc{at.x + hall.x + hall.w / 2, at.y + hall.y + hall.h / 2};
    Color roof = (rng.chance(0.5) ? pal::concrete : pal::rust.mix(pal::concreteDark, 0.4)).darker(rng.range(0, 0.2));
    house(cr, hc, hall.w, hall.h, ang, roof);
  }
  // Chimneys, one still burning.
  for (auto [x, y] : {std::pair{-26.0, -44.0}, {14.0, -46.0}, {48.0, -4.0}}) {
    fillPoly(cr, ellipsePoly(at.x + x + 2, at.y + y + 2, 4.5, 4.5, 14), pal::ink.alpha(0.5));
    fillPoly(cr, ellipsePoly(at.x + x, at.y + y, 4.5, 4.5, 14), pal::concreteDark);
    fillPoly(cr, ellipsePoly(at.x + x, at.y + y, 2, 2, 10), pal::ink);
  }
  radialGlow(cr, at.x + 14, at.y - 46, 12, Color::hex(0xf4a03a).alpha(0.9));
  radialGlow(cr, at.x + 30, at.y + 18, 10, Color::hex(0xf4a03a).alpha(0.8));
}

void drawSwamp(cairo_t* cr, Rng& rng, Pt at) {
  const Color bog = Color::hex(0x4f5631), pool = Color::hex(0x3c4a44);
  for (int i = 0; i < 14; ++i) {
    Rng wob = rng.fork();
    Pt c{at.x + rng.range(-64, 64), at.y + rng.range(-38, 38)};
    double rx = rng.range(12, 26), ry = rx * rng.range(0.5, 0.8);
    fillPoly(cr, wobble(ellipsePoly(c.x, c.y, rx, ry, 20), wob, rx * 0.2, 4), bog.alpha(0.7));
  }
  for (int i = 0; i < 10; ++i) {
    Rng wob = rng.fork();
    Pt c{at.x + rng.range(-56, 56), at.y + rng.range(-32, 32)};
    double rx = rng.range(4, 11);
    Poly p = wobble(ellipsePoly(c.x, c.y, rx, rx * 0.6, 16), wob, rx * 0.2, 3);
    fillPoly(cr, p, pool);
    edgeBand(cr, p, 1, 1, pal::skyMid.alpha(0.5));
  }
  // Reeds: short strokes.
  for (int i = 0; i < 60; ++i) {
    double x = at.x + rng.range(-66, 66), y = at.y + rng.range(-40, 40);
    strokeLine(cr, {{x, y}, {x + rng.range(-1, 1), y - rng.range(2, 4)}}, 1.0, pal::oliveDark.darker(0.3));
  }
}

void drawFarm(cairo_t* cr, Rng& rng, Pt at) {
  // Field parcels with furrows, the farmyard in the middle.
  struct Field {
    double x, y, w, h, a;
    Color c;
  };
  const Field fields[] = {
      {-70, -44, 54, 36, 0.2, pal::ochre},           {-12, -52, 50, 30, 0.2, pal::olive}, {40, -40, 40, 44, 0.2, pal::umber.lighter(0.1)}, {-66, 0, 46, 40, 0.2, pal::olive.lighter(0.1)},
      {26, 12, 50, 36, 0.2, pal::ochre.darker(0.1)}, {-16, 26, 40, 30, 0.2, pal::umber}};
  for (const Field& f : fields) {
    cairo_save(cr);
    cairo_translate(cr, at.x + f.x + f.w / 2, at.y + f.y + f.h / 2);
    cairo_rotate(cr, f.a);
    Poly r = rectPoly(-f.w / 2, -f.h / 2, f.w, f.h);
    fillPoly(cr, r, f.c.alpha(0.75));
    cairo_save(cr);
    tracePoly(cr, r);
    cairo_clip(cr);
    for (double x = -f.w / 2 + 2; x < f.w / 2; x += 4) strokeLine(cr, {{x, -f.h / 2}, {x, f.h / 2}}, 1.0, pal::ink.alpha(0.22));
    cairo_restore(cr);
    inkOutline(cr, r, 1.0, true, pal::ink.alpha(0.5));
    cairo_restore(cr);
  }
  house(cr, {at.x - 6, at.y - 6}, 18, 10, 0.2, pal::rust.darker(0.1));   // the barn
  house(cr, {at.x + 14, at.y + 2}, 10, 8, 0.2, pal::concrete.darker(0.1));
  fillPoly(cr, ellipsePoly(at.x - 22 + 1.5, at.y + 8 + 1.5, 5, 5, 16), pal::ink.alpha(0.5));
  drawShape(cr, ellipsePoly(at.x - 22, at.y + 8, 5, 5, 16), {.fill = pal::concrete, .rim = 1, .shade = 0, .outline = 1.2});
  (void)rng;
}

void pylonLine(cairo_t* cr, Pt a, Pt b) {
  strokePath(cr, {a, b}, 1.0, pal::ink.alpha(0.4));
  double len = std::hypot(b.x - a.x, b.y - a.y);
  for (double d = 14; d < len - 6; d += 26) {
    Pt p{a.x + (b.x - a.x) * d / len, a.y + (b.y - a.y) * d / len};
    strokeLine(cr, {{p.x - 2, p.y - 2}, {p.x + 2, p.y + 2}}, 1.0, pal::ink.alpha(0.6));
    strokeLine(cr, {{p.x - 2, p.y + 2}, {p.x + 2, p.y - 2}}, 1.0, pal::ink.alpha(0.6));
  }
}

void drawDepot(cairo_t* cr, Rng& rng, const Spots& s) {
  Pt at = s[8];
  // Lines out of the depot: to the factory, to the city and off the map.
  pylonLine(cr, {at.x + 10, at.y - 20}, {s[5].x + 20, s[5].y + 24});
  pylonLine(cr, {at.x - 24, at.y + 16}, {s[9].x + 34, s[9].y - 20});
  pylonLine(cr, {at.x + 34, at.y + 8}, {1010, at.y + 90});
  pylonLine(cr, {at.x - 30, at.y - 10}, {-40, at.y + 40});
  cairo_save(cr);
  cairo_translate(cr, at.x, at.y);
  cairo_rotate(cr, -0.1);
  Poly yard = rectPoly(-42, -30, 84, 60);
  fillPoly(cr, yard, pal::concreteDark.alpha(0.55));
  // Transformers in rows, the busbars over them.
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 5; ++k) {
      Poly t = rectPoly(-36 + k * 15, -24 + r * 18, 9, 9);
      fillPoly(cr, translated(t, 1.2, 1.2), pal::ink.alpha(0.5));
      drawShape(cr, t, {.fill = pal::concrete.darker(rng.range(0, 0.2)), .rim = 0.8, .shade = 0, .outline = 1.0});
    }
  for (int r = 0; r < 3; ++r) strokeLine(cr, {{-40, -15.5 + r * 18}, {40, -15.5 + r * 18}}, 0.8, pal::ink.alpha(0.7));
  const double dash[] = {3, 2};
  cairo_new_path(cr);
  tracePoly(cr, yard);
  cairo_set_dash(cr, dash, 2, 0);
  setColor(cr, pal::ink);
  cairo_set_line_width(cr, 1.4);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void drawCity(cairo_t* cr, Rng& rng, Pt at) {
  // Blocks of flats along a skewed grid of streets, many of them ruins.
  cairo_save(cr);
  cairo_translate(cr, at.x, at.y + 24);
  cairo_rotate(cr, -0.14);
  fillPoly(cr, wobble(ellipsePoly(0, 10, 175, 92, 40), rng, 6, 20), pal::concreteDark.mix(pal::umber, 0.3).alpha(0.55));
  for (double gy = -80; gy < 110; gy += 20) {
    for (double gx = -170; gx < 170; gx += 24) {
      double dx = gx / 175, dy = (gy - 10) / 92;
      if (dx * dx + dy * dy > 0.9 || rng.chance(0.12)) continue;
      double w = rng.range(12, 19), h = rng.range(9, 14);
      bool ruin = rng.chance(0.35);
      Color roof = (ruin ? pal::concreteDark.darker(0.25) : pal::concrete.darker(rng.range(0, 0.25)));
      Poly b = rectPoly(gx, gy, w, h);
      fillPoly(cr, translated(b, 2, 2), pal::ink.alpha(0.45));
      if (ruin) b = wobble(b, rng, 1.8, 4);
      fillPoly(cr, b, roof);
      inkOutline(cr, b, 1.0, true, pal::ink.alpha(0.8));
    }
  }
  // The ring road.
  cairo_new_path(cr);
  cairo_save(cr);
  cairo_scale(cr, 1.0, 0.55);
  cairo_arc(cr, 0, 18, 184, 0, 2 * M_PI);
  cairo_restore(cr);
  setColor(cr, pal::paper.mix(pal::ochre, 0.45).alpha(0.8));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// The country west of the town: a lake gone to mud, groves of dead trees, farmsteads
// in ruins. Nobody races there.
void drawWest(cairo_t* cr, Rng& rng) {
  Poly lake = wobble(ellipsePoly(190, 470, 70, 34, 40), rng, 8, 10);
  fillPoly(cr, scaled(lake, 1.25, 1.3, 190, 470), pal::olive.darker(0.2).alpha(0.35));
  fillPoly(cr, lake, pal::skyTop.mix(pal::concreteDark, 0.45));
  edgeBand(cr, lake, 2, 2, pal::ink.alpha(0.35));
  inkOutline(cr, lake, 1.4, true, pal::ink.alpha(0.6));
  for (auto [gx, gy, n] : {std::tuple{140.0, 110.0, 26}, {300.0, 380.0, 18}, {90.0, 560.0, 22}, {330.0, 560.0, 14}, {760.0, 90.0, 16}}) {
    for (int i = 0; i < n; ++i) {
      double a = rng.range(0, 2 * M_PI), r = std::sqrt(rng.uniform()) * 30;
      Pt c{gx + std::cos(a) * r * 1.4, gy + std::sin(a) * r * 0.8};
      double cr0 = rng.range(2.5, 4.5);
      fillPoly(cr, ellipsePoly(c.x + 1.5, c.y + 1.5, cr0, cr0, 10), pal::ink.alpha(0.3));
      fillPoly(cr, ellipsePoly(c.x, c.y, cr0, cr0, 10), pal::deadWood.darker(rng.range(0.05, 0.3)));
    }
  }
  for (auto [x, y] : {std::pair{250.0, 300.0}, {110.0, 390.0}, {360.0, 470.0}, {820.0, 200.0}}) {
    house(cr, {x, y}, 11, 8, rng.range(-0.4, 0.4), pal::concreteDark);
    house(cr, {x + 12, y + 6}, 8, 6, rng.range(-0.4, 0.4), pal::rust.darker(0.2));
  }
}

// The race numbers beside the markers, clear of their neighbours.
constexpr std::array<Pt, 10> kNumberOffsets{{{-30, -20}, {-31, 14}, {30, 16}, {-30, -22}, {31, -14}, {31, 6}, {31, 8}, {31, 12}, {-32, 12}, {42, 8}}};

void drawNumbers(cairo_t* cr, const Spots& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    Pt at{s[i].x + kNumberOffsets[i].x, s[i].y + kNumberOffsets[i].y};
    drawText(cr, std::to_string(i + 1), boxAround(at.x, at.y, 30, 20), {.size = 16, .color = pal::paper, .shadow = false, .outline = 2.2});
  }
}

// The PDA's screen: a faint grid, scanlines and a little glare.
void screenFinish(Canvas& c, Context& ctx, const Fit& f) {
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, f.bx, f.by);
  cairo_scale(cr, f.ax, f.ay);
  for (double x = 0; x <= 960; x += 80) strokeLine(cr, {{x, -40}, {x, 680}}, 1.0, pal::paper.alpha(0.09));
  for (double y = 0; y <= 640; y += 80) strokeLine(cr, {{-40, y}, {1000, y}}, 1.0, pal::paper.alpha(0.09));
  cairo_restore(cr);
  for (int y = 0; y < c.height(); y += 3) {
    setColor(cr, pal::ink.alpha(0.07));
    cairo_rectangle(cr, 0, y, c.width(), 1);
    cairo_fill(cr);
  }
  // A slight green cast of the old display.
  setColor(cr, Color::hex(0x7f9a6a).alpha(0.08));
  cairo_paint(cr);
  vignette(c, 0.4);
  grain(c, 0.04, ctx.seed("grain"));
}

void drawMap(Canvas& c, Context& ctx, const Platform& p) {
  const Fit f = fitOf(p);
  const Spots s = spotsOf(p, f);
  drawRelief(c, ctx, f);
  cairo_t* cr = c.cr();
  cairo_save(cr);
  cairo_translate(cr, f.bx, f.by);
  cairo_scale(cr, f.ax, f.ay);
  Rng rng = ctx.rng("regions");
  region(cr, rng, {s[1].x - 6, s[1].y + 18}, 90, 55, Color::hex(0x6f7a4c).alpha(0.45));  // woods
  region(cr, rng, s[6], 80, 52, Color::hex(0x4a5230).alpha(0.55));                        // swamp
  region(cr, rng, {s[9].x, s[9].y + 30}, 180, 100, pal::concreteDark.alpha(0.35));         // city
  region(cr, rng, s[7], 80, 56, pal::ochre.alpha(0.35));                                  // farmland
  Rng extras = ctx.rng("west");
  drawWest(cr, extras);
  Rng roads = ctx.rng("roads");
  drawRoads(cr, roads, s);
  drawRailway(cr, s);
  drawRiver(cr, s);
  Rng places = ctx.rng("places");
  drawTown(cr, places, s[0]);
  drawWoods(cr, places, s[1]);
  drawZone(cr, places, s[2]);
  drawBridge(cr, s[3]);
  drawAnomalies(cr, places, s[4]);
  drawFactory(c, cr, places, s[5]);
  drawSwamp(cr, places, s[6]);
  drawFarm(cr, places, s[7]);
  drawDepot(cr, places, s);
  drawCity(cr, places, s[9]);
  drawNumbers(cr, s);
  cairo_restore(cr);
  screenFinish(c, ctx, f);
}

const Register kMap{"map", "map", [](Context& ctx) {
  for (const Platform& p : kPlatforms) {
    Canvas c(p.width, p.height);
    drawMap(c, ctx, p);
    ctx.jpg(c, platformTotal(p) + "menu/map.jpg", 90);
  }
}};

// ---- the PDA ------------------------------------------------------------------

Poly roundRect(double x, double y, double w, double h, double r) {
  Poly p;
  auto corner = [&](double cx, double cy, double a0) {
    for (int i = 0; i <= 8; ++i) {
      double a = a0 + M_PI / 2 * i / 8;
      p.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
  };
  corner(x + w - r, y + r, -M_PI / 2);
  corner(x + w - r, y + h - r, 0);
  corner(x + r, y + h - r, M_PI / 2);
  corner(x + r, y + r, M_PI);
  return p;
}

struct PdaLayout {
  double winX, winY, winW, winH, winR;  ///< the screen's window, platform pixels
};
PdaLayout pdaLayout(const Platform& p) {
  if (p.name == std::string_view("Android")) return {28, 22, 678, 436, 18};
  return {38, 34, 808, 572, 22};
}

void drawPda(Canvas& c, Context& ctx, const Platform& p) {
  cairo_t* cr = c.cr();
  const double W = p.width, H = p.height;
  const PdaLayout l = pdaLayout(p);
  Rng rng = ctx.rng("casing");
  const Color casing = pal::olivePaint.darker(0.25);
  Poly outer = roundRect(2, 2, W - 4, H - 4, 34);
  Poly window = roundRect(l.winX, l.winY, l.winW, l.winH, l.winR);
  // The desk beyond the device's rounded corners.
  setColor(cr, pal::ink);
  cairo_paint(cr);
  cairo_save(cr);
  cairo_new_path(cr);
  tracePoly(cr, outer);
  tracePoly(cr, window);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(cr);
  setLinear(cr, 0, 0, W, H, {{0, casing.lighter(0.12)}, {0.5, casing}, {1, casing.darker(0.3)}});
  cairo_paint(cr);
  rustSpots(cr, rng, W / 2, H / 2, W / 2, H / 2, 40, 7);
  scratches(cr, rng, 0, 0, W, H, 160, 0.3);
  // Rubber bumpers on the corners.
  for (auto [x, y] : {std::pair{0.0, 0.0}, {W, 0.0}, {0.0, H}, {W, H}}) {
    fillPoly(cr, ellipsePoly(x, y, 70, 70, 32), pal::ink.lighter(0.12));
    fillPoly(cr, ellipsePoly(x, y, 70, 70, 32), casing.darker(0.55).alpha(0.6));
  }
  cairo_restore(cr);
  // Light from the upper left on the casing's edge, shade on the window's upper rim.
  edgeBand(cr, outer, 3, 3, pal::paper.alpha(0.22));
  inkOutline(cr, outer, 3);
  cairo_save(cr);
  cairo_new_path(cr);
  tracePoly(cr, roundRect(l.winX - 9, l.winY - 9, l.winW + 18, l.winH + 18, l.winR + 8));
  tracePoly(cr, window);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  setColor(cr, pal::ink.lighter(0.05));
  cairo_fill(cr);
  cairo_restore(cr);
  inkOutline(cr, roundRect(l.winX - 9, l.winY - 9, l.winW + 18, l.winH + 18, l.winR + 8), 2, true, pal::paper.alpha(0.15));
  // The right-hand side: speaker slots, the button's socket and the lamp's bezel.
  Pt button = p.at(903, 310), lamp = p.at(903, 450), grille = p.at(903, 150);
  for (int i = -3; i <= 3; ++i) {
    Poly slot = roundRect(grille.x - 22, grille.y + i * 11 - 2.5, 44, 5, 2.5);
    fillPoly(cr, slot, pal::ink);
    edgeBand(cr, slot, 0, -1.2, pal::paper.alpha(0.2));
  }
  fillPoly(cr, ellipsePoly(button.x, button.y, 48, 48, 48), pal::ink.alpha(0.85));
  edgeBand(cr, ellipsePoly(button.x, button.y, 48, 48, 48), -2, -2, pal::paper.alpha(0.2));
  fillPoly(cr, ellipsePoly(lamp.x, lamp.y, 20, 20, 32), pal::ink.alpha(0.9));
  edgeBand(cr, ellipsePoly(lamp.x, lamp.y, 20, 20, 32), -1.5, -1.5, pal::paper.alpha(0.25));
  for (auto [x, y] : {std::pair{l.winX + l.winW + 18, 20.0}, {l.winX + l.winW + 18, H - 20}, {W - 18, 20.0}, {W - 18, H - 20}}) {
    rivet(cr, x, y, 4);
  }
  // A worn stencil stripe along the bottom edge.
  for (double x = l.winX + 40; x < l.winX + l.winW - 40; x += 26) {
    Poly tick = polyOf({x, H - 10, x + 12, H - 10, x + 18, H - 4, x + 6, H - 4});
    fillPoly(cr, tick, pal::ochre.alpha(0.35));
  }
  grain(c, 0.035, ctx.seed("grain"));
  // The screen itself is clear, the map shows through; only the glass's glare and the
  // casing's shadow on its upper edge lie over it.
  cairo_save(cr);
  tracePoly(cr, window);
  cairo_clip(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  Poly glare = polyOf({l.winX, l.winY + 140, l.winX + 260, l.winY, l.winX + 330, l.winY, l.winX, l.winY + 190});
  fillPoly(cr, glare, pal::paper.alpha(0.07));
  setLinear(cr, 0, l.winY, 0, l.winY + 24, {{0, pal::ink.alpha(0.45)}, {1, pal::ink.alpha(0)}});
  cairo_paint(cr);
  cairo_restore(cr);
}

const Register kPda{"map", "pda frame", [](Context& ctx) {
  for (const Platform& p : kPlatforms) {
    Canvas c(p.width, p.height);
    drawPda(c, ctx, p);
    ctx.png(c, platformTotal(p) + "menu/mapfront.png");
  }
}};

// The PDA's button: a round rubber key with a "back" arrow moulded into it.
void drawPdaButton(cairo_t* cr, bool pressed) {
  const double cx = 42, cy = 42, r = 38;
  const Color rubber = pal::olivePaint.darker(pressed ? 0.55 : 0.4);
  fillPoly(cr, ellipsePoly(cx + 2, cy + 3, r, r, 48), pal::ink.alpha(0.5));
  Poly key = ellipsePoly(cx, cy, r, r, 48);
  setLinear(cr, cx - r, cy - r, cx + r, cy + r, {{0, rubber.lighter(pressed ? 0.05 : 0.2)}, {1, rubber.darker(pressed ? 0.1 : 0.35)}});
  fillPoly(cr, key);
  if (!pressed) edgeBand(cr, key, 2.5, 2.5, pal::paper.alpha(0.25));
  else edgeBand(cr, key, -2.5, -2.5, pal::paper.alpha(0.12));
  inkOutline(cr, key, 2.5);
  // The arrow bends back to the left.
  Color mark = pressed ? pal::sunGlow : pal::paper.darker(0.2);
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx + 2, cy + 4, 15, -M_PI * 0.95, M_PI * 0.45);
  setColor(cr, pal::ink);
  cairo_set_line_width(cr, 8);
  cairo_stroke_preserve(cr);
  setColor(cr, mark);
  cairo_set_line_width(cr, 4.5);
  cairo_stroke(cr);
  cairo_restore(cr);
  Poly head = polyOf({cx - 24, cy + 2, cx - 13, cy - 13, cx - 3, cy + 2});
  fillPoly(cr, head, mark);
  inkOutline(cr, head, 1.8);
}

const Register kPdaButton{"map", "pda button", [](Context& ctx) {
  for (bool pressed : {false, true}) {
    Canvas c(84, 84);
    drawPdaButton(c.cr(), pressed);
    grain(c, 0.03, ctx.seed("grain"));
    ctx.png(c, menuTotal() + (pressed ? "buttonpda_over.png" : "buttonpda.png"));
  }
}};

// The lamps: a green and a red light in a glass dome.
void drawLamp(cairo_t* cr, Color light) {
  const double cx = 20, cy = 20;
  radialGlow(cr, cx, cy, 19, light.alpha(0.55));
  Poly dome = ellipsePoly(cx, cy, 10, 10, 32);
  cairo_pattern_t* pat = cairo_pattern_create_radial(cx - 3, cy - 3, 1, cx, cy, 10);
  addStop(pat, 0, light.lighter(0.7));
  addStop(pat, 0.6, light);
  addStop(pat, 1, light.darker(0.45));
  cairo_set_source(cr, pat);
  fillPoly(cr, dome);
  cairo_pattern_destroy(pat);
  fillPoly(cr, ellipsePoly(cx - 3.5, cy - 4, 3.2, 2.2, 16), pal::paper.alpha(0.8));
  inkOutline(cr, dome, 2);
}

const Register kLamps{"map", "lamps", [](Context& ctx) {
  for (auto [name, light] : {std::pair{"indicatorgreenpda.png", Color::hex(0x62d65a)}, {"indicatorredpda.png", Color::hex(0xe0443a)}}) {
    Canvas c(40, 40);
    drawLamp(c.cr(), light);
    ctx.png(c, menuTotal() + name);
  }
}};

// ---- the markers ------------------------------------------------------------------

enum class Look { Normal, Pressed, Disabled };

void padlock(cairo_t* cr, double cx, double cy, double s, Color body) {
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy - s * 0.2, s * 0.42, M_PI, 2 * M_PI);
  setColor(cr, pal::ink);
  cairo_set_line_width(cr, s * 0.3);
  cairo_stroke_preserve(cr);
  setColor(cr, pal::concrete);
  cairo_set_line_width(cr, s * 0.14);
  cairo_stroke(cr);
  Poly b = rectPoly(cx - s * 0.62, cy - s * 0.2, s * 1.24, s * 0.95);
  drawShape(cr, b, {.fill = body, .rim = 1.2, .rimMix = 0.4, .shade = 0, .outline = 1.6});
  fillPoly(cr, ellipsePoly(cx, cy + s * 0.22, s * 0.13, s * 0.13, 10), pal::ink);
}

// A marker: a riveted steel ring holding a signal light, or, for the city, a light
// with the city's towers on it.
void drawMarker(cairo_t* cr, double size, Look look, bool city) {
  const double c = size / 2, ring = c - 3, core = ring * (city ? 0.68 : 0.6);
  const Color steel = look == Look::Disabled ? pal::concrete.desaturate(0.8).darker(0.3) : pal::rust.mix(pal::olivePaint, 0.45).lighter(look == Look::Pressed ? 0.2 : 0);
  const Color light = look == Look::Disabled ? pal::concreteDark.darker(0.2)
                      : city                 ? Color::hex(0xe8643a).lighter(look == Look::Pressed ? 0.3 : 0)
                                             : pal::windowWarm.lighter(look == Look::Pressed ? 0.35 : 0);
  if (look != Look::Disabled) radialGlow(cr, c, c, c, light.alpha(look == Look::Pressed ? 0.75 : 0.45));
  fillPoly(cr, ellipsePoly(c + 1.5, c + 2, ring, ring, 40), pal::ink.alpha(0.5));
  Poly outer = ellipsePoly(c, c, ring, ring, 40);
  drawShape(cr, outer, {.fill = steel, .rim = 2, .rimMix = 0.4, .shade = 3, .outline = 2.2});
  for (int i = 0; i < (city ? 8 : 6); ++i) {
    double a = 2 * M_PI * i / (city ? 8 : 6) + 0.3;
    rivet(cr, c + std::cos(a) * (ring + core) / 2, c + std::sin(a) * (ring + core) / 2, city ? 2.0 : 1.6);
  }
  Poly lens = ellipsePoly(c, c, core, core, 32);
  cairo_pattern_t* pat = cairo_pattern_create_radial(c - core * 0.3, c - core * 0.3, 1, c, c, core);
  addStop(pat, 0, light.lighter(look == Look::Disabled ? 0.1 : 0.6));
  addStop(pat, 1, light.darker(0.3));
  cairo_set_source(cr, pat);
  fillPoly(cr, lens);
  cairo_pattern_destroy(pat);
  if (city) {
    // Three towers of flats, dark against the light.
    Color ink = pal::ink.alpha(look == Look::Disabled ? 0.6 : 0.85);
    fillPoly(cr, rectPoly(c - core * 0.62, c - core * 0.1, core * 0.34, core * 0.7), ink);
    fillPoly(cr, rectPoly(c - core * 0.2, c - core * 0.55, core * 0.4, core * 1.15), ink);
    fillPoly(cr, rectPoly(c + core * 0.28, c - core * 0.3, core * 0.32, core * 0.9), ink);
  }
  if (look == Look::Disabled) padlock(cr, c, c + 1, core * 0.62, pal::concrete.darker(0.1));
  else fillPoly(cr, ellipsePoly(c - core * 0.35, c - core * 0.4, core * 0.25, core * 0.16, 14), pal::paper.alpha(0.6));
  inkOutline(cr, lens, 1.6);
}

const Register kMarkers{"map", "markers", [](Context& ctx) {
  for (bool city : {false, true}) {
    for (Look look : {Look::Normal, Look::Pressed, Look::Disabled}) {
      const int size = city ? 62 : 46;
      Canvas c(size, size);
      drawMarker(c.cr(), size, look, city);
      const std::string base = city ? "gorvalebtn" : "levelbtn";
      const std::string suffix = look == Look::Normal ? "" : look == Look::Pressed ? "_over" : "_disabled";
      ctx.png(c, menuTotal() + base + suffix + ".png");
    }
  }
}};

}  // namespace
}  // namespace assetgen
