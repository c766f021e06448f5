// The two tunes of the bar's old valve radio: a slow accordion waltz and a dusty guitar
// shuffle. Both are mono, squeezed through the narrow band of a small speaker, with a little
// hiss and crackle, and loop without a click.
#include <cmath>
#include <vector>

#include "framework/context.h"
#include "framework/sound.h"
#include "framework/targets.h"

namespace assetgen {
namespace {

using namespace synth;

// A reed voice of two slightly detuned reeds (the accordion's musette beat), shaped by an
// envelope: `hold` seconds, then a short release.
Mono reed(double freq, double hold) {
  static const std::vector<double> harmonics = {1.0, 0.7, 0.5, 0.36, 0.24, 0.15, 0.09, 0.05};
  const double release = 0.12, seconds = hold + release;
  Mono a = additive(freq * 0.997, seconds, harmonics), b = additive(freq * 1.004, seconds, harmonics);
  for (size_t i = 0; i < a.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    a[i] = static_cast<float>((a[i] + b[i]) * 0.5 * adsr(t, 0.04, 0.15, 0.75, release, hold));
  }
  return a;
}

Mono plucked(double note, Rng& rng, double seconds, double brightness, double decay = 0.996) {
  PluckParams p;
  p.seconds = seconds;
  p.brightness = brightness;
  p.decay = decay;
  p.pick = rng.range(0.15, 0.3);
  return pluck(midiHz(note), p, rng);
}

// What the small speaker of an old set does to a tune, plus its hiss and the odd crackle.
void throughTheRadio(Pcm& music, Rng& rng) {
  const size_t frames = music.frames();
  // Run the band filters over the loop twice and keep the second pass, so that the filters'
  // state at the loop's end matches its start.
  Biquad hp = Biquad::highpass(320, 0.7), lp = Biquad::lowpass(3200, 0.8), lp2 = Biquad::lowpass(4200, 0.6);
  Mono out(frames);
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < frames; ++i) {
      double v = lp2.run(lp.run(hp.run(music.data[i])));
      v = std::tanh(v * 1.6) / 1.6;  // the valves' soft saturation
      if (pass == 1) out[i] = static_cast<float>(v);
    }
  }
  const size_t fade = static_cast<size_t>(0.5 * kRate);
  Mono hiss = noise(frames + fade, rng);
  Biquad hissBand = Biquad::bandpass(2500, 0.5);
  for (float& s : hiss) s = hissBand.run(s);
  hiss = loopCrossfade(hiss, frames, fade);
  for (size_t i = 0; i < frames; ++i) music.data[i] = out[i] + 0.018f * hiss[i];
  // Crackle: short clicks of dust, away from the loop's ends.
  for (int k = 0; k < 70; ++k) {
    const size_t at = static_cast<size_t>(rng.range(0.01, 0.99) * static_cast<double>(frames));
    const double amp = rng.range(0.02, 0.07) * (rng.chance(0.5) ? 1 : -1);
    for (size_t j = 0; j < 40 && at + j < frames; ++j) music.data[at + j] += static_cast<float>(amp * std::exp(-static_cast<double>(j) / 6.0));
  }
}

// ---- the waltz: 16 bars of 3/4 at 96 beats a minute -------------------------------------------

constexpr double kWaltzBeat = 60.0 / 96.0;
constexpr int kWaltzBars = 16;

struct WaltzBar {
  int bass;
  int chord[3];
};
// D minor, weary and sweet: Dm Dm A7 A7 Dm Dm Gm Gm | Dm Dm Gm A7 Dm Bb A7 Dm.
constexpr WaltzBar kWaltz[kWaltzBars] = {
    {38, {57, 62, 65}}, {45, {57, 62, 65}}, {33, {55, 61, 64}}, {40, {55, 61, 64}}, {38, {57, 62, 65}}, {45, {57, 62, 65}}, {43, {55, 58, 62}}, {38, {55, 58, 62}},
    {38, {57, 62, 65}}, {45, {57, 62, 65}}, {43, {55, 58, 62}}, {45, {55, 61, 64}}, {38, {57, 62, 65}}, {46, {58, 62, 65}}, {45, {55, 61, 64}}, {38, {57, 62, 65}},
};
struct Note {
  double beat;  ///< from the start of the tune
  int note;
  double beats;
};
constexpr Note kWaltzTune[] = {
    {0, 69, 2},  {2, 70, 1},  {3, 69, 2},  {5, 65, 1},  {6, 64, 2},  {8, 61, 1},  {9, 64, 3},  {12, 65, 2}, {14, 67, 1}, {15, 69, 2}, {17, 74, 1}, {18, 72, 2}, {20, 70, 1}, {21, 67, 3},
    {24, 69, 2}, {26, 74, 1}, {27, 72, 2}, {29, 70, 1}, {30, 70, 2}, {32, 67, 1}, {33, 73, 3}, {36, 74, 2}, {38, 72, 1}, {39, 70, 2}, {41, 69, 1}, {42, 67, 2}, {44, 64, 1}, {45, 62, 3},
};

