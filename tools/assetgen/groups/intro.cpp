// The intro's picture story. The scene slides its four full-screen pictures
// past side by side as one strip, so they are drawn as one panorama of four
// screens and cut apart: the factory's disaster, the dead land years later, the
// road at dusk with a broken bridge, and the bar by the railway at nightfall.
#include <cmath>
#include <functional>

#include "framework/context.h"
#include "framework/draw.h"
#include "framework/props.h"
#include "framework/scenery.h"
#include "framework/targets.h"

namespace assetgen {
namespace {

constexpr int kW = 960, kH = 640, kPanels = 4, kFullW = kW * kPanels;

struct SkyColors {
  Color top, horizon;
};
constexpr SkyColors kSkies[kPanels] = {
    {Color::hex(0x4e4038), Color::hex(0xd8b46a)},  // burning: smoke-brown over a sickly yellow glow
    {Color::hex(0x474a44), Color::hex(0x8f8c70)},  // years after: dim olive grey
    {pal::skyTop, pal::apricot},                   // dusk on the road
    {Color::hex(0x1c2334), Color::hex(0x4d4866)},  // nightfall at the bar
};

// Each panel's sky, blended into its neighbours over a wide band so that the
// strip reads as one sky changing with time.
void sky(Canvas& c) {
  cairo_t* cr = c.cr();
  for (int i = 0; i < kPanels; ++i) {
    cairo_push_group(cr);
    setLinear(cr, 0, 0, 0, 520, {{0, kSkies[i].top}, {0.55, kSkies[i].top.mix(kSkies[i].horizon, 0.5)}, {1, kSkies[i].horizon}});
    cairo_paint(cr);
    cairo_pop_group_to_source(cr);
    double x0 = i * kW, x1 = x0 + kW, band = 260;
    cairo_pattern_t* mask = cairo_pattern_create_linear(x0 - band, 0, x1 + band, 0);
    double total = kW + 2 * band;
    auto stop = [&](double x, double a) { cairo_pattern_add_color_stop_rgba(mask, (x - (x0 - band)) / total, 0, 0, 0, a); };
    stop(x0 - band, i == 0 ? 1 : 0);
    stop(x0 + band, 1);
    stop(x1 - band, 1);
    stop(x1 + band, i == kPanels - 1 ? 1 : 0);
    cairo_mask(cr, mask);
    cairo_pattern_destroy(mask);
  }
}

// A silhouette lit along its top by a light: drawn once in the light's colour
// shifted up, then in its own colour in place.
template <typename F>
void litSilhouette(cairo_t* cr, double lift, F draw) {
  cairo_save(cr);
  cairo_translate(cr, 0, -lift);
  draw(true);
  cairo_restore(cr);
  draw(false);
}

void explosion(Canvas& c, Context& ctx) {
  cairo_t* cr = c.cr();
  const double cx = 540, cy = 420;
  radialGlow(cr, cx, cy, 640, Color::hex(0xe6d67a).alpha(0.8), 440);
  radialGlow(cr, cx, cy, 240, Color::hex(0xf4f0a8).alpha(0.85), 190);
  // The rising column and the cap: smoke dark on top, lit hot from below.
  Canvas smoke(kW + 200, kH);
  cairo_t* sc = smoke.cr();
  Rng rng = ctx.rng("smoke");
  auto puff = [&](double x, double y, double r, double heat) {
    Color top = Color::hex(0x4a3e3a), hot = Color::hex(0xe8a050);
    setLinear(sc, 0, y - r, 0, y + r, {{0, top.mix(hot, heat * 0.3)}, {1, top.mix(hot, std::min(1.0, heat * 1.3))}});
    fillPoly(sc, ellipsePoly(x, y, r, r * 0.8, 24));
  };
  for (int i = 0; i < 70; ++i) {
    double t = rng.uniform();
    double y = cy - 20 - t * 250, x = cx + rng.range(-34, 34) * (0.5 + t * 0.8);
    puff(x, y, 22 + t * 22 + rng.range(0, 10), std::pow(1 - t, 1.5));
  }
  for (int i = 0; i < 90; ++i) {
    double a = rng.range(-M_PI, 0), d = std::sqrt(rng.uniform());
    double x = cx + std::cos(a) * 230 * d, y = 175 + std::sin(a) * 80 * d + rng.range(-6, 24);
    puff(x, y, rng.range(24, 50), std::clamp((y - 120) / 130.0, 0.0, 1.0) * 0.8);
  }
  blur(smoke, 5);
  c.paint(smoke, 0, 0);
  radialGlow(cr, cx, cy - 6, 110, pal::paper.alpha(0.9), 80);
}

void factory(cairo_t* cr, Context& ctx) {
  Rng back = ctx.rng("factory back");
  skyline(cr, back, {.x0 = 200, .x1 = 880, .groundY = 452, .minH = 50, .maxH = 120, .color = Color::hex(0x6a5a48), .ruin = 0.0, .scale = 1.0});
  Rng base = ctx.rng("factory");
  litSilhouette(cr, 3, [&](bool rim) {
    Rng rng = base;
    Color col = rim ? Color::hex(0xf4c878) : pal::ink.lighter(0.1);
    skyline(cr, rng, {.x0 = 250, .x1 = 830, .groundY = 466, .minH = 60, .maxH = 150, .color = col, .ruin = 0.0, .scale = 1.35});
  });
}

// Small houses of the town, still lived in: lit windows, some with a second
// storey or a shed, a fence between them; they follow the ground line.
void houses(cairo_t* cr, Rng& rng, double x0, double x1, const std::function<double(double)>& groundY, double k, Color body, Color rimColor) {
  for (double x = x0; x < x1;) {
    double w = rng.range(56, 96) * k, h = rng.range(30, 56) * k, roof = rng.range(14, 30) * k;
    double gy = groundY(x + w / 2) + 4;
    Poly house = {{x, gy}, {x, gy - h}};
    if (rng.chance(0.3)) {  // flat roof with a parapet
      house.push_back({x + w, gy - h});
    } else {
      house.push_back({x + w * rng.range(0.35, 0.65), gy - h - roof});
      house.push_back({x + w, gy - h});
    }
    house.push_back({x + w, gy});
    house = wobble(house, rng, 0.8, 8);
    Color col = body.mix(pal::umber, rng.range(0, 0.35));
    if (rng.chance(0.5)) {  // chimney
      Poly ch = rectPoly(x + w * 0.7, gy - h - roof * 0.9, 7 * k, roof * 0.8);
      fillPoly(cr, ch, col);
      inkOutline(cr, ch, 1.6);
    }
    fillPoly(cr, house, col);
    edgeBand(cr, house, 0, 3, rimColor);
    inkOutline(cr, house, 2);
    int wins = rng.between(1, 3);
    for (int f = 0; f < (h > 46 * k ? 2 : 1); ++f) {
      for (int n = 0; n < wins; ++n) {
        double wx = x + w * (n + 1) / (wins + 1) - 6 * k, wy = gy - h + 8 * k + f * 20 * k;
        Poly win = rectPoly(wx, wy, 12 * k, 12 * k);
        bool lit = rng.chance(0.75);
        fillPoly(cr, win, lit ? pal::windowWarm : pal::ink);
        if (lit) radialGlow(cr, wx + 6 * k, wy + 6 * k, 16 * k, pal::windowWarm.alpha(0.3));
        strokeLine(cr, {{wx + 6 * k, wy}, {wx + 6 * k, wy + 12 * k}}, 1.4, pal::ink);
        inkOutline(cr, win, 1.4);
      }
    }
    x += w;
    double gap = rng.range(12, 46) * k;
    if (rng.chance(0.6)) {  // a fence across the gap
      for (double fx = x + 3; fx < x + gap - 2; fx += 6 * k) {
        double fy = groundY(fx) + 4;
        strokeLine(cr, {{fx, fy}, {fx, fy - rng.range(9, 13) * k}}, 2, pal::ink.lighter(0.1));
      }
      strokeLine(cr, {{x, groundY(x) - 6 * k}, {x + gap, groundY(x + gap) - 6 * k}}, 1.6, pal::ink.lighter(0.1));
    }
    x += gap;
  }
}

void river(cairo_t* cr, Rng& rng, double x0, double x1, double y0, double y1) {
  // Banks of dark mud, then the water with ragged edges.
  Poly bank = wobble(polyOf({x0 - 30, y0 - 4, x1 + 30, y0 - 4, x1 + 70, y1 + 6, x0 - 70, y1 + 6}), rng, 4, 16);
  fillPoly(cr, bank, pal::darkUmber.mix(pal::olive, 0.2));
  Poly water = wobble(polyOf({x0, y0, x1, y0, x1 + 30, y1, x0 - 30, y1}), rng, 3, 14);
  setLinear(cr, 0, y0, 0, y1, {{0, pal::apricot.mix(pal::skyMid, 0.3)}, {1, pal::skyMid.darker(0.3)}});
  fillPoly(cr, water);
  edgeBand(cr, water, 0, 3, pal::darkUmber.alpha(0.6));
  for (int i = 0; i < 40; ++i) {  // ripples catching the light
    double y = rng.range(y0 + 2, y1 - 2), x = rng.range(x0, x1), w = rng.range(10, 40);
    strokeLine(cr, {{x, y}, {x + w, y}}, 1.5, pal::sunGlow.alpha(rng.range(0.3, 0.7)));
  }
}

// A steel truss bridge from x0 to x1 with its middle span fallen into the river.
void brokenBridge(cairo_t* cr, Rng& rng, double x0, double x1, double deck, double water) {
  Color steel = pal::rust.mix(pal::concreteDark, 0.5).darker(0.2);
  double gap0 = x0 + (x1 - x0) * 0.44, gap1 = x0 + (x1 - x0) * 0.58;
  for (double px : {x0 + 40, gap0 - 10, gap1 + 10, x1 - 40}) {  // piers
    Poly pier = polyOf({px - 10, water + 8, px - 8, deck, px + 8, deck, px + 10, water + 8});
    drawShape(cr, pier, {.fill = pal::concreteDark, .rim = 2, .shade = 3, .outline = 1.8});
  }
  auto truss = [&](double a, double b, double droop) {
    double h = 46;
    Poly top, bottom;
    for (int i = 0; i <= 10; ++i) {
      double t = i / 10.0, x = a + (b - a) * t;
      double d = droop * t * t;
      bottom.push_back({x, deck + d});
      top.push_back({x, deck - h + d});
    }
    strokeLine(cr, bottom, 7, pal::ink);
    strokeLine(cr, top, 6, pal::ink);
    strokeLine(cr, bottom, 4, steel);
    strokeLine(cr, top, 3, steel);
    for (int i = 0; i < 10; ++i) {
      Pt p = bottom[static_cast<size_t>(i)], q = top[static_cast<size_t>(i + 1)];
      strokeLine(cr, {p, q}, 3.5, pal::ink);
      strokeLine(cr, {top[static_cast<size_t>(i)], bottom[static_cast<size_t>(i)]}, 3.5, pal::ink);
    }
  };
  truss(x0, gap0, 0);
  truss(x1, gap1, 0);
  // The fallen span: tilted into the water.
  cairo_save(cr);
  cairo_translate(cr, gap0 + 4, deck + 2);
  cairo_rotate(cr, 0.32);
  cairo_translate(cr, 0, -deck);  // the truss draws at the deck's height itself
  truss(0, (gap1 - gap0) * 0.95, 0);
  cairo_restore(cr);
  (void)rng;
}

// A traveller in a hooded coat with a backpack, walking right; origin at the feet.
void traveller(cairo_t* cr, Color coat) {
  Poly legs = polyOf({-5, 0, -2, -16, 3, -16, 7, 0, 3, 0, 1, -10, -1, 0});
  fillPoly(cr, legs, pal::ink.lighter(0.1));
  Poly body = polyOf({-7, -14, -8, -30, -4, -38, 5, -38, 8, -30, 7, -14});
  drawShape(cr, body, {.fill = coat, .rim = 1.5, .rimMix = 0.35, .shade = 2, .outline = 1.6});
  Poly pack = polyOf({-14, -18, -13, -34, -7, -35, -7, -17});
  drawShape(cr, pack, {.fill = pal::olive, .rim = 1.2, .shade = 1.5, .outline = 1.5});
  Poly hood = ellipsePoly(1, -43, 6, 6.5, 16);
  drawShape(cr, hood, {.fill = coat.darker(0.1), .rim = 1.2, .shade = 1.5, .outline = 1.6});
  fillPoly(cr, ellipsePoly(4, -42, 2.5, 3, 10), pal::ink);
}

const Register kIntro{"intro", "picture story", [](Context& ctx) {
  Canvas c(kFullW, kH);
  cairo_t* cr = c.cr();
  sky(c);
  Rng rng = ctx.rng("scene");
  // Stars and a thin moon over the bar, fading in from the road's dusk.
  for (int i = 0; i < 260; ++i) {
    double x = rng.range(2700, kFullW), y = rng.range(0, 380);
    double a = std::clamp((x - 2750) / 400.0, 0.0, 1.0) * (1 - y / 420) * rng.range(0.3, 1.0);
    fillPoly(cr, ellipsePoly(x, y, rng.range(0.6, 1.6), rng.range(0.6, 1.6), 8), pal::paper.alpha(a));
  }
  cairo_push_group(cr);
  fillPoly(cr, ellipsePoly(3690, 110, 26, 26, 40), pal::paper.darker(0.05));
  cairo_set_operator(cr, CAIRO_OPERATOR_DEST_OUT);
  fillPoly(cr, ellipsePoly(3702, 103, 24, 24, 40), Color{0, 0, 0, 1});
  cairo_pop_group_to_source(cr);
  cairo_paint(cr);
  radialGlow(cr, 3690, 110, 90, pal::paper.alpha(0.12));
  // The low sun over the road.
  radialGlow(cr, 2180, 420, 460, pal::sunGlow.alpha(0.55), 230);
  fillPoly(cr, ellipsePoly(2180, 418, 30, 30, 40), pal::paper.mix(pal::sunGlow, 0.4).alpha(0.95));
  radialGlow(cr, 2180, 418, 70, pal::paper.alpha(0.5), 60);
  // Clouds over the road, lit from below by the sun; darker ones over the night.
  Rng clouds = ctx.rng("clouds");
  for (int i = 0; i < 6; ++i) {
    double x = 1900 + i * 190 + clouds.range(-40, 40), y = clouds.range(130, 300);
    cloud(cr, clouds, x, y, clouds.range(200, 340), clouds.range(28, 46), pal::skyTop.mix(pal::skyMid, 0.4), pal::sunGlow.alpha(0.85));
  }
  for (int i = 0; i < 3; ++i) {
    double x = 3000 + i * 300 + clouds.range(-40, 40), y = clouds.range(200, 320);
    cloud(cr, clouds, x, y, clouds.range(220, 320), clouds.range(24, 36), Color::hex(0x262c3e), Color::hex(0x5a5878).alpha(0.7));
  }

  explosion(c, ctx);
  // Far hills across the whole strip, tinted by each panel's light.
  cairo_pattern_t* farTint = cairo_pattern_create_linear(0, 0, kFullW, 0);
  addStop(farTint, 0.0, Color::hex(0x8a6a50));
  addStop(farTint, 0.3, Color::hex(0x6e6c5e));
  addStop(farTint, 0.6, pal::skyMid.mix(pal::apricot, 0.35));
  addStop(farTint, 0.85, Color::hex(0x38354a));
  addStop(farTint, 1.0, Color::hex(0x2e2c3e));
  cairo_set_source(cr, farTint);
  fillPoly(cr, ridge({.x0 = 0, .x1 = kFullW, .baseY = 432, .amp = 30, .bottom = kH, .feature = 260}, ctx.seed("far")));
  cairo_pattern_destroy(farTint);

  // Panel 1: the factory silhouetted against the blast.
  factory(cr, ctx);
  // Panel 2: a dim sun through the haze, empty blocks of flats and a dead wood.
  radialGlow(cr, 1380, 220, 260, Color::hex(0xc8c49a).alpha(0.35), 200);
  fillPoly(cr, ellipsePoly(1380, 220, 34, 34, 40), Color::hex(0xd8d4b0).alpha(0.55));
  Rng flats = ctx.rng("flats");
  skyline(cr, flats,
          {.x0 = 990, .x1 = 1500, .groundY = 478, .minH = 130, .maxH = 230, .color = Color::hex(0x3f3f3a), .windowChance = 0.85, .window = pal::ink, .litChance = 0.0, .ruin = 0.6, .scale = 1.6});
  Rng wood = ctx.rng("dead wood");
  for (int i = 0; i < 30; ++i) {  // the far edge of the wood, pale
    double x = wood.range(1400, 2060);
    deadTree(cr, wood, x, 476 + wood.range(0, 8), wood.range(50, 100), Color::hex(0x7a786c).darker(wood.range(0, 0.15)));
  }
  // Mid hills, with the river cut through them in panel 3.
  Ridge midR{.x0 = 0, .x1 = kFullW, .baseY = 486, .amp = 16, .bottom = kH, .feature = 200};
  auto midH = ridgeHeight(midR, ctx.seed("mid"));
  cairo_pattern_t* midTint = cairo_pattern_create_linear(0, 0, kFullW, 0);
  addStop(midTint, 0.0, Color::hex(0x5a4434));
  addStop(midTint, 0.3, Color::hex(0x55553f));
  addStop(midTint, 0.6, pal::olive.mix(pal::skyMid, 0.4));
  addStop(midTint, 0.85, Color::hex(0x2a2a30));
  addStop(midTint, 1.0, Color::hex(0x242430));
  cairo_set_source(cr, midTint);
  fillPoly(cr, ridge(midR, ctx.seed("mid")));
  cairo_pattern_destroy(midTint);
  Rng wet = ctx.rng("river");
  river(cr, wet, 2150, 2860, 482, 528);
  brokenBridge(cr, wet, 2170, 2840, 440, 505);
  // Tilted poles with broken wires in panel 2.
  Rng poles = ctx.rng("poles");
  std::pair<Pt, Pt> last{};
  for (int i = 0; i < 5; ++i) {
    double x = 1060 + i * 190.0;
    cairo_save(cr);
    cairo_translate(cr, x, midH(x) + 10);
    cairo_rotate(cr, poles.range(-0.25, 0.25));
    auto arms = powerPole(cr, poles, 0, 0, 120, Color::hex(0x3a342e), 1);
    cairo_restore(cr);
    arms.first.x += x;
    arms.second.x += x;
    arms.first.y += midH(x) + 10;
    arms.second.y += midH(x) + 10;
    if (i > 0 && i != 2) wire(cr, last.first, arms.first, 30, 1.4, pal::ink.alpha(0.8));
    if (i == 2) wire(cr, last.second, {last.second.x + 60, last.second.y + 70}, 10, 1.4, pal::ink.alpha(0.8));
    last = arms;
  }

  // Near ground: one continuous band; a dirt road runs in from the road panel to the bar.
  Ridge nearR{.x0 = 0, .x1 = kFullW, .baseY = 552, .amp = 9, .bottom = kH + 10, .feature = 170};
  auto nearH = ridgeHeight(nearR, ctx.seed("near"));
  Poly near = ridge(nearR, ctx.seed("near"));
  cairo_pattern_t* ground = cairo_pattern_create_linear(0, 0, kFullW, 0);
  addStop(ground, 0.0, Color::hex(0x6a4a30));
  addStop(ground, 0.3, Color::hex(0x5e5a44));
  addStop(ground, 0.6, pal::ochre.mix(pal::umber, 0.5));
  addStop(ground, 0.85, Color::hex(0x3a3028));
  addStop(ground, 1.0, Color::hex(0x2e2824));
  cairo_set_source(cr, ground);
  fillPoly(cr, near);
  cairo_pattern_destroy(ground);
  cairo_save(cr);
  tracePoly(cr, near);
  cairo_clip(cr);
  setLinear(cr, 0, 560, 0, kH, {{0, pal::ink.alpha(0)}, {1, pal::ink.alpha(0.55)}});
  cairo_paint(cr);
  // The road: a paler worn band with wheel ruts.
  Poly road = {{1960, 590}, {kFullW + 10.0, 590}, {kFullW + 10.0, 618}, {1960, 618}};
  road = wobble(road, rng, 2, 20);
  setLinear(cr, 1960, 0, 2200, 0, {{0, pal::ochre.alpha(0)}, {1, pal::ochre.mix(pal::umber, 0.2).alpha(0.8)}});
  fillPoly(cr, road);
  for (double ry : {597.0, 611.0}) {
    strokeLine(cr, wobbleLine({2000, ry}, {kFullW, ry}, rng, 1.5, 30), 2, pal::umber.darker(0.3).alpha(0.6));
  }
  cairo_restore(cr);
  rimLight(cr, near, pal::sunGlow.alpha(0.35), 3);
  Rng g = ctx.rng("grass");
  grass(cr, g, nearH, 0, kFullW, 0.2, 11, pal::olive.darker(0.2));
  Rng st = ctx.rng("stones");
  stones(cr, st, nearH, 0, kFullW, 110, 4, pal::umber, 60);

  // Panel 1: the town that still had its lights on.
  Rng town = ctx.rng("town");
  houses(cr, town, 6, 960, nearH, 1.25, pal::ink.lighter(0.14), Color::hex(0xf0c070).alpha(0.8));
  // Panel 2: a wreck left where it stopped.
  cairo_save(cr);
  cairo_translate(cr, 1600, nearH(1600) + 30);
  cairo_rotate(cr, -0.07);
  cairo_scale(cr, 1.3, 1.3);
  Rng wreck = ctx.rng("wreck");
  drawCar(cr, wreck, {.paint = pal::darkUmber.mix(pal::rust, 0.45), .roofRack = false});
  cairo_restore(cr);
  // The near edge of the dead wood, dark and outlined.
  Rng nearWood = ctx.rng("near wood");
  for (double x : {1080.0, 1250.0, 1760.0, 1840.0, 1930.0, 2010.0}) {
    deadTree(cr, nearWood, x, nearH(x) + 8, nearWood.range(130, 200), Color::hex(0x5e5a52), 1.2);
  }
  // Panel 3: the old car on the road, dust behind it.
  Canvas dust(kFullW, kH);
  Rng d = ctx.rng("dust");
  for (int i = 0; i < 30; ++i) {
    double t = d.uniform();
    double x = 2540 - t * 300, y = 596 - t * 36 + d.range(-10, 8), r = 12 + t * 34;
    fillPoly(dust.cr(), ellipsePoly(x, y, r, r * 0.7, 18), pal::ochre.lighter(0.2).alpha(0.45 * (1 - t * 0.7)));
  }
  blur(dust, 8);
  c.paint(dust, 0, 0);
  cairo_save(cr);
  cairo_translate(cr, 2650, 612);
  cairo_scale(cr, 1.4, 1.4);
  Rng car = ctx.rng("car");
  drawCar(cr, car, {.headlightOn = true});
  cairo_restore(cr);

  // Panel 4: the bar by the railway at nightfall.
  Canvas night(kFullW, kH);
  cairo_t* nc = night.cr();
  Rng bar = ctx.rng("bar");
  drawRails(nc, bar, 2940, kFullW, 570, 1.2);
  cairo_save(nc);
  cairo_translate(nc, 3090, 562);
  cairo_scale(nc, 1.35, 1.35);
  drawBarBuilding(nc, bar, {.windowsLit = true, .smoke = 0.6});
  cairo_restore(nc);
  cairo_save(nc);
  cairo_translate(nc, 3660, 616);
  cairo_scale(nc, 1.3, 1.3);
  drawCar(nc, bar, {.roofRack = true});
  cairo_restore(nc);
  cairo_save(nc);
  cairo_translate(nc, 3290, 560);
  cairo_scale(nc, 1.6, 1.6);
  traveller(nc, pal::olivePaint.darker(0.1));
  cairo_restore(nc);
  tint(night, Color::hex(0x1c2334).alpha(0.45));
  c.paint(night, 0, 0);
  // Night over the ground from the road onwards, then the bar's own light back on top.
  cairo_pattern_t* dark = cairo_pattern_create_linear(2700, 0, 3200, 0);
  addStop(dark, 0, Color::hex(0x1c2334).alpha(0));
  addStop(dark, 1, Color::hex(0x1c2334).alpha(0.35));
  cairo_save(cr);
  tracePoly(cr, near);
  cairo_clip(cr);
  cairo_set_source(cr, dark);
  cairo_rectangle(cr, 2700, 0, kFullW - 2700, kH);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_pattern_destroy(dark);
  // Window centres of the bar, scaled 1.35 from its corner at (3090, 562).
  for (double wx : {36.0, 90.0, 144.0, 266.0}) {
    radialGlow(cr, 3090 + wx * 1.35, 562 - 66 * 1.35, 70, pal::windowWarm.alpha(0.35), 60);
  }
  radialGlow(cr, 3090 + 206 * 1.35, 562 - 92 * 1.35, 110, pal::sunGlow.alpha(0.25), 80);

  mottle(c, 32, 5, 0.06, ctx.seed("mottle"));
  grain(c, 0.045, ctx.seed("grain"));
  for (int i = 0; i < kPanels; ++i) {
    auto part = c.crop(i * kW, 0, kW, kH);
    ctx.jpg(*part, menuTotal() + "intro" + std::to_string(i + 1) + ".jpg");
  }
}};

}  // namespace
}  // namespace assetgen
