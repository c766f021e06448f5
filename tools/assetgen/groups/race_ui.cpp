// The race's controls and sounds: the two pedals and the two tilt buttons (normal and
// pressed looks), the "to the bar" caption under the menus' button frame, the engine
// start, and race 1's driving music.
#include <cmath>
#include <vector>

#include "framework/context.h"
#include "framework/draw.h"
#include "framework/menu_kit.h"
#include "framework/sound.h"
#include "framework/targets.h"
#include "framework/text.h"

namespace assetgen {
namespace {

using namespace synth;

// ---- buttons --------------------------------------------------------------------

constexpr int kPedalW = 104, kPedalH = 134;
constexpr int kTiltSize = 100;

/// A foot pedal of worn steel with rubber ribs; `mark` tints the ribs' rubber (the gas
/// green, the brake rust red). Pressed: darker, pushed in, the shadow gone.
void pedal(Canvas& c, Rng& rng, Color paint, Color mark, bool pressed, bool wide) {
  cairo_t* cr = c.cr();
  const double push = pressed ? 3 : 0;
  const double w = wide ? 92 : 78, h = wide ? 112 : 122;
  const double x = (kPedalW - w) / 2, y = (kPedalH - h) / 2 - 4 + push;
  if (!pressed) {  // drop shadow under the pedal
    Poly shadow = rectPoly(x + 5, y + 7, w, h);
    fillPoly(cr, shadow, pal::ink.alpha(0.45));
  }
  // A slightly tapered plate with rounded corners.
  Poly plate;
  const double taper = wide ? 4 : 8, r = 12;
  auto corner = [&](double cx, double cy, double a0) {
    for (int i = 0; i <= 6; ++i) {
      double a = a0 + M_PI / 2 * i / 6;
      plate.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
    }
  };
  corner(x + taper + r, y + r, M_PI);
  corner(x + w - taper - r, y + r, -M_PI / 2);
  corner(x + w - r, y + h - r, 0);
  corner(x + r, y + h - r, M_PI / 2);
  plate = wobble(plate, rng, 0.6, 6);
  Color fill = pressed ? paint.darker(0.25) : paint;
  drawShape(cr, plate, {.fill = fill, .rim = pressed ? 1.5 : 3.5, .rimMix = 0.4, .shade = pressed ? 3.0 : 8.0, .shadeAlpha = 0.45, .outline = 2.5});
  cairo_save(cr);
  tracePoly(cr, plate);
  cairo_clip(cr);
  rustSpots(cr, rng, x + w / 2, y + h / 2, w / 2, h / 2, 10, 5);
  scratches(cr, rng, x, y, w, h, 14, 0.25);
  // Rubber ribs across the pad.
  const int ribs = wide ? 6 : 7;
  for (int i = 0; i < ribs; ++i) {
    double ry = y + 16 + i * (h - 32) / (ribs - 1);
    Poly rib = rectPoly(x + taper + 10, ry - 4, w - 2 * taper - 20 + (wide ? 0 : taper), 8);
    Color rc = (pressed ? mark.darker(0.3) : mark).mix(pal::ink, 0.35);
    fillPoly(cr, rib, rc);
    edgeBand(cr, rib, 0, 2, rc.lighter(0.35));
  }
  cairo_restore(cr);
  for (double bx : {x + 14, x + w - 14})
    for (double by : {y + 8, y + h - 8}) rivet(cr, bx, by, 2.6);
}

/// A round steel knob with a curved arrow: counter-clockwise lifts the nose (left),
/// clockwise pushes it down (right).
void tiltButton(Canvas& c, Rng& rng, bool clockwise, bool pressed) {
  cairo_t* cr = c.cr();
  const double push = pressed ? 2.5 : 0;
  const double cx = kTiltSize / 2.0, cy = kTiltSize / 2.0 - 2 + push, r = 44;
  if (!pressed) fillPoly(cr, ellipsePoly(cx + 4, cy + 6, r, r, 48), pal::ink.alpha(0.45));
  Poly disc = wobble(ellipsePoly(cx, cy, r, r, 60), rng, 0.6, 8);
  Color fill = pal::olivePaint.mix(pal::concrete, 0.15);
  if (pressed) fill = fill.darker(0.25);
  drawShape(cr, disc, {.fill = fill, .rim = pressed ? 1.5 : 3.5, .rimMix = 0.4, .shade = pressed ? 3.0 : 9.0, .shadeAlpha = 0.45, .outline = 2.5});
  cairo_save(cr);
  tracePoly(cr, disc);
  cairo_clip(cr);
  rustSpots(cr, rng, cx, cy, r, r, 12, 5);
  cairo_restore(cr);
  // The arrow: an arc of about 250 degrees with a head at its end.
  const double ar = 25, a0 = clockwise ? -M_PI * 0.95 : -M_PI * 0.05, sweep = (clockwise ? 1 : -1) * M_PI * 1.35;
  Color ink = pressed ? pal::paper.darker(0.3) : pal::paper.mix(pal::ochre, 0.15);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int pass = 0; pass < 2; ++pass) {  // a dark edge first, then the light arrow
    setColor(cr, pass == 0 ? pal::ink : ink);
    cairo_set_line_width(cr, pass == 0 ? 11 : 7);
    cairo_new_path(cr);
    if (clockwise) cairo_arc(cr, cx, cy, ar, a0, a0 + sweep);
    else cairo_arc_negative(cr, cx, cy, ar, a0, a0 + sweep);
    cairo_stroke(cr);
    const double ae = a0 + sweep;
    const double tx = -std::sin(ae) * (clockwise ? 1 : -1), ty = std::cos(ae) * (clockwise ? 1 : -1);
    const double ex = cx + std::cos(ae) * ar, ey = cy + std::sin(ae) * ar;
    const double nx = std::cos(ae), ny = std::sin(ae);
    const double s = pass == 0 ? 14 : 11;
    Poly head = {{ex + tx * s, ey + ty * s}, {ex + nx * s * 0.9, ey + ny * s * 0.9}, {ex - nx * s * 0.9, ey - ny * s * 0.9}};
    fillPoly(cr, head, pass == 0 ? pal::ink : ink);
  }
  rivet(cr, cx, cy, 4);
}

const Register kPedals{"race ui", "pedals", [](Context& ctx) {
  const Color steel = pal::concrete.mix(pal::olivePaint, 0.35);
  struct Look {
    const char* name;
    bool wide;
    Color mark;
  } looks[] = {
      {"btnrun", false, Color::hex(0x6f8f3a)},  // gas: a tall pedal with green-grey rubber
      {"btnstop", true, pal::lightRust},        // brake: a broad pedal with rust-red rubber
  };
  for (const auto& look : looks) {
    for (bool pressed : {false, true}) {
      Canvas c(kPedalW, kPedalH);
      Rng rng = ctx.rng(look.name);  // the same wear in both looks
      pedal(c, rng, steel, look.mark, pressed, look.wide);
      ctx.png(c, playDir() + look.name + (pressed ? "_over.png" : ".png"));
    }
  }
}};

const Register kTilt{"race ui", "tilt buttons", [](Context& ctx) {
  for (bool clockwise : {false, true}) {
    const char* name = clockwise ? "btnright" : "btnleft";
    for (bool pressed : {false, true}) {
      Canvas c(kTiltSize, kTiltSize);
      Rng rng = ctx.rng(name);
      tiltButton(c, rng, clockwise, pressed);
      ctx.png(c, playDir() + name + (pressed ? "_over.png" : ".png"));
    }
  }
}};

/// The caption under the menus' button frame in the top-left corner: a dark plate with
/// "To the bar". The frame's window (130 x 64) is centred at (75 / wQ, 52): x 10 to 140 on
/// the 960-wide layout, -2.5 to 127.5 on the 800-wide one. The words keep to where both
/// windows overlap, so neither profile cuts them.
const Register kToBar{"race ui", "to the bar caption", [](Context& ctx) {
  const Text2 toBar{"To the bar", "В бар"};
  constexpr double kCx = 69, kCy = 52;
  for (Lang lang : kLanguages) {
    Canvas c(152, 104);
    Rng rng = ctx.rng("plate");
    menukit::drawPlate(c.cr(), rng, kCx + 1, kCy, 144, 66);  // wide enough to fill both windows
    drawText(c.cr(), toBar.in(lang), boxAround(kCx, kCy, 104, 44), {.size = 24, .color = pal::paper, .shadow = true, .align = Align::Center});
    ctx.png(c, menuLang(lang) + "tobar.png");
  }
}};

// ---- sounds -----------------------------------------------------------------------

/// An old engine brought to life: the starter cranks three times, the engine catches
/// with a cough and settles into a rough idle that fades.
const Register kEngineStart{"race ui", "engine start", [](Context& ctx) {
  const double seconds = 2.6;
  Pcm p = Pcm::ofSeconds(1, seconds);
  Rng rng = ctx.rng("engine");
  const size_t n = p.frames();
  Mono hiss = noise(n, rng);
  Biquad body = Biquad::lowpass(900, 0.9);
  Biquad starterTone = Biquad::bandpass(420, 2.5);
  double phase = 0, firePhase = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / p.rate;
    double s = 0;
    if (t < 1.05) {
      // The starter: a whine rising slightly, chopped by compression strokes.
      const double crank = 7.5 + 2.0 * t;
      phase += crank / p.rate;
      const double stroke = std::pow(0.5 + 0.5 * std::cos(2 * M_PI * phase), 3.0);
      const double whine = std::sin(2 * M_PI * (180 + 60 * t) * t);
      s += (0.35 * whine + 0.55 * starterTone.run(hiss[i])) * (0.35 + 0.65 * stroke);
      s *= std::min(1.0, t / 0.04);
    }
    if (t > 0.95) {
      // Firing: a low pulse train, fast at the catch then slowing to idle.
      const double u = t - 0.95;
      const double rate = 22 + 30 * std::exp(-u * 3.0);
      firePhase += rate / p.rate;
      const double pulse = std::exp(-8.0 * (firePhase - std::floor(firePhase)));
      const double rumble = pulse * (0.8 + 0.2 * hiss[(i * 7) % n]);
      const double cough = u < 0.12 ? hiss[i] * (1 - u / 0.12) * 0.9 : 0;
      const double fade = t > 1.9 ? std::max(0.0, 1 - (t - 1.9) / (seconds - 1.9)) : 1.0;
      s += (rumble * 0.9 + cough) * fade;
    }
    p.data[i] = static_cast<float>(body.run(static_cast<float>(s)));
  }
  normalizePeak(p, -3.0);
  fadeOut(p, 0.05);
  ctx.mp3(p, soundsDir() + "car_start.mp3", 128);
}};

