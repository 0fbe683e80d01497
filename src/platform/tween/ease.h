#pragma once
// Easing curves (tweeny's Penner curves). Each maps progress p in [0, 1] to eased progress;
// both ends are exact: 0 gives 0 and 1 gives 1.
#include <tweeny/easing.h>

#include <cstdint>
#include <string_view>

namespace cs {

enum class Ease : std::uint8_t {
    Linear,
    SineOut,
    QuadOut,
    QuadInOut,
    QuintInOut,
    Default = QuadOut,  // what a tween uses unless told otherwise
};

// Progress `p` eased by `ease`; 0 or less gives 0, 1 or more gives 1.
inline float EaseProgress(Ease ease, float p) {
    if (p <= 0.f) return 0.f;
    if (p >= 1.f) return 1.f;
    using E = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            return E::linear.run(p, 0.f, 1.f);
        case Ease::SineOut:
            return E::sinusoidalOut.run(p, 0.f, 1.f);
        case Ease::QuadOut:
            return E::quadraticOut.run(p, 0.f, 1.f);
        case Ease::QuadInOut:
            return E::quadraticInOut.run(p, 0.f, 1.f);
        case Ease::QuintInOut:
            return E::quinticInOut.run(p, 0.f, 1.f);
    }
    return p;
}
// "SineOut", "QuadOut"...; false for an unknown name.
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace cs
