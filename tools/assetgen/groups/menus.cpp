// The main menu: the drifting dusk sky band, the menu picture (the bar by the
// railway, a car, a signal mast carrying five sign plates), the captions in both
// languages, and the button images shared by every menu screen.
#include <cmath>

#include "framework/context.h"
#include "framework/draw.h"
#include "framework/menu_kit.h"
#include "framework/props.h"
#include "framework/scenery.h"
#include "framework/targets.h"
#include "framework/text.h"

namespace assetgen {
namespace {

constexpr int kSkyW = 2721, kSkyH = 640;

struct MenuItem {
  Text2 caption;
  double x, y;  ///< button centre on the 960 x 640 layout
};
constexpr MenuItem kItems[] = {
    {{"New game", "Новая игра"}, 700, 70}, {{"Continue", "Продолжить"}, 710, 195}, {{"Options", "Настройки"}, 700, 320}, {{"About", "Об игре"}, 660, 450}, {{"More games", "Другие игры"}, 710, 573},
};

// One cloud bank, drawn again one band width to the side where it crosses an
// edge, so that the band wraps without a seam.
void wrappedCloud(cairo_t* cr, uint64_t seed, double cx, double cy, double w, double h, Color body, Color lit) {
  for (double shift : {-static_cast<double>(kSkyW), 0.0, static_cast<double>(kSkyW)}) {
    if (cx + shift + w < -10 || cx + shift - w > kSkyW + 10) continue;
    Rng same(seed);  // identical cloud at each copy
    cloud(cr, same, cx + shift, cy, w, h, body, lit);
  }
}

const Register kSky{"menus", "sky band", [](Context& ctx) {
  Canvas c(kSkyW, kSkyH);
  cairo_t* cr = c.cr();
  // The horizon glow starts high enough to show above the ground on the
  // shorter Android layout too.
  setLinear(cr, 0, 0, 0, kSkyH,
            {{0, pal::skyTop.darker(0.1)}, {0.28, pal::skyTop.mix(pal::skyMid, 0.6)}, {0.48, pal::skyMid.mix(pal::apricot, 0.35)}, {0.66, pal::apricot}, {1, pal::apricot.mix(pal::sunGlow, 0.4)}});
  cairo_paint(cr);
  mottle(c, 12, 6, 0.035, ctx.seed("haze"), 3);
  Rng rng = ctx.rng("clouds");
  // Long thin streaks low down, blurred into haze.
  Canvas streaks(kSkyW, kSkyH);
  for (int i = 0; i < 30; ++i) {
    double x = rng.range(0, kSkyW), y = rng.range(230, 430), w = rng.range(160, 520);
    Color col = pal::sunGlow.mix(pal::apricot, rng.uniform()).alpha(rng.range(0.25, 0.5));
    double hh = rng.range(2.5, 7.0);
    for (double shift : {-static_cast<double>(kSkyW), 0.0, static_cast<double>(kSkyW)}) {
      cairo_save(streaks.cr());
      cairo_translate(streaks.cr(), x + shift, y);
      cairo_scale(streaks.cr(), w / 2, hh);
      cairo_arc(streaks.cr(), 0, 0, 1, 0, 2 * M_PI);
      cairo_restore(streaks.cr());
      setColor(streaks.cr(), col);
      cairo_fill(streaks.cr());
    }
  }
  blur(streaks, 8, true);
  c.paint(streaks, 0, 0);
  // Cloud banks: high ones in cool shade, lower ones lit warm from below.
  Canvas clouds(kSkyW, kSkyH);
  for (int i = 0; i < 7; ++i) {
    double x = (i + rng.range(0.1, 0.9)) * kSkyW / 7.0, y = rng.range(70, 180);
    wrappedCloud(clouds.cr(), rng.next(), x, y, rng.range(380, 680), rng.range(55, 85), pal::skyTop.mix(pal::skyMid, 0.3), pal::apricot.mix(pal::skyMid, 0.35).alpha(0.9));
  }
  for (int i = 0; i < 9; ++i) {
    double x = (i + rng.range(0.1, 0.9)) * kSkyW / 9.0, y = rng.range(230, 350);
    wrappedCloud(clouds.cr(), rng.next(), x, y, rng.range(260, 520), rng.range(26, 44), pal::skyMid.mix(pal::rust, 0.15), pal::sunGlow.alpha(0.95));
  }
  blur(clouds, 4, true);
  c.paint(clouds, 0, 0);
  grain(c, 0.03, ctx.seed("grain"));
  ctx.jpg(c, menuTotal() + "skybg.jpg", 90);
}};

// The menu picture in the design's coordinates; `view` maps them to the platform.
void drawMenuPicture(Canvas& c, Context& ctx, const Platform& p) {
  cairo_t* cr = c.cr();
  View v = View::of(p);
  // The low sun behind the haze, to the left: a glow over the drifting sky.
  cairo_save(cr);
  v.stretch(cr);
  radialGlow(cr, 170, 430, 420, pal::sunGlow.alpha(0.45), 230);
  radialGlow(cr, 170, 440, 70, pal::paper.alpha(0.5), 45);
  // Far hills and the dead city: pale, flat, no outline.
  Color far = pal::skyMid.mix(pal::apricot, 0.35);
  fillPoly(cr, ridge({.baseY = 440, .amp = 28, .bottom = 700, .feature = 300}, ctx.seed("far hills")), far);
  Rng rng = ctx.rng("city");
  skyline(cr, rng, {.x0 = 360, .x1 = 960, .groundY = 452, .minH = 18, .maxH = 70, .color = far.darker(0.18), .windowChance = 0.2, .window = far.darker(0.3), .ruin = 0.5, .scale = 0.8});
  for (int i = 0; i < 3; ++i) {  // smoke from the factory that still smoulders
    radialGlow(cr, 700 + i * 30, 380 - i * 40, 40 + i * 20, pal::concrete.alpha(0.22));
  }
  Color mid = pal::olive.mix(pal::skyMid, 0.45);
  auto midH = ridgeHeight({.baseY = 478, .amp = 20, .bottom = 700, .feature = 200}, ctx.seed("mid hills"));
  fillPoly(cr, ridge({.baseY = 478, .amp = 20, .bottom = 700, .feature = 200}, ctx.seed("mid hills")), mid);
  Rng trees = ctx.rng("trees");
  for (double x : {300.0, 338.0, 560.0, 612.0, 890.0}) {
    deadTree(cr, trees, x, midH(x) + 6, trees.range(40, 64), mid.darker(0.25));
  }
  // Power line poles marching off to the right.
  std::pair<Pt, Pt> last{};
  Rng poles = ctx.rng("poles");
  for (int i = 0; i < 6; ++i) {
    double x = 30 + i * 170.0, h = 78 - i * 6.0;
    auto arms = powerPole(cr, poles, x, midH(x) + 14, h, mid.darker(0.4));
    if (i > 0) {
      wire(cr, last.first, arms.first, 14, 1.2, mid.darker(0.5));
      wire(cr, last.second, arms.second, 16, 1.2, mid.darker(0.5));
    }
    last = arms;
  }
  // Near ground: dusty ochre fading to umber, the railway embankment across it.
  Ridge nearR{.baseY = 545, .amp = 8, .bottom = 700, .feature = 180};
  auto nearH = ridgeHeight(nearR, ctx.seed("near"));
  Poly near = ridge(nearR, ctx.seed("near"));
  setLinear(cr, 0, 520, 0, 640, {{0, pal::ochre.mix(pal::olive, 0.3)}, {0.4, pal::umber}, {1, pal::darkUmber}});
  fillPoly(cr, near);
  rimLight(cr, near, pal::sunGlow.alpha(0.5), 3);
  Rng g = ctx.rng("grass");
  grass(cr, g, nearH, 0, 960, 0.25, 10, pal::olive);
  cairo_restore(cr);

  // Objects keep their proportions on the squeezed Android layout. They stand
  // against the low sun, so their faces get a cool dusk shade over them.
  Rng props = ctx.rng("props");
  Canvas nearLayer(p.width, p.height);
  cairo_t* nl = nearLayer.cr();
  cairo_save(nl);
  v.place(nl, 0, 0);
  drawRails(nl, props, -10, 960 / v.s() * v.sx + 10, 566 * v.sy / v.s(), 1.0);
  cairo_restore(nl);
  cairo_save(nl);
  v.place(nl, 42, 556);
  drawBarBuilding(nl, props);
  cairo_restore(nl);
  for (double bx : {378.0, 404.0}) {
    cairo_save(nl);
    v.place(nl, bx, 558);
    drawBarrel(nl, props, bx > 390 ? pal::olivePaint : pal::rust);
    cairo_restore(nl);
  }
  cairo_save(nl);
  v.place(nl, 478, 612);
  drawCar(nl, props);
  cairo_restore(nl);
  tint(nearLayer, pal::skyTop.darker(0.45).alpha(0.32));
  // The ground's stones share the shade but are drawn on the picture directly.
  cairo_save(cr);
  v.stretch(cr);
  Rng st = ctx.rng("stones");
  stones(cr, st, nearH, 0, 960, 60, 4, pal::umber, 60);
  cairo_restore(cr);
  c.paint(nearLayer, 0, 0);
  // Foreground lip: darkest and most detailed.
  cairo_save(cr);
  v.stretch(cr);
  Ridge lipR{.baseY = 632, .amp = 10, .bottom = 700, .feature = 120};
  Poly lip = ridge(lipR, ctx.seed("lip"));
  fillPoly(cr, lip, pal::darkUmber.darker(0.3));
  Rng g2 = ctx.rng("front grass");
  grass(cr, g2, ridgeHeight(lipR, ctx.seed("lip")), 0, 560, 0.35, 18, pal::oliveDark);
  cairo_restore(cr);

  // The signal mast that carries the sign plates behind the buttons.
  cairo_save(cr);
  v.place(cr, 0, 0);
  drawMast(cr, props, 748, 628 * v.sy / v.s(), -10, 22);
  cairo_restore(cr);
  mottle(c, 8, 5, 0.06, ctx.seed("mottle"));
  grain(c, 0.045, ctx.seed("grain"));
  // Plates at the buttons' own positions and natural size (buttons are not stretched).
  for (const MenuItem& it : kItems) {
    Pt at = p.at(it.x, it.y);
    Rng pr = ctx.rng(std::string("plate ") + std::string(it.caption.eng));
    menukit::drawHangingPlate(cr, pr, at.x, at.y, 748 * v.sx);
  }
}

const Register kPicture{"menus", "menu picture", [](Context& ctx) {
  for (const Platform& p : kPlatforms) {
    Canvas c(p.width, p.height);
    drawMenuPicture(c, ctx, p);
    ctx.png(c, platformTotal(p) + "menu/menu.png");
  }
}};

const Register kCaptions{"menus", "menu captions", [](Context& ctx) {
  for (const Platform& p : kPlatforms) {
    View v = View::of(p);
    for (Lang lang : kLanguages) {
      Canvas c(p.width, p.height);
      cairo_t* cr = c.cr();
      menukit::drawTitle(cr, Text2{"TARVIK", "ТАРВИК"}.in(lang), Box{40 * v.sx, 40 * v.sy, 470 * v.sx, 120 * v.sy});
      for (const MenuItem& it : kItems) {
        Pt at = p.at(it.x, it.y);
        menukit::drawButtonCaption(cr, it.caption.in(lang), at.x, at.y);
      }
      ctx.png(c, platformLang(p, lang) + "menu/menutext.png");
    }
  }
}};

const Register kButtons{"menus", "buttons", [](Context& ctx) {
  for (menukit::ButtonLook look : {menukit::ButtonLook::Normal, menukit::ButtonLook::Pressed, menukit::ButtonLook::Disabled}) {
    Canvas c(menukit::kButtonW, menukit::kButtonH);
    Rng rng = ctx.rng("frame");  // the same worn frame in all three looks
    menukit::drawButtonFrame(c.cr(), rng, look);
    const char* name = look == menukit::ButtonLook::Normal ? "button.png" : look == menukit::ButtonLook::Pressed ? "button_over.png" : "button_disabled.png";
    ctx.png(c, menuTotal() + name);
  }
}};

}  // namespace
}  // namespace assetgen
