/*
 * Renders voices as mono float buffers, adds them into an interleaved Pcm and then shapes that
 * buffer in place. Generators return new buffers, while mix, reverb, the fades and peak scaling
 * change the Pcm they are given. Nothing clips along the way, so the final level belongs after
 * mixing and reverb. Random voices draw from the caller's Rng, so changing the order or length of
 * calls changes later sounds too. Loops rely on wrapped mixing, the two-pass reverb, whole-cycle
 * tones and the crossfade to meet at the seam.
 */
#include "framework/sound.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace assetgen {

Pcm::Pcm(int ch, size_t frames, int r) : rate(r), channels(ch), data(frames * static_cast<size_t>(ch), 0.0f) {}

// Rounds to the nearest frame, so a product that lands just under a whole number does not lose
// one.
Pcm Pcm::ofSeconds(int ch, double seconds, int r) { return Pcm(ch, static_cast<size_t>(std::llround(seconds * r)), r); }

namespace synth {

// Twelve notes double the frequency: note 81 gives 440 * 2^(12/12) = 880 Hz.
double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

double loopFreq(double f, double loopSeconds) {
  // At least one cycle is kept, so a very low tone does not round to 0 Hz. With f = 100.3 and a 2
  // s loop, 200.6 cycles become 201, giving 100.5 Hz.
  double cycles = std::max(1.0, std::round(f * loopSeconds));
  return cycles / loopSeconds;
}

double adsr(double t, double attack, double decay, double sustain, double release, double hold) {
  if (t < 0) return 0;
  // Level while the key is down. The strict comparisons also skip a stage of zero length, so
  // neither division sees zero.
  auto held = [&](double u) {
    if (u < attack) return u / attack;
    if (u < attack + decay) return 1.0 - (1.0 - sustain) * (u - attack) / decay;
    return sustain;
  };
  if (t < hold) return held(t);
  double r = t - hold;
  if (r >= release) return 0;
  // The release starts from the level reached at `hold`, not from `sustain`. With attack 0.1 and
  // hold 0.05 it falls from 0.5, so a short note does not jump.
  return held(hold) * (1.0 - r / release);
}

// Fills a delay line one period long with shaped noise, then recirculates it through a smoothing
// filter, a fractional delay and the decay gain. `freq` must be low enough to leave `len` at 1 or
// more, because positions are taken modulo `len`.
Mono pluck(double freq, const PluckParams& p, Rng& rng, int rate) {
  size_t n = static_cast<size_t>(p.seconds * rate);
  Mono out(n, 0.0f);
  // The two-point average in the loop delays by half a sample; the rest of the
  // period is split into whole samples and a fractional all-pass.
  double period = rate / freq - 0.5;
  size_t len = static_cast<size_t>(std::floor(period));
  double frac = period - static_cast<double>(len);
  // Borrowing a whole sample keeps the fraction between 0.1 and 1.1, and so `c` away from 1, where
  // the all-pass would ring. At 44100 Hz and 440 Hz the period is 99.727: len 99, frac 0.727, c
  // about 0.158.
  if (frac < 0.1) {
    frac += 1.0;
    --len;
  }
  double c = (1.0 - frac) / (1.0 + frac);
  std::vector<double> line(len, 0.0);
  // Excitation: noise, softened for a duller pluck, with a comb notch at the pick position.
  OnePole soft = OnePole::at(800.0 + 9000.0 * p.brightness, rate);
  std::vector<double> burst(len);
  for (double& v : burst) v = soft.lowpass(static_cast<float>(rng.range(-1.0, 1.0)));
  size_t pick = std::max<size_t>(1, static_cast<size_t>(p.pick * static_cast<double>(len)));
  // Adding `len` before subtracting keeps the unsigned index from going below zero. With len 99
  // and pick 0.25 the subtracted copy lies 24 samples back.
  for (size_t i = 0; i < len; ++i) line[i] = burst[i] - 0.8 * burst[(i + len - pick) % len];
  // A constant offset passes the loop filter undamped and fades only through `decay`, so it is
  // removed before the string starts.
  double mean = 0;
  for (double v : line) mean += v;
  mean /= static_cast<double>(len);
  for (double& v : line) v -= mean;

  double prev = 0, apX = 0, apY = 0;
  double bright = 0.5 + 0.45 * p.brightness;  // weight of the newer sample in the loop filter
  size_t pos = 0;
  for (size_t i = 0; i < n; ++i) {
    // Output is taken before filtering, so the first `len` samples are the excitation itself.
    double x = line[pos];
    double avg = bright * x + (1.0 - bright) * prev;
    prev = x;
    double y = c * avg + apX - c * apY;  // fractional delay all-pass
    apX = avg;
    apY = y;
    line[pos] = y * p.decay;
    pos = (pos + 1) % len;
    out[i] = static_cast<float>(x);
  }
  // Normalise the voice so that callers set its level by gain alone.
  float peak = 1e-9f;
  for (float v : out) peak = std::max(peak, std::fabs(v));
  for (float& v : out) v /= peak;
  // A short fade at the end so that a cut voice does not click.
  size_t tail = std::min<size_t>(n, static_cast<size_t>(0.05 * rate));
  for (size_t i = 0; i < tail; ++i) out[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(tail);
  return out;
}

Mono additive(double freq, double seconds, const std::vector<double>& amps, int rate) {
  size_t n = static_cast<size_t>(seconds * rate);
  Mono out(n, 0.0f);
  for (size_t k = 0; k < amps.size(); ++k) {
    double f = freq * static_cast<double>(k + 1);
    // Partials near or above half the sample rate would fold back as wrong pitches. At 44100 Hz
    // the limit is 19845 Hz, so a 5000 Hz tone keeps three partials at most.
    if (f >= rate * 0.45 || amps[k] == 0) continue;
    double w = 2.0 * M_PI * f / rate;
    for (size_t i = 0; i < n; ++i) out[i] += static_cast<float>(amps[k] * std::sin(w * static_cast<double>(i)));
  }
  return out;
}

Mono noise(size_t n, Rng& rng) {
  Mono out(n);
  for (float& v : out) v = static_cast<float>(rng.range(-1.0, 1.0));
  return out;
}

OnePole OnePole::at(double cutoffHz, int rate) {
  OnePole f;
  f.a = 1.0 - std::exp(-2.0 * M_PI * cutoffHz / rate);
  return f;
}

namespace {

// Dividing by a0 here lets run() leave that term out.
Biquad makeBiquad(double b0, double b1, double b2, double a0, double a1, double a2) {
  Biquad q;
  q.b0 = b0 / a0;
  q.b1 = b1 / a0;
  q.b2 = b2 / a0;
  q.a1 = a1 / a0;
  q.a2 = a2 / a0;
  return q;
}

}  // namespace

Biquad Biquad::lowpass(double f, double q, int rate) {
  double w = 2 * M_PI * f / rate, cs = std::cos(w), al = std::sin(w) / (2 * q);
  return makeBiquad((1 - cs) / 2, 1 - cs, (1 - cs) / 2, 1 + al, -2 * cs, 1 - al);
}

Biquad Biquad::highpass(double f, double q, int rate) {
  double w = 2 * M_PI * f / rate, cs = std::cos(w), al = std::sin(w) / (2 * q);
  return makeBiquad((1 + cs) / 2, -(1 + cs), (1 + cs) / 2, 1 + al, -2 * cs, 1 - al);
}

// The gain is 1 at `f` and falls off on both sides; a larger `q` narrows the band.
Biquad Biquad::bandpass(double f, double q, int rate) {
  double w = 2 * M_PI * f / rate, cs = std::cos(w), al = std::sin(w) / (2 * q);
  return makeBiquad(al, 0, -al, 1 + al, -2 * cs, 1 - al);
}

// Filter memory lives in the object, so use one instance per signal. The older values must be
// shifted before the newer ones overwrite them.
float Biquad::run(float xf) {
  double x = xf;
  double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
  x2 = x1;
  x1 = x;
  y2 = y1;
  y1 = y;
  return static_cast<float>(y);
}

Mono kick(double seconds, int rate) {
  size_t n = static_cast<size_t>(seconds * rate);
  Mono out(n);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / rate;
    double f = 45.0 + 110.0 * std::exp(-t * 30.0);  // pitch sweep down
    // The pitch falls from 155 towards 45 Hz, so phase is summed step by step; sin(2 * pi * f * t)
    // with a changing f would give a different sweep.
    phase += 2 * M_PI * f / rate;
    // The second factor is a 0.5 ms ramp that softens the onset.
    double env = std::exp(-t * 7.0) * std::min(1.0, t * 2000.0);
    out[i] = static_cast<float>(std::sin(phase) * env);
  }
  return out;
}

Mono snare(Rng& rng, double seconds, int rate) {
  size_t n = static_cast<size_t>(seconds * rate);
  Mono out(n);
  Biquad bp = Biquad::bandpass(3000.0, 0.7, rate);
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / rate;
    double body = std::sin(2 * M_PI * 190.0 * t) * std::exp(-t * 25.0);
    // The noise decays more slowly than the tone (14 against 25 per second), so the rattle
    // outlasts the body.
    double rattle = bp.run(static_cast<float>(rng.range(-1, 1))) * std::exp(-t * 14.0);
    out[i] = static_cast<float>(0.5 * body + 1.2 * rattle);
  }
  return out;
}

