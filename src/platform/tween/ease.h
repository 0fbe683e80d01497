#pragma once
// Easing curves (tweeny's Penner curves). Each maps progress p in [0, 1] to eased progress;
// both ends are exact: 0 gives 0 and 1 gives 1.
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

float EaseProgress(Ease ease, float p);
// "SineOut", "QuadOut"...; false for an unknown name.
bool EaseFromName(std::string_view name, Ease& out);

}  // namespace cs
