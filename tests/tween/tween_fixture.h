#pragma once
#include <vector>

#include "platform/tween/tweens.h"
#include "support/harness.h"

namespace cs::testing {

// A property to tween and a journal of every value written to it.
class TweenTest : public EngineTest {
  protected:
    float value = 0.f;
    std::vector<float> writes;
    int completions = 0;

    Tween FloatTo(float end, float duration) {
        return tween::To(
            engine, [this] { return value; },
            [this](float v) {
                value = v;
                writes.push_back(v);
            },
            end, duration);
    }
    TweenCallback Count() {
        return [this] { ++completions; };
    }
};

}  // namespace cs::testing
