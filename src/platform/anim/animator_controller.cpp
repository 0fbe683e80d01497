/*
 * Turns an animation controller's JSON into parameters, clips and keyed tracks, and samples those
 * tracks. FromJson reads through ControllerTable, which nests the parameter and clip tables, and
 * the clip table nests the track table. Checks attached to the tables then derive clip durations
 * and test names across the whole controller. Evaluate relies on the key order that ReadKeys
 * enforces.
 */
#include "platform/anim/animator_controller.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/data/record_table.h"

namespace cs {

// A linear search returning the first match. The pointer refers into `parameters`, so it is valid
// only until that vector changes.
const AnimParameter* AnimatorController::FindParameter(const std::string& n) const {
    for (auto& p : parameters)
        if (p.name == n) return &p;
    return nullptr;
}

// Without keys the result is zero, whatever the property. For keys 1 at 0 s and 0.85 at 0.1 s, t =
// 0.05 gives f = 0.5 and so 0.925.
glm::vec3 AnimTrack::Evaluate(float t) const {
    if (keys.empty()) return glm::vec3(0.f);
    if (t <= keys.front().time) return keys.front().value;
    // Finds the first key at or after t. Two keys may share a time to make a jump: exactly at that
    // time the earlier one's value is returned, and just after it the later one's value is the
    // starting point.
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            const AnimKey& a = keys[i - 1];
            const AnimKey& b = keys[i];
            const float span = b.time - a.time;
            const float f = span > 0.f ? (t - a.time) / span : 1.f;
            return glm::mix(a.value, b.value, f);
        }
    return keys.back().value;
}

namespace {

// A key is [time, [one to three numbers]]; a scale key's missing factors are 1, other missing values 0.
void ReadKeys(const Json& j, AnimTrack& t, const RecordScope& at, const std::string& field) {
    if (!j.is_array() || j.empty())
        return at.Problem(field, "field-type", Expected("a list of keys [[time, value], ...]", j));
    // Keys are gathered here and moved into the track only when all have passed; the first bad key
    // ends the reading and leaves the track's keys as they were.
    std::vector<AnimKey> keys;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& kj = j[i];
        const std::string where = field + "[" + std::to_string(i) + "]";
        const bool shaped =
            kj.is_array() && kj.size() == 2 && kj[0].is_number() && kj[1].is_array() && !kj[1].empty() &&
            kj[1].size() <= 3 &&
            std::all_of(kj[1].begin(), kj[1].end(), [](const Json& v) { return v.is_number(); });
        if (!shaped)
            return at.Problem(where, "field-type", Expected("a key [time, [one to three numbers]]", kj));
        AnimKey k;
        k.time = kj[0].get<float>();
        // Depends on the track's property being set before its keys are read; TrackTable declares
        // the fields in that order. A scale key [0.85] becomes (0.85, 1, 1), while a position key
        // [5] becomes (5, 0, 0).
        if (t.property == AnimProperty::Scale) k.value = glm::vec3(1.f);
        for (size_t c = 0; c < kj[1].size(); ++c) k.value[int(c)] = kj[1][c].get<float>();
        // Equal times are accepted, only a step backwards is refused. Evaluate's search and the
        // clip duration both need this order.
        if (!keys.empty() && k.time < keys.back().time)
            return at.Problem(where, "key-order", "keys must be in time order");
        keys.push_back(k);
    }
    t.keys = std::move(keys);
}

const RecordTable<AnimParameter>& ParameterTable() {
    // Built on the first call and kept for the rest of the program, as are the other tables below.
    static const RecordTable<AnimParameter> t = [] {
        RecordTable<AnimParameter> t("animation parameter", "An element of a controller's `parameters`.");
        t.Field("name", &AnimParameter::name).Required().NonEmpty();
        t.Field("default", &AnimParameter::defaultValue).Doc("the value before anything sets it");
        return t;
    }();
    return t;
}