/// Race 1's loop: a steady road beat at 104 a minute, a plucked bass walking under a
/// minor riff, light hats; 16 bars, about 37 seconds, joining itself without a click.
const Register kRun1{"race ui", "race 1 music", [](Context& ctx) {
  const double bpm = 104, beat = 60.0 / bpm;
  const int bars = 16;
  const double loop = bars * 4 * beat;
  Pcm music = Pcm::ofSeconds(2, loop);
  Rng rng = ctx.rng("drums");
  Mono k = kick(0.45);
  for (int b = 0; b < bars * 4; ++b) {
    const double t = b * beat;
    if (b % 4 == 0 || b % 4 == 2 || (b % 8 == 7)) mix(music, k, t, 0.55, 0, true);
    if (b % 4 == 1 || b % 4 == 3) mix(music, snare(rng, 0.28), t, 0.32, 0.05, true);
    for (int h = 0; h < 2; ++h) mix(music, hat(rng, h == 1 && b % 4 == 3), t + h * beat / 2, 0.12, 0.3, true);
  }
  // Am - G - F - E, four bars each chord over the loop.
  const int roots[4] = {45, 43, 41, 40};
  Rng bass = ctx.rng("bass");
  for (int bar = 0; bar < bars; ++bar) {
    const int root = roots[(bar / 2) % 4];
    const int steps[8] = {0, 0, 7, 0, 12, 0, 7, 10};
    for (int e = 0; e < 8; ++e) {
      PluckParams pp;
      pp.seconds = 0.8;
      pp.decay = 0.993;
      pp.brightness = 0.3;
      pp.pick = 0.2;
      Mono v = pluck(midiHz(root - 12 + steps[e]), pp, bass);
      mix(music, v, (bar * 4 + e * 0.5) * beat, 0.45, -0.1, true);
    }
  }
  Rng lead = ctx.rng("riff");
  const int riff[16] = {69, -1, 72, 71, 69, -1, 67, -1, 64, -1, 67, 69, -1, 64, 62, -1};
  for (int bar = 4; bar < bars; ++bar) {
    const int shift = roots[(bar / 2) % 4] - 45;
    for (int e = 0; e < 16; ++e) {
      if (riff[e] < 0 || ((bar + e) % 5 == 0)) continue;
      PluckParams pp;
      pp.seconds = 1.4;
      pp.decay = 0.995;
      pp.brightness = 0.6;
      pp.pick = 0.15;
      Mono v = pluck(midiHz(riff[e] + (shift < -3 ? shift + 12 : shift)), pp, lead);
      mix(music, v, (bar * 4 + e * 0.25) * beat + lead.range(-0.008, 0.008), 0.2, 0.25, true);
    }
  }
  reverb(music, 0.22, 0.7, 0.5, true);
  normalizePeak(music, -6.0);
  ctx.mp3(music, soundsDir() + "race/run1.mp3", 128);
}};

}  // namespace
}  // namespace assetgen
