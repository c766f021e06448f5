// The race's engine and body sounds: per vehicle family three engine loops of exactly
// one second (idle, middle, high revs) that the race cross-fades by the wheels' speed
// and makes louder with the gas; a thump for hard landings and a crunch for a roof that
// meets the ground. Engines are pulse trains at the firing rate of their cylinders,
// shaped by a body resonance and a little exhaust noise; every firing rate is a whole
// number of cycles per loop, so each loop joins itself without a click.
#include <cmath>
#include <string>

#include "framework/context.h"
#include "framework/sound.h"
#include "framework/targets.h"

namespace assetgen {
namespace {

using namespace synth;

struct Family {
  const char* name;
  double firing[3];   ///< firing rate (Hz) at idle, middle and high revs
  double body;        ///< resonance of the body, Hz
  double sharpness;   ///< how short each firing pulse is
  double rasp;        ///< exhaust noise share
  double wobble;      ///< uneven firing (a twin, a worn V8)
};

// Small car: an air-cooled twin; jeeps: a low four; the motorbike: a two-stroke single
// that rasps; the big cars: a lazy V8.
constexpr Family kFamilies[] = {
    {"small", {26, 46, 74}, 700, 9, 0.25, 0.18},
    {"jeep", {22, 38, 60}, 420, 7, 0.18, 0.08},
    {"bike", {38, 70, 118}, 1400, 14, 0.45, 0.05},
    {"big", {18, 32, 52}, 320, 6, 0.15, 0.12},
};

Pcm engineLoop(const Family& f, int layer, Rng& rng) {
  const double loop = 1.0;
  Pcm p = Pcm::ofSeconds(1, loop);
  const size_t n = p.frames();
    // An even number of cycles per loop, so the uneven pairs of firings join up too.
  const double rate = 2 * std::round(f.firing[layer] * loop / 2) / loop;
  Mono hiss = noise(n + 4096, rng);
  Biquad body = Biquad::lowpass(f.body * (1 + 0.35 * layer), 0.8);
  Biquad rasp = Biquad::bandpass(f.body * 2.2, 1.2);
    // Run the filters over the loop twice and keep the second pass, so the end runs on
    // into the start.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / p.rate;
      const double cycle = rate * t;
      const double ph = cycle - std::floor(cycle);
            // Every other firing a little weaker: the engine's own unevenness.
      const double strength = (static_cast<long>(cycle) % 2 ? 1 - f.wobble : 1.0);
      const double pulse = strength * std::exp(-f.sharpness * ph) * (1 - ph);
      const double h = hiss[i];
      const double s = body.run(static_cast<float>(pulse - 0.35)) + f.rasp * pulse * rasp.run(static_cast<float>(h));
      if (pass == 1) p.data[i] = static_cast<float>(s);
    }
  }
  normalizePeak(p, -3.0);
  return p;
}

const Register kEngines{"race sounds", "engine loops", [](Context& ctx) {
  for (const Family& f : kFamilies)
    for (int layer = 0; layer < 3; ++layer) {
      Rng rng = ctx.rng(std::string(f.name) + std::to_string(layer));
      ctx.wav(engineLoop(f, layer, rng), soundsDir() + "engine/" + f.name + std::to_string(layer + 1) + ".wav");
    }
}};

/// A hard landing: a low thud of the springs bottoming out, with a rattle.
const Register kThump{"race sounds", "landing thump", [](Context& ctx) {
  Pcm p = Pcm::ofSeconds(1, 0.45);
  Rng rng = ctx.rng("thump");
  Mono rattle = noise(p.frames(), rng);
  Biquad low = Biquad::lowpass(260, 1.1);
  Biquad tin = Biquad::bandpass(1800, 3.0);
  for (size_t i = 0; i < p.frames(); ++i) {
    const double t = static_cast<double>(i) / p.rate;
    const double thud = std::sin(2 * M_PI * (58 - 30 * t) * t) * std::exp(-t * 11);
    const double r = tin.run(rattle[i]) * std::exp(-t * 18) * 0.6;
    p.data[i] = static_cast<float>(low.run(static_cast<float>(thud + 0.4 * rattle[i] * std::exp(-t * 40))) + r);
  }
  normalizePeak(p, -3.0);
  fadeOut(p, 0.03);
  ctx.wav(p, soundsDir() + "race/thump.wav");
}};

/// A roof meeting the ground: sheet metal folding, glass and grit.
const Register kCrunch{"race sounds", "roof crunch", [](Context& ctx) {
  Pcm p = Pcm::ofSeconds(1, 0.8);
  Rng rng = ctx.rng("crunch");
  Mono grit = noise(p.frames(), rng);
  Biquad metal = Biquad::bandpass(640, 4.0);
  Biquad glass = Biquad::highpass(4200, 0.7);
  Biquad low = Biquad::lowpass(180, 0.9);
  for (size_t i = 0; i < p.frames(); ++i) {
    const double t = static_cast<double>(i) / p.rate;
    // Crackles: grit gated by a second, slower noise.
    const double gate = grit[(i * 13) % p.frames()] > 0.55 ? 1.0 : 0.25;
    const double bend = metal.run(static_cast<float>(grit[i])) * std::exp(-t * 4) * gate;
    const double shards = glass.run(static_cast<float>(grit[i])) * std::exp(-t * 9) * (t > 0.05 ? 0.7 : 0.0);
    const double hit = low.run(static_cast<float>(std::sin(2 * M_PI * 70 * t) * std::exp(-t * 14)));
    p.data[i] = static_cast<float>(bend + shards + hit);
  }
  normalizePeak(p, -3.0);
  fadeOut(p, 0.05);
  ctx.wav(p, soundsDir() + "race/crunch.wav");
}};

}  // namespace
}  // namespace assetgen
