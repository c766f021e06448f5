// The options screen: a riveted control panel of the old railway on the bar's
// brick wall, with the language plates, two slider grooves and the back plate;
// its captions in both languages; the language marker and the slider knob.
#include <cmath>

#include "framework/context.h"
#include "framework/draw.h"
#include "framework/menu_kit.h"
#include "framework/targets.h"
#include "framework/text.h"

namespace assetgen {
namespace {

// Layout of the screen on the 960 x 640 design (the game places these).
constexpr double kBackX = 160, kBackY = 110;
struct LangSpot {
  const char* label;
  double markerX, markerY;  ///< lngbox.png centre
  double areaX, areaY;      ///< top-left of the 71 x 46 touch area
};
constexpr LangSpot kRus{"РУС", 292, 272, 256, 248};
constexpr LangSpot kEng{"ENG", 615, 270, 579, 247};
constexpr double kAreaW = 71, kAreaH = 46;
constexpr double kSliderX = 400, kSoundY = 350, kMusicY = 460, kSliderW = 320;
constexpr int kKnobW = 34, kKnobH = 60;  // slider.png, anchored at its top centre
constexpr int kMarkerW = 96, kMarkerH = 70;

void brickWall(Canvas& c, Context& ctx) {
  cairo_t* cr = c.cr();
  setColor(cr, pal::umber.darker(0.35));
  cairo_paint(cr);
  Rng rng = ctx.rng("bricks");
  double bw = 48 * c.width() / 960.0, bh = 20 * c.height() / 640.0;
  for (int row = 0; row * bh < c.height(); ++row) {
    double off = (row % 2) * bw / 2;
    for (double x = -bw + off; x < c.width(); x += bw) {
      Color col = pal::rust.mix(pal::umber, rng.range(0.2, 0.7)).darker(rng.range(0.25, 0.5));
      Poly b = wobble(rectPoly(x + 1.5, row * bh + 1.5, bw - 3, bh - 3), rng, 0.6, 12);
      fillPoly(cr, b, col);
      edgeBand(cr, b, 1.5, 1.5, col.lighter(0.12));
    }
  }
  mottle(c, 6, 4, 0.25, ctx.seed("wall stains"));
}

void panel(Canvas& c, Context& ctx, const Platform& p) {
  cairo_t* cr = c.cr();
  View v = View::of(p);
  Rng rng = ctx.rng("panel");
  Pt tl = v.at(40, 40), br = v.at(920, 610);
  Poly pn = wobble(rectPoly(tl.x, tl.y, br.x - tl.x, br.y - tl.y), rng, 0.8, 14);
  fillPoly(cr, translated(pn, 8, 10), pal::ink.alpha(0.55));  // cast on the wall
  Color steel = pal::olivePaint.darker(0.32);
  setLinear(cr, 0, tl.y, 0, br.y, {{0, steel.lighter(0.06)}, {1, steel.darker(0.2)}});
  fillPoly(cr, pn);
  cairo_save(cr);
  tracePoly(cr, pn);
  cairo_clip(cr);
  rustSpots(cr, rng, (tl.x + br.x) / 2, (tl.y + br.y) / 2, (br.x - tl.x) / 2, (br.y - tl.y) / 2, 60, 9);
  scratches(cr, rng, tl.x, tl.y, br.x - tl.x, br.y - tl.y, 260, 0.18);
  // Rust runs down from the top rivets.
  for (int i = 0; i < 14; ++i) {
    double x = rng.range(tl.x + 20, br.x - 20), len = rng.range(30, 140);
    setLinear(cr, 0, tl.y, 0, tl.y + len, {{0, pal::rust.alpha(0.55)}, {1, pal::rust.alpha(0)}});
    cairo_rectangle(cr, x, tl.y, rng.range(2, 6), len);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  rimLight(cr, pn, steel.lighter(0.3), 4);
  shadeRight(cr, pn, pal::ink.alpha(0.5), 10);
  inkOutline(cr, pn, 3);
  // Rivets along the edge, at their natural size.
  for (double t = 0; t <= 1.0001; t += 1.0 / 16) {
    double x = tl.x + 14 + (br.x - tl.x - 28) * t;
    rivet(cr, x, tl.y + 12, 4);
    rivet(cr, x, br.y - 12, 4);
  }
  for (double t = 0; t <= 1.0001; t += 1.0 / 10) {
    double y = tl.y + 12 + (br.y - tl.y - 24) * t;
    rivet(cr, tl.x + 12, y, 4);
    rivet(cr, br.x - 12, y, 4);
  }
}

// A recessed groove for a slider: the knob's top sits at the group's y, its middle
// runs along the groove.
void sliderGroove(cairo_t* cr, Rng& rng, Pt at) {
  double y = at.y + kKnobH / 2.0;
  Poly groove = {{at.x - 10, y - 7}, {at.x + kSliderW + 10, y - 7}, {at.x + kSliderW + 10, y + 7}, {at.x - 10, y + 7}};
  fillPoly(cr, groove, pal::ink.lighter(0.04));
  edgeBand(cr, groove, -2, -2, pal::olivePaint.lighter(0.25));  // lit lower lip
  edgeBand(cr, groove, 3, 3, pal::ink.alpha(0.9));
  inkOutline(cr, groove, 2);
  // Marks at every step and bigger ones at both ends and the middle.
  for (int i = 0; i <= 10; ++i) {
    double x = at.x + i * kSliderW / 10.0;
    double len = (i == 0 || i == 5 || i == 10) ? 12 : 7;
    strokeLine(cr, {{x, y + 12}, {x, y + 12 + len}}, 2.2, pal::paper.darker(0.35).alpha(0.8));
  }
  // Quiet and loud speaker marks at the ends.
  for (int end = 0; end < 2; ++end) {
    double sx = end == 0 ? at.x - 34 : at.x + kSliderW + 22, sy = y;
    Poly spk = {{sx, sy - 4}, {sx + 5, sy - 4}, {sx + 11, sy - 9}, {sx + 11, sy + 9}, {sx + 5, sy + 4}, {sx, sy + 4}};
    fillPoly(cr, spk, pal::paper.darker(0.3));
    inkOutline(cr, spk, 1.4);
    for (int w = 0; w < (end == 0 ? 1 : 3); ++w) {
      cairo_new_path(cr);
      cairo_arc(cr, sx + 11, sy, 5 + w * 4.5, -0.7, 0.7);
      setColor(cr, pal::paper.darker(0.3));
      cairo_set_line_width(cr, 1.8);
      cairo_stroke(cr);
    }
  }
  (void)rng;
}

// A round pressure gauge of the old panel, needle resting where it stopped.
void gauge(cairo_t* cr, Rng& rng, double cx, double cy, double r) {
  Poly bezel = ellipsePoly(cx, cy, r, r, 40);
  fillPoly(cr, translated(bezel, 3, 4), pal::ink.alpha(0.5));
  drawShape(cr, bezel, {.fill = pal::ochre.darker(0.15), .rim = 3, .rimMix = 0.45, .shade = 6, .outline = 2.4});
  Poly face = ellipsePoly(cx, cy, r * 0.8, r * 0.8, 36);
  setLinear(cr, cx - r, cy - r, cx + r, cy + r, {{0, pal::paper.darker(0.12)}, {1, pal::paper.darker(0.4)}});
  fillPoly(cr, face);
  for (int i = 0; i <= 8; ++i) {
    double a = M_PI * 0.75 + i * M_PI * 1.5 / 8;
    double r0 = r * (i % 2 ? 0.64 : 0.58);
    strokeLine(cr, {{cx + std::cos(a) * r0, cy + std::sin(a) * r0}, {cx + std::cos(a) * r * 0.74, cy + std::sin(a) * r * 0.74}}, 1.6, pal::ink);
  }
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.66, M_PI * 0.25 - 0.35, M_PI * 0.25);
  setColor(cr, pal::rust.mix(Color::hex(0xc03020), 0.5));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  double na = M_PI * 0.75 + rng.range(0.3, 1.2);
  strokeLine(cr, {{cx - std::cos(na) * r * 0.12, cy - std::sin(na) * r * 0.12}, {cx + std::cos(na) * r * 0.62, cy + std::sin(na) * r * 0.62}}, 2.2, pal::ink);
  fillPoly(cr, ellipsePoly(cx, cy, r * 0.08, r * 0.08, 12), pal::ink);
  // Grimy glass: a glint and dirt at the bottom.
  cairo_save(cr);
  tracePoly(cr, face);
  cairo_clip(cr);
  setLinear(cr, 0, cy, 0, cy + r, {{0, pal::umber.alpha(0)}, {1, pal::umber.alpha(0.4)}});
  cairo_paint(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, r * 0.65, M_PI * 1.05, M_PI * 1.45);
  setColor(cr, pal::paper.alpha(0.5));
  cairo_set_line_width(cr, 3);
  cairo_stroke(cr);
  cairo_restore(cr);
  inkOutline(cr, face, 1.8);
}

const Register kBackground{"options", "background", [](Context& ctx) {
  for (const Platform& p : kPlatforms) {
    Canvas c(p.width, p.height);
    View v = View::of(p);
    brickWall(c, ctx);
    panel(c, ctx, p);
    cairo_t* cr = c.cr();
    // Warm lamp light from the upper left.
    radialGlow(cr, 120 * v.sx, 0, 700 * v.s(), pal::windowWarm.alpha(0.22), 520 * v.s());
    Rng rng = ctx.rng("parts");
    Pt back = p.at(kBackX, kBackY);
    menukit::drawPlate(cr, rng, back.x, back.y);
    for (const LangSpot& l : {kRus, kEng}) {
      Pt a = p.at(l.areaX, l.areaY);
      menukit::drawPlate(cr, rng, a.x + kAreaW / 2, a.y + kAreaH / 2, kAreaW, kAreaH);
      drawText(cr, l.label, Box{a.x + 4, a.y + 4, kAreaW - 8, kAreaH - 8}, {.size = 24, .color = pal::paper});
    }
    // Beside the language row: the sliders keep their natural width and reach further
    // right on the narrower Android picture, so the gauges stay clear of them.
    for (Pt at : {v.at(768, 262), v.at(856, 262)}) gauge(cr, rng, at.x, at.y, 34 * v.s());
    sliderGroove(cr, rng, p.at(kSliderX, kSoundY));
    sliderGroove(cr, rng, p.at(kSliderX, kMusicY));
    grain(c, 0.05, ctx.seed("grain"));
    vignette(c, 0.45);
    ctx.jpg(c, platformTotal(p) + "menu/option.jpg");
  }
}};

const Register kCaptions{"options", "captions", [](Context& ctx) {
  const Text2 title{"Options", "Настройки"}, back{"Back", "Назад"}, language{"Language", "Язык"}, sound{"Sound", "Звук"}, music{"Music", "Музыка"};
  for (const Platform& p : kPlatforms) {
    View v = View::of(p);
    for (Lang lang : kLanguages) {
      Canvas c(p.width, p.height);
      cairo_t* cr = c.cr();
      menukit::drawTitle(cr, title.in(lang), Box{290 * v.sx, 66 * v.sy, 590 * v.sx, 90 * v.sy}, Align::Center);
      Pt b = p.at(kBackX, kBackY);
      menukit::drawButtonCaption(cr, back.in(lang), b.x, b.y);
      // Labels end left of their controls; positions follow the layout, sizes do not stretch.
      Pt rus = p.at(kRus.areaX, kRus.areaY);
      menukit::drawLabel(cr, language.in(lang), Box{70 * v.sx, rus.y, rus.x - 16 - 70 * v.sx, kAreaH}, Align::Right);
      for (auto [label, y] : {std::pair{sound, kSoundY}, {music, kMusicY}}) {
        Pt s = p.at(kSliderX, y);
        menukit::drawLabel(cr, label.in(lang), Box{70 * v.sx, s.y + kKnobH / 2.0 - 24, s.x - 50 - 70 * v.sx, 48}, Align::Right);
      }
      ctx.png(c, platformLang(p, lang) + "menu/optiontext.png");
    }
  }
}};

const Register kMarker{"options", "language marker", [](Context& ctx) {
  // A hand-drawn loop of warm chalk around the chosen language, drawn twice
  // with a slightly different hand, the way one circles a word.
  Canvas c(kMarkerW, kMarkerH);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("loop");
  for (int pass = 0; pass < 2; ++pass) {
    Poly loop = wobble(ellipsePoly(kMarkerW / 2.0, kMarkerH / 2.0, 43 - pass * 2, 30 - pass, 40), rng, 1.6, 7);
    strokeLine(cr, loop, 6.5, pal::ink.alpha(0.8));
    loop.push_back(loop.front());
    strokeLine(cr, loop, 3.2, pass == 0 ? pal::sunGlow : pal::sunGlow.lighter(0.3));
  }
  ctx.png(c, menuTotal() + "lngbox.png");
}};

const Register kKnob{"options", "slider knob", [](Context& ctx) {
  Canvas c(kKnobW, kKnobH);
  cairo_t* cr = c.cr();
  Rng rng = ctx.rng("knob");
  double w = 26, h = 54, x = (kKnobW - w) / 2, y = 2;
  Poly body = wobble(rectPoly(x, y, w, h), rng, 0.4, 8);
  fillPoly(cr, translated(body, 2.5, 2.5), pal::ink.alpha(0.5));
  drawShape(cr, body, {.fill = pal::olivePaint.lighter(0.08), .rim = 3, .rimMix = 0.45, .shade = 6, .shadeAlpha = 0.45, .outline = 2.2});
  cairo_save(cr);
  tracePoly(cr, body);
  cairo_clip(cr);
  rustSpots(cr, rng, kKnobW / 2.0, kKnobH / 2.0, 12, 26, 4, 3);
  cairo_restore(cr);
  // Grip grooves and the pointer line across the middle.
  for (int i = -2; i <= 2; ++i) {
    double gy = kKnobH / 2.0 + i * 6;
    if (i == 0) {
      strokeLine(cr, {{x + 2, gy}, {x + w - 2, gy}}, 3, pal::sunGlow);
      continue;
    }
    strokeLine(cr, {{x + 6, gy}, {x + w - 6, gy}}, 2, pal::ink.alpha(0.7));
    strokeLine(cr, {{x + 6, gy + 1.5}, {x + w - 6, gy + 1.5}}, 1, pal::paper.alpha(0.3));
  }
  ctx.png(c, menuTotal() + "slider.png");
}};

}  // namespace
}  // namespace assetgen
