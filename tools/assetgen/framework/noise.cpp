/*
 * Makes smooth, repeating noise in one and two dimensions from tables of random values between -1
 * and 1. The constructors fill one table per octave from the seed; later lookups only read them,
 * blending neighbours and wrapping the indices. Each octave doubles the cells over the same span,
 * so the sum repeats after the base cell count.
 */
#include "framework/noise.h"

#include <algorithm>
#include <cmath>

#include "framework/rng.h"

namespace assetgen {
namespace {

// The slope is zero at 0 and 1, so neighbouring cells join without a crease; 0.25 becomes about
// 0.16.
double smooth(double t) { return t * t * (3.0 - 2.0 * t); }

// `%` keeps the sign in C++, so -1 with n 8 must be lifted to 7.
size_t wrap(long i, long n) {
  long r = i % n;
  return static_cast<size_t>(r < 0 ? r + n : r);
}

}  // namespace

Noise1::Noise1(uint64_t seed, int cells, int maxOctaves) : cells_(std::max(cells, 1)) {
  Rng rng(seed);
  tables_.resize(static_cast<size_t>(std::clamp(maxOctaves, 1, 12)));
  for (size_t k = 0; k < tables_.size(); ++k) {
    tables_[k].resize(static_cast<size_t>(cells_) << k);
    for (double& v : tables_[k]) v = rng.range(-1.0, 1.0);
  }
}

// `k` must name an existing table; fbm clamps for that. At k 1, u 2.75 becomes 5.5, halfway
// between entries 5 and 6.
double Noise1::octave(int k, double u) const {
  const std::vector<double>& t = tables_[static_cast<size_t>(k)];
  long n = static_cast<long>(t.size());
  double x = u * static_cast<double>(1 << k);
  double f = std::floor(x);
  long i = static_cast<long>(f);
  double a = t[wrap(i, n)], b = t[wrap(i + 1, n)];
  return a + (b - a) * smooth(x - f);
}

double Noise1::at(double u) const { return octave(0, u); }

double Noise1::fbm(double u, int octaves, double gain) const {
  octaves = std::clamp(octaves, 1, static_cast<int>(tables_.size()));
  double sum = 0, amp = 1, norm = 0;
  for (int k = 0; k < octaves; ++k) {
    sum += amp * octave(k, u);
    norm += amp;
    amp *= gain;
  }
  // Dividing by the total weight keeps the result within -1..1 for a positive gain, however many
  // octaves are added.
  return sum / norm;
}

Noise2::Noise2(uint64_t seed, int cellsX, int cellsY, int maxOctaves) : cx_(std::max(cellsX, 1)), cy_(std::max(cellsY, 1)) {
  Rng rng(seed);
  tables_.resize(static_cast<size_t>(std::clamp(maxOctaves, 1, 8)));
  for (size_t k = 0; k < tables_.size(); ++k) {
    // Tables grow fourfold per octave: 4 x 3 cells need 12, 48, then 192 values.
    tables_[k].resize((static_cast<size_t>(cx_) << k) * (static_cast<size_t>(cy_) << k));
    for (double& v : tables_[k]) v = rng.range(-1.0, 1.0);
  }
}

double Noise2::octave(int k, double u, double v) const {
  const std::vector<double>& t = tables_[static_cast<size_t>(k)];
  long nx = static_cast<long>(cx_) << k, ny = static_cast<long>(cy_) << k;
  double x = u * static_cast<double>(1 << k), y = v * static_cast<double>(1 << k);
  double fx = std::floor(x), fy = std::floor(y);
  long i = static_cast<long>(fx), j = static_cast<long>(fy);
  double tx = smooth(x - fx), ty = smooth(y - fy);
  auto val = [&](long a, long b) { return t[wrap(b, ny) * static_cast<size_t>(nx) + wrap(a, nx)]; };
  // Blends along x on two neighbouring rows, then between those rows along y.
  double top = val(i, j) + (val(i + 1, j) - val(i, j)) * tx;
  double bot = val(i, j + 1) + (val(i + 1, j + 1) - val(i, j + 1)) * tx;
  return top + (bot - top) * ty;
}

double Noise2::at(double u, double v) const { return octave(0, u, v); }

double Noise2::fbm(double u, double v, int octaves, double gain) const {
  octaves = std::clamp(octaves, 1, static_cast<int>(tables_.size()));
  double sum = 0, amp = 1, norm = 0;
  for (int k = 0; k < octaves; ++k) {
    sum += amp * octave(k, u, v);
    norm += amp;
    amp *= gain;
  }
  return sum / norm;
}

}  // namespace assetgen
