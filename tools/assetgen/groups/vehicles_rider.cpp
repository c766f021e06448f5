// The motorbike's rider: eight parts under play/humans/man/, each drawn upright and
// straight as the figure is built (arms and boot pointing forward, to the right), at
// three times the size the game shows them, so that they stay sharp in the zoomed race.
// A few strong shapes: an old leather helmet with goggles, a leather jacket with a
// scarf, dark trousers, heavy boots.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "framework/context.h"
#include "framework/draw.h"
#include "framework/targets.h"

namespace assetgen {
namespace {

constexpr double kRes = 3;  // picture pixels per shown pixel

const Color kLeather = Color::hex(0x5b3b27);
const Color kTrousers = Color::hex(0x3f4237);
const Color kBoot = Color::hex(0x2f2823);
const Color kSkin = Color::hex(0xc79a78);
const Color kHelmet = Color::hex(0x6b5536);
const Color kScarf = Color::hex(0x9a4b2c);

/// A rounded bar (a limb) from the left edge to the right, or top to bottom.
Poly capsule(double x, double y, double w, double h) {
  Poly p;
  const bool across = w >= h;
  const double r = (across ? h : w) / 2;
  const int n = 10;
  if (across) {
    for (int i = 0; i <= n; ++i) p.push_back({x + w - r + std::cos(-M_PI / 2 + M_PI * i / n) * r, y + r + std::sin(-M_PI / 2 + M_PI * i / n) * r});
    for (int i = 0; i <= n; ++i) p.push_back({x + r + std::cos(M_PI / 2 + M_PI * i / n) * r, y + r + std::sin(M_PI / 2 + M_PI * i / n) * r});
  } else {
    for (int i = 0; i <= n; ++i) p.push_back({x + r + std::cos(M_PI + M_PI * i / n) * r, y + r + std::sin(M_PI + M_PI * i / n) * r});
    for (int i = 0; i <= n; ++i) p.push_back({x + r + std::cos(M_PI * i / n) * r, y + h - r + std::sin(M_PI * i / n) * r});
  }
  return p;
}

ShapeStyle partStyle(Color fill) { return {.fill = fill, .rim = 0.9, .rimMix = 0.3, .shade = 1.6, .shadeAlpha = 0.3, .outline = 0.8}; }

void part(Context& ctx, const std::string& name, double w, double h, const std::function<void(cairo_t*, Rng&)>& draw) {
  Canvas c(static_cast<int>(std::lround(w * kRes)), static_cast<int>(std::lround(h * kRes)));
  cairo_t* cr = c.cr();
  cairo_scale(cr, kRes, kRes);
  Rng rng = ctx.rng(name);
  draw(cr, rng);
  grain(c, 0.03, ctx.seed("grain"));
  ctx.png(c, playDir() + "humans/man/" + name + ".png");
}

const Register kHead{"vehicles", "rider head", [](Context& ctx) {
  part(ctx, "head", 15, 16, [](cairo_t* cr, Rng&) {
    // Face towards the right, under a leather helmet with ear flaps and goggles.
    Poly face = ellipsePoly(8.2, 9.4, 5.6, 6.0, 28);
    drawShape(cr, face, partStyle(kSkin));
    fillPoly(cr, ellipsePoly(13.0, 10.4, 1.2, 1.6, 10), kSkin.darker(0.15));  // nose
    Poly helmet = polyOf({1.2, 9.2, 1.6, 5.0, 4.2, 1.6, 8.4, 0.8, 12.4, 2.2, 14.0, 6.2, 13.6, 7.2, 2.8, 8.4, 3.0, 13.4, 1.4, 12.8});
    drawShape(cr, helmet, partStyle(kHelmet));
    strokeLine(cr, polyOf({4.0, 2.6, 8.6, 1.6, 12.0, 3.2}), 0.5, pal::paper.alpha(0.35));
    Poly goggles = polyOf({8.4, 5.6, 14.2, 5.4, 14.4, 8.0, 8.6, 8.2});
    drawShape(cr, goggles, {.fill = Color::hex(0x4d5b60), .rim = 0.6, .rimMix = 0.5, .shade = 0, .outline = 0.6});
    fillPoly(cr, ellipsePoly(12.6, 6.4, 0.8, 0.5, 8), pal::paper.alpha(0.7));
    fillPoly(cr, polyOf({5.6, 14.0, 10.2, 14.6, 9.6, 15.8, 5.0, 15.4}), kScarf);  // scarf at the chin
  });
}};

const Register kTrunk{"vehicles", "rider trunk", [](Context& ctx) {
  part(ctx, "trunk", 20, 34, [](cairo_t* cr, Rng& rng) {
    Poly jacket = polyOf({3.0, 3.6, 7.0, 0.8, 13.4, 0.8, 17.6, 3.8, 19.2, 12.0, 18.4, 28.4, 16.6, 33.2, 3.2, 33.2, 1.2, 28.0, 0.8, 11.0});
    drawShape(cr, jacket, partStyle(kLeather));
    cairo_save(cr);
    tracePoly(cr, jacket);
    cairo_clip(cr);
    rustSpots(cr, rng, 10, 18, 7, 12, 3, 1.6);  // worn patches on the leather
    fillPoly(cr, rectPoly(0, 26.6, 20, 2.6), Color::hex(0x2e2622));  // belt
    fillPoly(cr, rectPoly(9.0, 26.8, 2.6, 2.2), pal::ochre);          // buckle
    strokeLine(cr, polyOf({12.6, 4.0, 13.4, 26.4}), 0.5, pal::ink.alpha(0.6));  // zip
    strokeLine(cr, polyOf({15.8, 12.0, 18.2, 12.4}), 0.6, pal::ink.alpha(0.5)); // pocket
    cairo_restore(cr);
    Poly scarf = polyOf({5.0, 0.2, 15.0, 0.2, 16.4, 3.0, 12.6, 4.6, 7.4, 4.4, 4.2, 2.8});
    drawShape(cr, scarf, partStyle(kScarf));
    inkOutline(cr, jacket, 0.8);
  });
}};

const Register kArms{"vehicles", "rider arms", [](Context& ctx) {
  part(ctx, "hand1", 22, 9, [](cairo_t* cr, Rng&) {
    Poly sleeve = capsule(0.4, 0.6, 21.2, 7.8);
    drawShape(cr, sleeve, partStyle(kLeather));
    strokeLine(cr, polyOf({3, 2.2, 19, 2.2}), 0.5, pal::paper.alpha(0.25));
  });
  part(ctx, "hand2", 19, 9, [](cairo_t* cr, Rng&) {
    Poly sleeve = capsule(0.4, 0.8, 18.2, 7.4);
    drawShape(cr, sleeve, partStyle(kLeather));
    fillPoly(cr, rectPoly(14.6, 1.4, 2.2, 6.2), kLeather.darker(0.3));  // cuff
  });
  part(ctx, "hand3", 11, 9, [](cairo_t* cr, Rng&) {
    Poly glove = polyOf({0.6, 1.6, 6.6, 0.6, 9.6, 1.8, 10.6, 4.6, 9.6, 7.6, 5.4, 8.4, 0.6, 7.6});
    drawShape(cr, glove, partStyle(Color::hex(0x3a2e26)));
    strokeLine(cr, polyOf({7.2, 2.4, 7.4, 7.0}), 0.5, pal::ink.alpha(0.6));  // knuckles
  });
}};

const Register kLegs{"vehicles", "rider legs", [](Context& ctx) {
  part(ctx, "leg1", 12, 29, [](cairo_t* cr, Rng&) {
    Poly thigh = capsule(0.6, 0.4, 10.8, 28.2);
    drawShape(cr, thigh, partStyle(kTrousers));
    strokeLine(cr, polyOf({7.8, 4, 8.2, 24}), 0.5, pal::ink.alpha(0.5));  // seam
    fillPoly(cr, ellipsePoly(4.4, 16, 2.0, 3.2, 12), pal::umber.alpha(0.35));  // a patch of mud
  });
  part(ctx, "leg2", 10, 24, [](cairo_t* cr, Rng&) {
    Poly shin = capsule(0.8, 0.4, 8.4, 23.2);
    drawShape(cr, shin, partStyle(kTrousers));
    Poly bootTop = polyOf({0.8, 15.0, 9.2, 15.0, 9.2, 21.0, 7.6, 23.6, 2.4, 23.6, 0.8, 21.0});
    drawShape(cr, bootTop, partStyle(kBoot));
    strokeLine(cr, polyOf({1.0, 16.4, 9.0, 16.4}), 0.5, pal::paper.alpha(0.3));
  });
  part(ctx, "leg3", 18, 10, [](cairo_t* cr, Rng&) {
    Poly boot = polyOf({0.8, 1.0, 8.6, 0.8, 10.6, 3.2, 15.8, 4.2, 17.4, 6.2, 17.2, 8.2, 0.8, 8.4});
    drawShape(cr, boot, partStyle(kBoot));
    fillPoly(cr, rectPoly(0.8, 8.0, 16.6, 1.6), Color::hex(0x1f1a17));  // sole
    strokeLine(cr, polyOf({3, 3.2, 8.6, 3.2}), 0.5, pal::paper.alpha(0.25));  // lace
  });
}};

}  // namespace
}  // namespace assetgen