Mono hat(Rng& rng, bool open, int rate) {
  double seconds = open ? 0.35 : 0.08;
  size_t n = static_cast<size_t>(seconds * rate);
  Mono out(n);
  Biquad hp = Biquad::highpass(7000.0, 0.8, rate);
  // A decay rate per second, not a time: the closed hat is down to e^-3.6, about 0.03, when its
  // 0.08 s end.
  double tau = open ? 9.0 : 45.0;
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / rate;
    out[i] = static_cast<float>(hp.run(static_cast<float>(rng.range(-1, 1))) * std::exp(-t * tau));
  }
  return out;
}

// Samples are copied one to one without resampling, so `src` must have been rendered at dst.rate.
// Without `wrap`, whatever falls outside `dst` is dropped.
void mix(Pcm& dst, const Mono& src, double atSeconds, double gain, double pan, bool wrap) {
  size_t frames = dst.frames();
  if (frames == 0) return;
  long start = std::lround(atSeconds * dst.rate);
  double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * M_PI / 4.0;
  // The factor sqrt(2) makes the centre neutral: both sides get `gain`, and hard left gets 1.414 *
  // gain against 0. Mono targets ignore pan.
  double gl = gain * std::cos(angle) * M_SQRT2, gr = gain * std::sin(angle) * M_SQRT2;
  for (size_t i = 0; i < src.size(); ++i) {
    long f = start + static_cast<long>(i);
    if (wrap) {
      f %= static_cast<long>(frames);
      // The remainder keeps the sign of a negative start: with 1000 frames, -3 becomes 997.
      if (f < 0) f += static_cast<long>(frames);
    } else if (f < 0 || f >= static_cast<long>(frames)) {
      continue;
    }
    size_t fi = static_cast<size_t>(f);
    if (dst.channels == 1) {
      dst.at(fi, 0) += static_cast<float>(gain * src[i]);
    } else {
      dst.at(fi, 0) += static_cast<float>(gl * src[i]);
      dst.at(fi, 1) += static_cast<float>(gr * src[i]);
    }
  }
}

