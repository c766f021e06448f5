/*
 * Frames for a hazard are drawn side by side into one PNG, and its sounds are built as mono
 * samples and saved as MP3. Callers steer both through callbacks: draw gets a frame index, env
 * gets seconds and returns a gain. Random draws advance the caller's Rng, so call order changes
 * the result.
 */
#include "groups/hazard_fx.h"

#include <cmath>

#include "framework/draw.h"

namespace assetgen::hazard {

void writeSheet(Context& ctx, const std::string& rel, int w, int h, int frames, const std::function<void(cairo_t*, int)>& draw) {
  Canvas sheet(w * frames, h);
  for (int k = 0; k < frames; ++k) {
    cairo_t* cr = sheet.cr();
    cairo_save(cr);
    // Clip in sheet coordinates, then shift: with w = 64, frame 2 owns x 128 to 192. Without the
    // restore, the next frame's clip would intersect this one.
    cairo_rectangle(cr, w * k, 0, w, h);
    cairo_clip(cr);
    cairo_translate(cr, w * k, 0);
    draw(cr, k);
    cairo_restore(cr);
  }
  ctx.png(sheet, rel);
}

void bolt(cairo_t* cr, Rng& rng, double ax, double ay, double bx, double by, double width, Color core, Color glow) {
  Poly line = {{ax, ay}};
  const int steps = 7;
  // The chord turned by 90 degrees: inner points shift sideways by up to 18% of its length, the
  // ends stay put. The tiny addend prevents division by zero when they coincide.
  const double nx = -(by - ay), ny = bx - ax, len = std::hypot(nx, ny) + 1e-9;
  for (int i = 1; i < steps; ++i) {
    const double t = double(i) / steps, off = rng.range(-0.18, 0.18) * len;
    line.push_back({ax + (bx - ax) * t + nx / len * off, ay + (by - ay) * t + ny / len * off});
  }
  line.push_back({bx, by});
  strokeLine(cr, line, width * 3.2, glow.alpha(glow.a * 0.35));
  strokeLine(cr, line, width * 1.8, glow);
  strokeLine(cr, line, width, core);
}

Mono noiseBand(Rng& rng, double seconds, double lowHz, double highHz, const std::function<double(double)>& env) {
  using namespace synth;
  Mono m = noise(static_cast<size_t>(seconds * kRate), rng);
  Biquad hp = Biquad::highpass(lowHz, 0.7), lp = Biquad::lowpass(highHz, 0.7);
  for (size_t i = 0; i < m.size(); ++i) m[i] = static_cast<float>(lp.run(hp.run(m[i])) * env(double(i) / kRate));
  return m;
}

Mono crackle(Rng& rng, double seconds, double clicksPerSecond, double hz, const std::function<double(double)>& env) {
  using namespace synth;
  const size_t n = static_cast<size_t>(seconds * kRate);
  Mono m(n, 0.0f);
  Biquad body = Biquad::bandpass(2400, 0.8);
  double click = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = double(i) / kRate;
    if (rng.chance(clicksPerSecond / kRate)) click = rng.range(0.5, 1.0);
    // Halves a click in about 86 samples; a new one replaces whatever remains.
    click *= 0.992;
    const double buzz = 0.35 * (std::fmod(t * hz, 1.0) < 0.5 ? 1 : -1) * (0.6 + 0.4 * std::sin(t * 37));
    const double s = body.run(static_cast<float>(click * rng.range(-1, 1))) * 1.6 + buzz * 0.5;
    m[i] = static_cast<float>(s * env(t));
  }
  return m;
}

void writeEffect(Context& ctx, const std::string& rel, Mono m) {
  using namespace synth;
  Pcm p(1, m.size());
  for (size_t i = 0; i < m.size(); ++i) p.data[i] = m[i];
  // Scaling precedes the fades, so only the relative levels in m matter.
  normalizePeak(p, -3.0);
  fadeIn(p, 0.005);
  fadeOut(p, 0.04);
  ctx.mp3(p, rel, 128);
}

}  // namespace assetgen::hazard
