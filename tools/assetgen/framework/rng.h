// Deterministic randomness. Every generator draws from its own stream seeded by
// its name, so adding or reordering generators never changes other files.
#pragma once

#include <cstdint>
#include <string_view>

namespace assetgen {

/// FNV-1a of a text: the seed of a named stream.
constexpr uint64_t seedOf(std::string_view text) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

/// splitmix64: small, fast and good enough for art and noise.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  explicit Rng(std::string_view name) : state_(seedOf(name)) {}

  uint64_t next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  /// Uniform in [0, 1).
  double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
  /// Uniform in [lo, hi).
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  /// Whole number in [lo, hi], both included.
  int between(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1)); }
  /// Roughly normal with mean 0 and deviation 1 (sum of four uniforms).
  double gauss() { return (uniform() + uniform() + uniform() + uniform() - 2.0) * 1.7320508; }
  bool chance(double p) { return uniform() < p; }
  /// A fresh independent stream derived from this one.
  Rng fork() { return Rng(next()); }

 private:
  uint64_t state_;
};

}  // namespace assetgen