namespace {

// Feedback delay whose length is the buffer size; `store` low-passes the feedback, so a higher
// `damp` makes the tail lose treble faster.
struct Comb {
  std::vector<float> buf;
  size_t pos = 0;
  float store = 0;
  float run(float in, float feedback, float damp) {
    float out = buf[pos];
    store = out * (1 - damp) + store * damp;
    buf[pos] = in + store * feedback;
    pos = (pos + 1) % buf.size();
    return out;
  }
};

struct AllPass {
  std::vector<float> buf;
  size_t pos = 0;
  float run(float in) {
    float b = buf[pos];
    float out = b - in;
    buf[pos] = in + b * 0.5f;
    pos = (pos + 1) % buf.size();
    return out;
  }
};

}  // namespace

void reverb(Pcm& p, double wet, double room, double damp, bool loop) {
  static constexpr std::array<int, 8> kCombs{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static constexpr std::array<int, 4> kAllPass{556, 441, 341, 225};
  double scale = p.rate / 44100.0;
  size_t frames = p.frames();
  if (frames == 0) return;
  // Wet sound is gathered apart because each channel reads the input of all channels, and a second
  // pass reads it again.
  std::vector<float> outBuf(p.data.size(), 0.0f);
  for (int ch = 0; ch < p.channels; ++ch) {
    int spread = ch * 23;  // slightly different rooms left and right
    std::vector<Comb> combs;
    std::vector<AllPass> aps;
    for (int c : kCombs) combs.push_back(Comb{std::vector<float>(static_cast<size_t>((c + spread) * scale), 0.0f)});
    for (int a : kAllPass) aps.push_back(AllPass{std::vector<float>(static_cast<size_t>((a + spread) * scale), 0.0f)});
    // Room 0.8 gives a feedback of 0.924. It must stay below 1, or the tail grows instead of dying
    // away.
    float fb = static_cast<float>(0.7 + 0.28 * room), dm = static_cast<float>(damp);
    int passes = loop ? 2 : 1;
    // The delay lines are built outside this loop, so the second pass starts with the tail of the
    // first still ringing.
    for (int pass = 0; pass < passes; ++pass) {
      for (size_t i = 0; i < frames; ++i) {
        float in = 0;
        for (int c = 0; c < p.channels; ++c) in += p.at(i, c);
        in *= 0.015f / static_cast<float>(p.channels);
        float acc = 0;
        for (Comb& c : combs) acc += c.run(in, fb, dm);
        for (AllPass& a : aps) acc = a.run(acc);
        if (pass == passes - 1) outBuf[i * static_cast<size_t>(p.channels) + static_cast<size_t>(ch)] = acc;
      }
    }
  }
  for (size_t i = 0; i < p.data.size(); ++i) p.data[i] = static_cast<float>(p.data[i] + wet * outBuf[i] * 3.0);
}

Mono loopCrossfade(const Mono& longer, size_t loopFrames, size_t fade) {
  Mono out(loopFrames, 0.0f);
  for (size_t i = 0; i < loopFrames && i < longer.size(); ++i) out[i] = longer[i];
  fade = std::min(fade, loopFrames);
  for (size_t i = 0; i < fade && loopFrames + i < longer.size(); ++i) {
    double t = static_cast<double>(i) / static_cast<double>(fade);
    // At i = 0 only longer[loopFrames] sounds, the sample that follows the loop's last one, so the
    // seam continues. `longer` needs loopFrames + fade samples for the blend to finish.
    out[i] = static_cast<float>(longer[i] * std::sin(t * M_PI / 2) + longer[loopFrames + i] * std::cos(t * M_PI / 2));
  }
  return out;
}

double largestStep(const Pcm& p, bool acrossLoop) {
  double worst = 0;
  size_t n = p.frames();
  for (int c = 0; c < p.channels; ++c) {
    for (size_t i = 1; i < n; ++i) worst = std::max(worst, static_cast<double>(std::fabs(p.at(i, c) - p.at(i - 1, c))));
    if (acrossLoop && n > 1) worst = std::max(worst, static_cast<double>(std::fabs(p.at(0, c) - p.at(n - 1, c))));
  }
  return worst;
}

double peakDb(const Pcm& p) {
  float peak = 0;
  for (float v : p.data) peak = std::max(peak, std::fabs(v));
  // Silence has no logarithm, so -200 stands for it.
  return peak > 0 ? 20.0 * std::log10(peak) : -200.0;
}

void normalizePeak(Pcm& p, double dBFS) {
  float peak = 0;
  for (float v : p.data) peak = std::max(peak, std::fabs(v));
  // Silence stays as it is; no gain could bring it to the target.
  if (peak <= 0) return;
  float g = static_cast<float>(std::pow(10.0, dBFS / 20.0) / peak);
  for (float& v : p.data) v *= g;
}

void fadeIn(Pcm& p, double seconds) {
  // Capped at the sound's length, so a long fade still starts at 0 but covers the whole sound.
  size_t n = std::min(p.frames(), static_cast<size_t>(seconds * p.rate));
  for (size_t i = 0; i < n; ++i)
    for (int c = 0; c < p.channels; ++c) p.at(i, c) *= static_cast<float>(i) / static_cast<float>(n);
}

void fadeOut(Pcm& p, double seconds) {
  size_t frames = p.frames();
  size_t n = std::min(frames, static_cast<size_t>(seconds * p.rate));
  // Counts backwards from the end, so the very last frame is multiplied by 0.
  for (size_t i = 0; i < n; ++i)
    for (int c = 0; c < p.channels; ++c) p.at(frames - 1 - i, c) *= static_cast<float>(i) / static_cast<float>(n);
}

}  // namespace synth
}  // namespace assetgen
