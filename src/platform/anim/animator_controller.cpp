#include "platform/anim/animator_controller.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace cs {

const AnimParameter* AnimatorController::FindParameter(const std::string& n) const {
    for (auto& p : parameters)
        if (p.name == n) return &p;
    return nullptr;
}

glm::vec3 AnimTrack::Evaluate(float t) const {
    if (keys.empty()) return glm::vec3(0.f);
    if (t <= keys.front().time) return keys.front().value;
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
bool ReadProperty(const std::string& s, AnimProperty& out) {
    if (s == "position")
        out = AnimProperty::Position;
    else if (s == "scale")
        out = AnimProperty::Scale;
    else if (s == "rotation")
        out = AnimProperty::Rotation;
    else if (s == "alpha")
        out = AnimProperty::Alpha;
    else
        return false;
    return true;
}
}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const std::string& name, const Json& doc,
                                                                 const std::string& file,
                                                                 LoadReport& report) {
    const size_t before = report.size();
    auto bad = [&](const std::string& where, const std::string& field, const char* rule,
                   const std::string& why) { report.Add(file, ObjectLocation(where, "", field), rule, why); };
    auto unknownKeys = [&](const Json& object, const std::string& where,
                           std::initializer_list<std::string_view> known) {
        for (const std::string& k : UnknownKeys(object, known))
            bad(where, k, "unknown-field", "unknown field \"" + k + "\"");
    };
    auto c = std::make_shared<AnimatorController>();
    c->name = name;
    if (!doc.is_object()) {
        bad("", "", "file-type", "a controller file is an object with \"parameters\" and \"clips\"");
        return nullptr;
    }
    unknownKeys(doc, "", {"parameters", "clips"});
    if (doc.contains("parameters")) {
        if (!doc["parameters"].is_array())
            bad("", "parameters", "field-type", "expected a list");
        else
            for (const Json& p : doc["parameters"]) {
                if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) {
                    bad("", "parameters", "missing-field", "a parameter needs a \"name\"");
                    continue;
                }
                AnimParameter ap;
                ap.name = p["name"].get<std::string>();
                unknownKeys(p, "parameter " + ap.name, {"name", "default"});
                if (p.contains("default")) {
                    if (!p["default"].is_boolean())
                        bad("", "parameters", "field-type",
                            "parameter \"" + ap.name + "\": default must be a boolean");
                    else
                        ap.defaultValue = p["default"].get<bool>();
                }
                if (c->FindParameter(ap.name))
                    bad("", "parameters", "unique-name", "parameter \"" + ap.name + "\" declared twice");
                c->parameters.push_back(ap);
            }
    }
    if (doc.contains("clips")) {
        if (!doc["clips"].is_array())
            bad("", "clips", "field-type", "expected a list");
        else
            for (const Json& cj : doc["clips"]) {
                AnimClip clip;
                if (!cj.is_object() || !cj.contains("name") || !cj["name"].is_string()) {
                    bad("", "clips", "missing-field", "a clip needs a \"name\"");
                    continue;
                }
                clip.name = cj["name"].get<std::string>();
                const std::string where = "clip " + clip.name;
                unknownKeys(cj, where, {"name", "when", "loop", "tracks"});
                if (!cj.contains("when") || !cj["when"].is_string())
                    bad(where, "when", "missing-field", "a clip needs the parameter that plays it");
                else {
                    clip.parameter = cj["when"].get<std::string>();
                    if (!c->FindParameter(clip.parameter))
                        bad(where, "when", "unknown-parameter",
                            "unknown parameter \"" + clip.parameter + "\"");
                }
                if (cj.contains("loop")) {
                    if (cj["loop"].is_boolean())
                        clip.loop = cj["loop"].get<bool>();
                    else
                        bad(where, "loop", "field-type", "expected a boolean");
                }
                if (!cj.contains("tracks") || !cj["tracks"].is_array()) {
                    bad(where, "tracks", "missing-field", "a clip needs a list of tracks");
                    continue;
                }
                for (const Json& tj : cj["tracks"]) {
                    AnimTrack t;
                    if (!tj.is_object() || !tj.contains("property") || !tj["property"].is_string() ||
                        !ReadProperty(tj["property"].get<std::string>(), t.property)) {
                        bad(where, "tracks", "field-type",
                            "a track needs a property: position, scale, rotation or alpha");
                        continue;
                    }
                    unknownKeys(tj, where, {"path", "property", "keys"});
                    if (tj.contains("path") && !tj["path"].is_string()) {
                        bad(where, "tracks", "field-type", "a track's \"path\" is an object path");
                        continue;
                    }
                    t.path = tj.value("path", std::string("."));
                    if (!tj.contains("keys") || !tj["keys"].is_array() || tj["keys"].empty()) {
                        bad(where, "tracks", "missing-field", "a track needs keys [[time, value], ...]");
                        continue;
                    }
                    bool ok = true;
                    for (const Json& kj : tj["keys"]) {
                        AnimKey k;
                        if (!kj.is_array() || kj.size() != 2 || !kj[0].is_number()) {
                            ok = false;
                            break;
                        }
                        k.time = kj[0].get<float>();
                        const Json& v = kj[1];
                        if (!v.is_array() || v.empty() || v.size() > 3) {
                            ok = false;
                            break;
                        }
                        if (t.property == AnimProperty::Scale) k.value = glm::vec3(1.f);
                        for (size_t i = 0; i < v.size(); ++i) {
                            if (!v[i].is_number())
                                ok = false;
                            else
                                k.value[int(i)] = v[i].get<float>();
                        }
                        if (!t.keys.empty() && k.time < t.keys.back().time) {
                            bad(where, "tracks", "key-order", "keys must be in time order");
                            ok = false;
                            break;
                        }
                        t.keys.push_back(k);
                    }
                    if (!ok) {
                        bad(where, "tracks", "field-type",
                            "a key is [time, [values]] with one to three numbers");
                        continue;
                    }
                    clip.duration = std::max(clip.duration, t.keys.back().time);
                    clip.tracks.push_back(std::move(t));
                }
                c->clips.push_back(std::move(clip));
            }
    }
    if (report.size() != before) return nullptr;
    return c;
}

}  // namespace cs
