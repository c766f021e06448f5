// Simple synthesis for music loops and effects: oscillators, envelopes, noise,
// plucked strings (Karplus-Strong), filters, drum hits, a loop-aware reverb and
// level control. Everything is deterministic given its Rng.
#pragma once

#include <cstddef>
#include <vector>

#include "framework/rng.h"

namespace assetgen {

/// Interleaved float samples in [-1, 1].
struct Pcm {
  int rate = 44100;
  int channels = 1;
  std::vector<float> data;

  Pcm() = default;
  Pcm(int channels, size_t frames, int rate = 44100);
  static Pcm ofSeconds(int channels, double seconds, int rate = 44100);
  size_t frames() const { return channels ? data.size() / static_cast<size_t>(channels) : 0; }
  double seconds() const { return static_cast<double>(frames()) / rate; }
  float& at(size_t frame, int ch) { return data[frame * static_cast<size_t>(channels) + static_cast<size_t>(ch)]; }
  float at(size_t frame, int ch) const { return data[frame * static_cast<size_t>(channels) + static_cast<size_t>(ch)]; }
};

/// One channel of samples, for voices before they are mixed.
using Mono = std::vector<float>;

namespace synth {

inline constexpr int kRate = 44100;

/// The frequency of a MIDI note number (69 is A4 = 440 Hz).
double midiHz(double note);
/// `f` nudged so that a whole number of cycles fits in `loopSeconds`: a tone that
/// runs through a loop then joins itself without a step.
double loopFreq(double f, double loopSeconds);

/// Attack-decay-sustain-release envelope at time t of a note held for `hold` seconds.
double adsr(double t, double attack, double decay, double sustain, double release, double hold);

/// Plucked string (Karplus-Strong with a fractional delay, so it is in tune).
struct PluckParams {
  double seconds = 3.0;     ///< length of the rendered voice
  double decay = 0.996;     ///< loop gain per period: sustain
  double brightness = 0.5;  ///< 0 dull and round, 1 bright and twangy
  double pick = 0.25;       ///< pick position along the string (comb notch), 0..0.5
};
Mono pluck(double freq, const PluckParams& p, Rng& rng, int rate = kRate);

/// Sum of sine partials `amps[k]` at (k + 1) * freq.
Mono additive(double freq, double seconds, const std::vector<double>& amps, int rate = kRate);
/// White noise in [-1, 1].
Mono noise(size_t n, Rng& rng);

/// A one-pole filter (smoothing and its complement).
struct OnePole {
  double a = 0, z = 0;
  static OnePole at(double cutoffHz, int rate = kRate);
  float lowpass(float x) {
    z += a * (x - z);
    return static_cast<float>(z);
  }
  float highpass(float x) { return x - lowpass(x); }
};

/// RBJ biquad filters.
struct Biquad {
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  static Biquad lowpass(double f, double q, int rate = kRate);
  static Biquad highpass(double f, double q, int rate = kRate);
  static Biquad bandpass(double f, double q, int rate = kRate);
  float run(float x);
  void apply(Mono& m) {
    for (float& s : m) s = run(s);
  }
};

/// Drum hits for beats.
Mono kick(double seconds = 0.45, int rate = kRate);
Mono snare(Rng& rng, double seconds = 0.3, int rate = kRate);
Mono hat(Rng& rng, bool open = false, int rate = kRate);

/// Adds `src` into `dst` from `atSeconds` on with equal-power panning (-1 left,
/// 1 right). With `wrap`, samples past the end continue at the start: a note
/// that rings over the end of a loop then rings into its beginning.
void mix(Pcm& dst, const Mono& src, double atSeconds, double gain, double pan = 0.0, bool wrap = false);

/// A plate-like reverb (Freeverb's combs and all-passes). With `loop` the input
/// runs through twice and the second pass is kept, so the tail of the end sounds
/// over the start and the loop joins seamlessly.
void reverb(Pcm& p, double wet, double room = 0.8, double damp = 0.4, bool loop = false);

/// Makes a loop of `loopFrames` from a voice rendered `fade` frames longer: the
/// extra tail is cross-faded (equal power) into the start, so the loop's end runs
/// on into its beginning. For noise and other sounds that do not repeat by themselves.
Mono loopCrossfade(const Mono& longer, size_t loopFrames, size_t fade);

/// The largest jump between neighbouring samples of a channel, counting the
/// jump from the last sample back to the first: a click shows as an outlier.
double largestStep(const Pcm& p, bool acrossLoop);

/// Scales the whole sound so that its highest peak is at `dBFS` (e.g. -3).
void normalizePeak(Pcm& p, double dBFS);
double peakDb(const Pcm& p);
void fadeIn(Pcm& p, double seconds);
void fadeOut(Pcm& p, double seconds);

}  // namespace synth
}  // namespace assetgen
