#include "catalogue/effect_settings.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

namespace cs {

namespace {
constexpr std::pair<EffectSettings::LoopKind, const char*> kLoopNames[] = {
    {EffectSettings::LoopKind::Restart, "Restart"},
    {EffectSettings::LoopKind::BackAndForth, "BackAndForth"},
    {EffectSettings::LoopKind::Incremental, "Incremental"}};
}  // namespace

void CheckEffectTiming(float duration, float delayAfterAnimation, const std::string& prefix,
                       const EffectSettingsProblem& problem) {
    if (!(duration > 0.0f)) problem("value-range", "\"" + prefix + "duration\" must be above 0");
    if (delayAfterAnimation < 0.0f)
        problem("value-range", "\"" + prefix + "delayAfterAnimation\" must not be negative");
}

std::shared_ptr<const EffectSettings> ReadEffectSettings(const Json& j, const std::string& prefix,
                                                         const EffectSettingsProblem& problem) {
    bool ok = true;
    auto report = [&](const char* rule, const std::string& message) {
        ok = false;
        problem(rule, message);
    };
    auto name = [&](const std::string& key) { return "\"" + prefix + key + "\""; };
    auto number = [&](const std::string& key, const Json& v, float& out) {
        if (!v.is_number()) return report("field-type", name(key) + " must be a number");
        const double d = v.get<double>();
        if (!std::isfinite(static_cast<float>(d))) return report("field-type", name(key) + " is too large");
        out = static_cast<float>(d);
    };
    auto s = std::make_shared<EffectSettings>();
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = *it;
        if (key == "propertyName") {
            if (!v.is_string() || v.get<std::string>().empty())
                report("field-type", name(key) + " must be a property name");
            else
                s->propertyName = v.get<std::string>();
        } else if (key == "duration") {
            number(key, v, s->duration);
        } else if (key == "delayAfterAnimation") {
            number(key, v, s->delayAfterAnimation);
        } else if (key == "startValue") {
            number(key, v, s->startValue);
        } else if (key == "endValue") {
            number(key, v, s->endValue);
        } else if (key == "loopType") {
            bool known = false;
            for (auto [kind, loopName] : kLoopNames)
                if (v.is_string() && v.get<std::string>() == loopName) {
                    s->loopType = kind;
                    known = true;
                }
            if (!known)
                report("field-type", name(key) + " must be \"Restart\", \"BackAndForth\" or \"Incremental\"");
        } else if (key == "loopCount") {
            if (const std::optional<int> n = JsonInt(v))
                s->loopCount = *n;
            else
                report("field-type", name(key) + " must be a whole number in the int range");
        } else {
            report("unknown-field", "unknown field " + name(key));
        }
    }
    CheckEffectTiming(s->duration, s->delayAfterAnimation, prefix, report);
    if (s->loopCount != -1 && s->loopCount < 1)
        report("value-range", name("loopCount") + " must be -1 (endless) or at least 1");
    if (!ok) return nullptr;
    return s;
}

Json EffectSettingsJson(const EffectSettings& s) {
    Json o = Json::object();
    o["propertyName"] = s.propertyName;
    o["duration"] = s.duration;
    o["delayAfterAnimation"] = s.delayAfterAnimation;
    o["startValue"] = s.startValue;
    o["endValue"] = s.endValue;
    for (auto [kind, loopName] : kLoopNames)
        if (kind == s.loopType) o["loopType"] = loopName;
    o["loopCount"] = s.loopCount;
    return o;
}

}  // namespace cs
