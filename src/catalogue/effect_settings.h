#pragma once
// How one float property of an effect material is animated.
#include <string>

namespace cs {

struct EffectSettings {
    // Same values as the tween library's loop kinds.
    enum class LoopKind : int { Restart = 0, BackAndForth = 1, Incremental = 2 };

    std::string propertyName = "_PropertyName";
    float duration = 1.0f;
    float delayAfterAnimation = 0.5f;  // pause before a restart, restart mode only
    float startValue = 0.0f;
    float endValue = 1.0f;
    LoopKind loopType = LoopKind::BackAndForth;
    int loopCount = -1;  // -1: endless
};

}  // namespace cs
