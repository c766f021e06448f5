// The two sounds every menu shares: the menu music (a slow plucked guitar over
// a drone and wind, a seamless loop) and the tap of a button.
#include <cmath>
#include <vector>

#include "framework/context.h"
#include "framework/sound.h"
#include "framework/targets.h"

namespace assetgen {
namespace {

using namespace synth;

constexpr double kLoop = 32.0;  // seconds: 8 bars of 4 at 60 beats a minute
constexpr double kBeat = 1.0;

struct Chord {
  int notes[5];  // MIDI notes, lowest first: bass, alternate bass, three treble strings
};
// A minor, weary and warm: Am Am F F Dm Dm E E, then back to Am.
constexpr Chord kBars[8] = {
    {{45, 52, 57, 60, 64}}, {{45, 52, 57, 60, 64}}, {{41, 48, 53, 57, 60}}, {{41, 48, 53, 57, 60}}, {{38, 45, 50, 57, 62}}, {{38, 45, 50, 57, 65}}, {{40, 47, 52, 56, 59}}, {{40, 47, 52, 56, 64}},
};
// A sparse tune on top: (bar, beat, note, beats held).
struct Tune {
  int bar;
  double beat;
  int note;
};
constexpr Tune kTune[] = {
    {2, 0, 72}, {2, 2.5, 69}, {3, 0, 67}, {3, 2, 69}, {4, 0, 74}, {4, 2.5, 72}, {5, 0, 69}, {5, 2, 65}, {6, 0, 71}, {6, 2, 68}, {7, 0, 64}, {7, 2.5, 71},
};

const Register kMenuMusic{"sounds", "menu music", [](Context& ctx) {
  Pcm music = Pcm::ofSeconds(2, kLoop);
  Rng rng = ctx.rng("guitar");
  // Fingerpicked pattern in eighths: bass on 1 and 3, treble strings between.
  const int pattern[8] = {0, 3, 2, 4, 1, 3, 2, 4};
  for (int bar = 0; bar < 8; ++bar) {
    for (int e = 0; e < 8; ++e) {
      int idx = pattern[e];
      double t = (bar * 4 + e * 0.5) * kBeat + rng.range(-0.012, 0.012);
      bool bass = idx <= 1;
      PluckParams pp;
      pp.seconds = bass ? 3.5 : 2.6;
      pp.decay = bass ? 0.9975 : 0.996;
      pp.brightness = bass ? 0.25 : 0.4 + rng.range(0, 0.15);
      pp.pick = rng.range(0.18, 0.3);
      Mono v = pluck(midiHz(kBars[bar].notes[idx]), pp, rng);
      double gain = (bass ? 0.42 : 0.26) * rng.range(0.8, 1.0);
      double pan = bass ? -0.15 : 0.1 + 0.08 * (idx - 2);
      mix(music, v, t, gain, pan, true);
    }
  }
  Rng tuneRng = ctx.rng("tune");
  for (const Tune& n : kTune) {
    PluckParams pp;
    pp.seconds = 3.0;
    pp.decay = 0.9965;
    pp.brightness = 0.55;
    pp.pick = 0.15;
    Mono v = pluck(midiHz(n.note), pp, tuneRng);
    mix(music, v, (n.bar * 4 + n.beat) * kBeat + tuneRng.range(-0.01, 0.01), 0.3, 0.25, true);
  }
  // Drone on A and E: whole cycles per loop; the right channel runs a hair
  // higher so the two beat slowly, also a whole number of times per loop.
  size_t frames = music.frames();
  for (auto [note, level] : {std::pair{33, 0.16}, {40, 0.09}, {45, 0.05}}) {
    double fl = loopFreq(midiHz(note), kLoop);
    double fr = fl + 3.0 / kLoop;
    const double harm[] = {1.0, 0.45, 0.25, 0.12, 0.06};
    // Each partial is a unit phasor turned a fixed step per sample (no sin per sample).
    struct Phasor {
      double c = 1, s = 0, dc, ds;
      double next() {
        double v = s;
        double nc = c * dc - s * ds;
        s = s * dc + c * ds;
        c = nc;
        return v;
      }
    };
    std::vector<Phasor> left, right;
    for (int k = 0; k < 5; ++k) {
      double wl = 2 * M_PI * fl * (k + 1) / music.rate, wr = 2 * M_PI * fr * (k + 1) / music.rate;
      left.push_back({1, 0, std::cos(wl), std::sin(wl)});
      right.push_back({std::cos(0.5), std::sin(0.5), std::cos(wr), std::sin(wr)});
    }
    for (size_t i = 0; i < frames; ++i) {
      double t = static_cast<double>(i) / music.rate;
      double swell = 0.75 + 0.25 * std::sin(2 * M_PI * t * 2.0 / kLoop + note);
      double l = 0, r = 0;
      for (int k = 0; k < 5; ++k) {
        l += harm[k] * left[static_cast<size_t>(k)].next();
        r += harm[k] * right[static_cast<size_t>(k)].next();
      }
      music.at(i, 0) += static_cast<float>(level * swell * l);
      music.at(i, 1) += static_cast<float>(level * swell * r);
    }
  }
  // Wind over the wasteland: band-passed noise that rises and falls.
  Rng windRng = ctx.rng("wind");
  size_t fade = static_cast<size_t>(2.0 * music.rate);
  for (int ch = 0; ch < 2; ++ch) {
    Mono raw = noise(frames + fade, windRng);
    Biquad bp = Biquad::bandpass(380.0 + ch * 60.0, 0.8);
    OnePole lp = OnePole::at(900);
    for (size_t i = 0; i < raw.size(); ++i) {
      double t = static_cast<double>(i) / music.rate;
      double gust = 0.55 + 0.45 * std::sin(2 * M_PI * t * 3.0 / kLoop + ch * 1.7);
      raw[i] = static_cast<float>(lp.lowpass(bp.run(raw[i])) * gust);
    }
    Mono wind = loopCrossfade(raw, frames, fade);
    for (size_t i = 0; i < frames; ++i) music.at(i, ch) += 0.22f * wind[i];
  }
  reverb(music, 0.35, 0.82, 0.45, true);
  // Music sits below the effects.
  normalizePeak(music, -6.0);
  ctx.mp3(music, soundsDir() + "menu.mp3", 128);
}};

const Register kTap{"sounds", "button tap", [](Context& ctx) {
  Pcm tap = Pcm::ofSeconds(1, 0.08);
  Rng rng = ctx.rng("tap");
  size_t n = tap.frames();
  Biquad hp = Biquad::highpass(2200.0, 0.7);
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / tap.rate;
    double click = hp.run(static_cast<float>(rng.range(-1, 1))) * std::exp(-t / 0.0015);
    double ping = 0.5 * std::sin(2 * M_PI * 1850 * t) * std::exp(-t / 0.018) + 0.3 * std::sin(2 * M_PI * 2730 * t) * std::exp(-t / 0.012) + 0.2 * std::sin(2 * M_PI * 4100 * t) * std::exp(-t / 0.008);
    double thump = 0.45 * std::sin(2 * M_PI * 190 * t) * std::exp(-t / 0.015);
    tap.at(i, 0) = static_cast<float>(click + ping + thump);
  }
  fadeOut(tap, 0.006);
  normalizePeak(tap, -3.0);
  ctx.wav(tap, soundsDir() + "button.wav");
}};

}  // namespace
}  // namespace assetgen
