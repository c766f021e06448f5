// Smooth value noise that repeats after a whole number of cells, so that bands
// which must wrap (the drifting menu sky, looping hills) have no seam.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

/// 1D value noise in [-1, 1]; `at(u)` repeats with period `cells` in u.
class Noise1 {
 public:
  Noise1(uint64_t seed, int cells, int maxOctaves = 8);
  double at(double u) const;
  /// Fractal sum of octaves, each twice as fine and `gain` times as strong; same period.
  double fbm(double u, int octaves, double gain = 0.5) const;

 private:
  double octave(int k, double u) const;
  int cells_;
  std::vector<std::vector<double>> tables_;  // octave k has cells << k values
};

/// 2D value noise in [-1, 1]; repeats with period `cellsX` in u and `cellsY` in v.
class Noise2 {
 public:
  Noise2(uint64_t seed, int cellsX, int cellsY, int maxOctaves = 5);
  double at(double u, double v) const;
  double fbm(double u, double v, int octaves, double gain = 0.5) const;

 private:
  double octave(int k, double u, double v) const;
  int cx_, cy_;
  std::vector<std::vector<double>> tables_;
};

}  // namespace assetgen