const Register kWaltzTrack{"bar", "radio 1 waltz", [](Context& ctx) {
  const double loop = kWaltzBars * 3 * kWaltzBeat;
  Pcm music = Pcm::ofSeconds(1, loop);
  Rng rng = ctx.rng("waltz");
  for (int bar = 0; bar < kWaltzBars; ++bar) {
    const double t = bar * 3 * kWaltzBeat;
    mix(music, plucked(kWaltz[bar].bass, rng, 2.0, 0.3, 0.995), t, 0.5, 0, true);
    for (int beat = 1; beat <= 2; ++beat)
      for (int n : kWaltz[bar].chord) mix(music, plucked(n, rng, 0.9, 0.45, 0.99), t + beat * kWaltzBeat + rng.range(0, 0.012), 0.16, 0, true);
  }
  for (const Note& n : kWaltzTune) {
    const double hold = n.beats * kWaltzBeat - 0.05;
    mix(music, reed(midiHz(n.note), hold), n.beat * kWaltzBeat, 0.22, 0, true);
  }
  reverb(music, 0.18, 0.6, 0.5, true);
  throughTheRadio(music, rng);
  normalizePeak(music, -6.0);
  ctx.mp3(music, soundsDir() + "radio_bar1.mp3", 96);
}};

// ---- the shuffle: a 12-bar blues in E at 104 beats a minute ------------------------------------

constexpr double kShuffleBeat = 60.0 / 104.0;
constexpr int kShuffleBars = 12;
constexpr int kBluesRoots[kShuffleBars] = {40, 40, 40, 40, 45, 45, 40, 40, 47, 45, 40, 47};

const Register kShuffleTrack{"bar", "radio 2 shuffle", [](Context& ctx) {
  const double loop = kShuffleBars * 4 * kShuffleBeat;
  Pcm music = Pcm::ofSeconds(1, loop);
  Rng rng = ctx.rng("shuffle");
  const double swing = kShuffleBeat * 2.0 / 3.0;  // the long part of a swung beat
  for (int bar = 0; bar < kShuffleBars; ++bar) {
    const int root = kBluesRoots[bar];
    for (int beat = 0; beat < 4; ++beat) {
      const double t = (bar * 4 + beat) * kShuffleBeat;
      // Walking bass: root, third, fifth, sixth.
      const int walk[4] = {0, 4, 7, 9};
      mix(music, plucked(root - 12 + walk[beat], rng, 1.0, 0.25, 0.993), t, 0.5, 0, true);
      // The boogie figure on the guitar: fifth and sixth over the root, swung.
      const int shape = (beat % 2 == 0) ? 7 : 9;
      mix(music, plucked(root + 12, rng, 0.5, 0.5, 0.985), t, 0.13, 0, true);
      mix(music, plucked(root + 12 + shape, rng, 0.5, 0.5, 0.985), t, 0.11, 0, true);
      mix(music, plucked(root + 12, rng, 0.4, 0.5, 0.985), t + swing, 0.1, 0, true);
      mix(music, plucked(root + 12 + shape, rng, 0.4, 0.5, 0.985), t + swing, 0.09, 0, true);
      // Brushes.
      mix(music, hat(rng, beat % 2 == 1), t, beat % 2 == 1 ? 0.1 : 0.06, 0, true);
      mix(music, hat(rng, false), t + swing, 0.05, 0, true);
    }
  }
  // A lazy lead line answering the chords in bars 2, 6 and 10, on swung eighths.
  const int lick[] = {64, 67, 69, 70, 71, 69, 67, 64};
  for (int phrase = 0; phrase < 3; ++phrase) {
    const double start = (phrase * 16 + 4) * kShuffleBeat;
    for (int i = 0; i < 8; ++i) {
      const double t = start + (i / 2) * kShuffleBeat + (i % 2) * swing;
      mix(music, plucked(lick[i] + (phrase == 1 ? 5 : 0), rng, 1.4, 0.75, 0.995), t, 0.2, 0, true);
    }
  }
  reverb(music, 0.16, 0.55, 0.55, true);
  throughTheRadio(music, rng);
  normalizePeak(music, -6.0);
  ctx.mp3(music, soundsDir() + "radio_bar2.mp3", 96);
}};

}  // namespace
}  // namespace assetgen