const RecordTable<AnimTrack>& TrackTable() {
    static const RecordTable<AnimTrack> t = [] {
        // Gives the enum its names in files before the `property` field of that type is declared.
        DefineEnum<AnimProperty>({{AnimProperty::Position, "position"},
                                  {AnimProperty::Scale, "scale"},
                                  {AnimProperty::Rotation, "rotation"},
                                  {AnimProperty::Alpha, "alpha"}});
        RecordTable<AnimTrack> t(
            "animation track",
            "An element of a clip's `tracks`: one property of one object, linear "
            "between keys. position: offset [x, y] or [x, y, z] from the rest position; "
            "scale: factors of the rest scale; rotation: Euler degrees added to the rest "
            "rotation; alpha: [a], the fading group's (or the graphic's) alpha.");
        t.Field("path", &AnimTrack::path).Doc("the object, relative to the animated one");
        t.Field("property", &AnimTrack::property).Required();
        t.Custom("keys", "list of [time, [1-3 numbers]]", ReadKeys, "by ascending time", true);
        return t;
    }();
    return t;
}

const RecordTable<AnimClip>& ClipTable() {
    static const RecordTable<AnimClip> t = [] {
        RecordTable<AnimClip> t("animation clip", "An element of a controller's `clips`.");
        t.Field("name", &AnimClip::name).Required().NonEmpty();
        t.Field("when", &AnimClip::parameter).Required().Doc("the parameter whose truth plays the clip");
        t.Field("loop", &AnimClip::loop);
        t.Field("tracks", &AnimClip::tracks, ListOf(RecordValue(TrackTable()), true)).Required();
        // The duration is derived from the tracks, not read from a field: tracks ending at 0.25
        // and 0.4 s give 0.4. Since keys ascend, the last one is a track's latest. A track without
        // keys is skipped because back() needs an element.
        t.Check([](AnimClip& clip, const RecordScope&) {
            for (const AnimTrack& track : clip.tracks)
                if (!track.keys.empty()) clip.duration = std::max(clip.duration, track.keys.back().time);
        });
        return t;
    }();
    return t;
}

const RecordTable<AnimatorController>& ControllerTable() {
    static const RecordTable<AnimatorController> t = [] {
        RecordTable<AnimatorController> t("animation controller",
                                          "`content/anim/<name>.json`: boolean parameters and the clips they "
                                          "play.");
        t.Field("parameters", &AnimatorController::parameters, ListOf(RecordValue(ParameterTable()), true));
        t.Field("clips", &AnimatorController::clips, ListOf(Kept(RecordValue(ClipTable())), true))
            .Doc("the first clip, in file order, whose parameter is true plays; none: the rest pose");
        t.Check([](AnimatorController& c, const RecordScope& at) {
            // Each parameter is compared with those before it, so the problem is placed on the
            // later duplicate: for names A, B, A it is element 2.
            for (size_t i = 0; i < c.parameters.size(); ++i)
                for (size_t k = 0; k < i; ++k)
                    if (c.parameters[k].name == c.parameters[i].name)
                        at.Element("parameters", i)
                            .Problem("name", "unique-name",
                                     "parameter \"" + c.parameters[i].name + "\" declared twice");
            // This check sits on the controller because a clip alone cannot see the declared
            // parameters. An empty name is passed over here.
            for (size_t i = 0; i < c.clips.size(); ++i)
                if (!c.clips[i].parameter.empty() && !c.FindParameter(c.clips[i].parameter))
                    at.Element("clips", i)
                        .Problem("when", "unknown-parameter",
                                 "unknown parameter \"" + c.clips[i].parameter + "\"");
        });
        return t;
    }();
    return t;
}

}  // namespace

// The schemas belong to the static tables, so the caller must not delete them.
std::vector<const RecordSchema*> AnimatorControllerRecords() {
    return {&ControllerTable().schema(), &ParameterTable().schema(), &ClipTable().schema(),
            &TrackTable().schema()};
}

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const std::string& name, const Json& doc,
                                                                 const std::string& file,
                                                                 LoadReport& report) {
    auto c = std::make_shared<AnimatorController>();
    // When reading fails, the partly filled controller is dropped and the caller gets null; the
    // details are in the report.
    if (!ControllerTable().Read(doc, *c, RecordScope(report, file))) return nullptr;
    // The name comes from the caller, as the controller table declares no field for it.
    c->name = name;
    return c;
}

}  // namespace cs
