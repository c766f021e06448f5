#pragma once
// Uniform random whole numbers in a closed range, from a seedable generator.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 1) : gen_(seed) {}
    void seed(std::uint32_t s) { gen_.seed(s); }
    /// A whole number in [lo, hi]; lo when hi < lo.
    int range(int lo, int hi) {
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi)(gen_);
    }

private:
    std::mt19937 gen_;
};

} // namespace engine
