#pragma once
// The monkey's own draws: one 64-bit generator seeded by --seed, with the few shapes of number it
// needs written out here so that a seed means the same run on every standard library.
#include <cstdint>
#include <random>

namespace cs::monkey {

class MonkeyRandom {
  public:
    explicit MonkeyRandom(std::uint64_t seed) : gen_(seed) {}

    std::uint64_t Next() { return gen_(); }
    // In [0, n); n > 0.
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(gen_() % n); }
    // In [0, 1).
    double Unit() { return static_cast<double>(gen_() >> 11) * 0x1p-53; }
    double Between(double lo, double hi) { return lo + (hi - lo) * Unit(); }
    bool Chance(double p) { return Unit() < p; }

  private:
    std::mt19937_64 gen_;
};

}  // namespace cs::monkey
