#include "platform/core/random.h"

#include <chrono>

namespace cs {

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // Widen so that ranges near the integer limits cannot overflow.
    std::uniform_int_distribution<long long> d(min, static_cast<long long>(max) - 1);
    return static_cast<int>(d(gen_));
}

float Random::Range(float min, float max) {
    const float u = UnitFromBits(static_cast<std::uint32_t>(gen_()));
    const float v = min + (max - min) * u;
    // Guard the ends against rounding of the product.
    if (u >= 1.f) return max;
    return v;
}

float Random::Value() {
    return UnitFromBits(static_cast<std::uint32_t>(gen_()));
}

SystemRandom::SystemRandom()
    : gen_(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

int SystemRandom::Next(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<long long> d(min, static_cast<long long>(max) - 1);
    return static_cast<int>(d(gen_));
}

}  // namespace cs
