#pragma once
// The engine's uniform generator (seedable) and a clock-seeded general-purpose generator.
#include <cstdint>
#include <random>

namespace cs {

class Random {
  public:
    // A Mersenne twister started from `seed`: the same seed gives the same draws.
    explicit Random(std::uint64_t seed = 5489u) : gen_(seed) {}
    // Restarts the draws from `seed`.
    void Seed(std::uint64_t seed) { gen_.seed(seed); }

    // [min, max): the upper bound is never returned; min when the range is empty.
    int Range(int min, int max);
    // [min, max]: both ends can be returned.
    float Range(float min, float max);
    // [0, 1], both ends included.
    float Value();

    // How 32 random bits map onto [0, 1]: 0 -> 0 and all ones -> 1 exactly.
    static float UnitFromBits(std::uint32_t bits) { return float(double(bits) / 4294967295.0); }

  private:
    std::mt19937 gen_;
};

// General-purpose generator seeded from the clock: Next(min, max) excludes max.
class SystemRandom {
  public:
    // Seeded from the clock: draws differ from run to run.
    SystemRandom();
    // Seeded from `seed` (a run that replays).
    explicit SystemRandom(std::uint64_t seed) : gen_(seed) {}
    // A uniform integer in [min, max); min when the range is empty.
    int Next(int min, int max);

  private:
    std::mt19937_64 gen_;
};

// Installed as a service by a host that was given a seed (cardsmith --seed, tests): the run must
// replay, so generators that would take the clock take their seed from this instead.
struct ReplaySeed {
    std::uint64_t value = 0;
};

}  // namespace cs
