/*
 * Reads, checks and writes the settings that animate one material float. A single field table,
 * built on first use, drives the reading, and its problems are collected in a local report before
 * being passed to the caller's callback. The timing rule is a separate function that the table
 * calls as a check on the whole record, so other code can apply it to plain numbers. Writing goes
 * field by field and shares the loop names with the table.
 */
#include "catalogue/effect_settings.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/data/record_table.h"

namespace cs {

namespace {
// Used both for reading and for writing, so a loop kind always comes back under the name it was
// written with.
constexpr std::pair<EffectSettings::LoopKind, const char*> kLoopNames[] = {
    {EffectSettings::LoopKind::Restart, "Restart"},
    {EffectSettings::LoopKind::BackAndForth, "BackAndForth"},
    {EffectSettings::LoopKind::Incremental, "Incremental"}};
}  // namespace

void CheckEffectTiming(float duration, float delayAfterAnimation, const std::string& prefix,
                       const EffectSettingsProblem& problem) {
    // The negated comparison also refuses NaN, which a test for duration <= 0 would let through.
    if (!(duration > 0.0f)) problem("value-range", "\"" + prefix + "duration\" must be above 0");
    if (delayAfterAnimation < 0.0f)
        problem("value-range", "\"" + prefix + "delayAfterAnimation\" must not be negative");
}

const RecordTable<EffectSettings>& EffectSettingsTable() {
    // Built once, at the first call, and shared by reference afterwards. The loop names are
    // registered before the loopType field is added.
    static const RecordTable<EffectSettings> t = [] {
        std::vector<std::pair<EffectSettings::LoopKind, std::string>> names;
        for (auto [kind, loopName] : kLoopNames) names.emplace_back(kind, loopName);
        DefineEnum<EffectSettings::LoopKind>(std::move(names));
        RecordTable<EffectSettings> t("effect settings",
                                      "How one float property of an effect material is animated: an effect "
                                      "record's `effect`, a scene's ImageEffect `effectSettings`.");
        t.Field("propertyName", &EffectSettings::propertyName).NonEmpty().Doc("the material's float");
        t.Field("duration", &EffectSettings::duration).Doc("seconds of one pass; above 0");
        t.Field("delayAfterAnimation", &EffectSettings::delayAfterAnimation)
            .Doc("pause before a restart (restart mode only); not negative");
        t.Field("startValue", &EffectSettings::startValue);
        t.Field("endValue", &EffectSettings::endValue);
        t.Field("loopType", &EffectSettings::loopType);
        // An empty string from the rule means the value is accepted; 0 and -2 both get the
        // message.
        t.Field("loopCount", &EffectSettings::loopCount)
            .Rule("value-range", "-1 (endless) or at least 1", [](const int& n) {
                return n == -1 || n >= 1 ? std::string() : std::string("must be -1 (endless) or at least 1");
            });
        t.Check([](EffectSettings& s, const RecordScope& at) {
            CheckEffectTiming(
                s.duration, s.delayAfterAnimation, "",
                [&](const char* rule, const std::string& message) { at.Problem("", rule, message); });
        });
        return t;
    }();
    return t;
}

std::shared_ptr<const EffectSettings> ReadEffectSettings(const Json& j, const std::string& prefix,
                                                         const EffectSettingsProblem& problem) {
    LoadReport report;
    auto s = std::make_shared<EffectSettings>();
    // Values are read over the struct's defaults. On failure the partly filled object is dropped,
    // so a caller never sees half-read settings.
    if (EffectSettingsTable().Read(j, *s, RecordScope(report, ""))) return s;
    // A problem at location "duration" with prefix "effect." has its message opened by
    // "effect.duration" in quotes. Problems without a location, and unknown fields, pass their
    // message on unchanged.
    for (const LoadProblem& p : report.problems())
        problem(p.rule.c_str(),
                (p.location.empty() || p.rule == "unknown-field" ? "" : "\"" + prefix + p.location + "\": ") +
                    p.message);
    return nullptr;
}

Json EffectSettingsJson(const EffectSettings& s) {
    Json o = Json::object();
    o["propertyName"] = s.propertyName;
    o["duration"] = s.duration;
    o["delayAfterAnimation"] = s.delayAfterAnimation;
    o["startValue"] = s.startValue;
    o["endValue"] = s.endValue;
    // A loop kind that is not in the table writes no loopType key at all.
    for (auto [kind, loopName] : kLoopNames)
        if (kind == s.loopType) o["loopType"] = loopName;
    o["loopCount"] = s.loopCount;
    return o;
}

}  // namespace cs
