#pragma once
// How one float property of an effect material is animated.
#include <functional>
#include <memory>
#include <string>

#include "platform/data/json.h"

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

// A problem found while reading settings: its rule ("field-type", "value-range", "unknown-field")
// and message.
using EffectSettingsProblem = std::function<void(const char* rule, const std::string& message)>;

// Effect settings as content writes them, wherever they appear (an effect record of the catalogue,
// an effect placed in a scene):
//   {"propertyName": "_Glow", "duration": 1.2, "delayAfterAnimation": 0.5, "startValue": 0,
//    "endValue": 1, "loopType": "Restart" | "BackAndForth" | "Incremental", "loopCount": -1}
// Fields left out keep the defaults above. Every problem is reported, field names quoted with
// `prefix` ("effect." gives "\"effect.duration\""); null when there was any.
std::shared_ptr<const EffectSettings> ReadEffectSettings(const Json& j, const std::string& prefix,
                                                         const EffectSettingsProblem& problem);
// The settings as content writes them (every field), the inverse of ReadEffectSettings.
Json EffectSettingsJson(const EffectSettings& s);

template <class T>
class RecordTable;
// The settings' field table (ReadEffectSettings reads with it).
const RecordTable<EffectSettings>& EffectSettingsTable();

// The timing every animated effect keeps: a pass lasts more than 0 seconds and the pause before
// a restart is not negative. `prefix` as above.
void CheckEffectTiming(float duration, float delayAfterAnimation, const std::string& prefix,
                       const EffectSettingsProblem& problem);

}  // namespace cs
