/*
 * Lets a script act on and inspect a running engine through object paths. Paths first go through
 * Resolve, which replaces numbered segments with real object names, and then to the engine's
 * lookup or a helper that does its own. Failures come back as false or an empty optional with the
 * reason in `why`, and the messages composed here quote the path as the script wrote it. The state
 * dump reads the save store rather than scene objects.
 */
#include "engine_host.h"

#include <nlohmann/json.hpp>

#include "frame/save_keys.h"
#include "platform/ads/ad_sdk.h"
#include "platform/core/engine.h"
#include "platform/data/component_registry.h"
#include "platform/data/load_context.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/window_input.h"
#include "platform/render/world_text.h"
#include "platform/save/save_codec.h"
#include "platform/save/save_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_automation.h"

namespace cs {

std::string EngineHost::Resolve(const std::string& path) {
    // A number counts only below a parent, so a path without "/#" is returned untouched, even one
    // that starts with '#'.
    if (path.find("/#") == std::string::npos) return path;
    std::string resolved;
    size_t from = 0;
    while (from <= path.size()) {
        size_t end = path.find('/', from);
        if (end == std::string::npos) end = path.size();
        std::string segment = path.substr(from, end - from);
        // One to six digits may follow the '#', which keeps std::stoul within range. "#", "#12a"
        // and "#1234567" stay ordinary names.
        if (segment.size() > 1 && segment.size() <= 7 && segment[0] == '#' && !resolved.empty() &&
            segment.find_first_not_of("0123456789", 1) == std::string::npos) {
            // The N-th active child: list cells are named after what they hold, which a script
            // played on any draw cannot know.
            GameObject* parent = engine_.FindObject(resolved.substr(0, resolved.size() - 1));
            // Counting starts at 0 and skips inactive children: with A inactive and B and C
            // active, "#1" passes B and picks C. When there are too few children or no parent, the
            // segment stays as written and is looked up as a literal name.
            size_t wanted = std::stoul(segment.substr(1));
            for (size_t i = 0; parent && i < parent->childCount(); ++i) {
                GameObject* child = parent->child(i);
                if (!child->activeInHierarchy()) continue;
                if (wanted-- == 0) {
                    segment = child->name();
                    break;
                }
            }
        }
        resolved += segment;
        if (end < path.size()) resolved += '/';
        // Steps past the slash. After the last segment this is size + 1, which ends the loop; the
        // <= in its condition lets a trailing slash yield one final empty segment.
        from = end + 1;
    }
    return resolved;
}

GameObject* EngineHost::Find(const std::string& path) {
    return engine_.FindObject(Resolve(path));
}

bool EngineHost::Tap(const std::string& path, std::string* why) {
    return TapObject(engine_, Resolve(path), why);
}

// Keys and the wheel take the window's own way in, as a player's would.
bool EngineHost::Back(std::string*) {
    // True means only that the event was delivered; whether anything reacted to it is not checked.
    DeliverWindowEvents(engine_, {InputEvent{InputEvent::Type::Back, {}, 0.f}});
    return true;
}

bool EngineHost::Wheel(const std::string& path, double lines, std::string* why) {
    GameObject* go = Find(path);
    RectTransform* rect = go ? go->GetComponent<RectTransform>() : nullptr;
    // An object without a RectTransform has no screen rectangle to aim at, so it is refused just
    // like an inactive one. The event goes to the centre of that rectangle.
    if (!rect || !go->activeInHierarchy()) {
        *why = go ? path + " is not shown on the canvas" : "no object at " + path;
        return false;
    }
    DeliverWindowEvents(engine_, {InputEvent{InputEvent::Type::Wheel, rect->ScreenRect().center(),
                                             static_cast<float>(lines)}});
    return true;
}

std::optional<bool> EngineHost::IsActive(const std::string& path) {
    return ObjectActive(engine_, Resolve(path));
}

std::optional<std::string> EngineHost::LabelText(const std::string& path, std::string* why) {
    // The resolved path is kept because both the lookup here and the canvas helper need it. That
    // helper is called as cs::LabelText, since the bare name would find this member instead.
    const std::string resolved = Resolve(path);
    GameObject* go = engine_.FindObject(resolved);
    if (!go) {
        *why = "no object at " + path;
        return std::nullopt;
    }
    // Labels on a canvas first, then text in the world.
    if (go->GetComponent<Text>()) return cs::LabelText(engine_, resolved, why);
    if (auto* w = go->GetComponent<WorldText>()) return w->text;
    *why = "no text label on " + path;
    return std::nullopt;
}

std::optional<std::string> EngineHost::FieldValue(const std::string& path, const std::string& component,
                                                  const std::string& field, std::string* why) {
    GameObject* go = Find(path);
    if (!go) {
        *why = "no object at " + path;
        return std::nullopt;
    }
    const ComponentType* type = ComponentRegistry::Global().Find(component);
    if (!type) {
        *why = "no component type \"" + component + "\" is registered";
        return std::nullopt;
    }
    // A type registered without a find function is treated as absent from the object.
    Component* c = type->find ? type->find(*go) : nullptr;
    if (!c) {
        *why = "no " + component + " on " + path;
        return std::nullopt;
    }
    const FieldInfo* f = type->FindField(field);
    // A field that cannot be written out has no value to report, so it is refused like an unknown
    // name.
    if (!f || !f->write) {
        std::string names;
        for (const FieldInfo& known : type->fields) names += (names.empty() ? "" : ", ") + known.name;
        *why = component + " has no field \"" + field +
               "\" (its fields: " + (names.empty() ? "none" : names) + ")";
        return std::nullopt;
    }
    // The result is JSON text: a number reads 200, while a string keeps its quotes, and a
    // comparison has to expect them.
    return f->write(*c, DumpContext(&engine_.assets())).dump();
}

std::string EngineHost::DumpState() {
    nlohmann::json out = nlohmann::json::object();
    SaveStore* store = engine_.FindService<SaveStore>();
    // Without a store the dump is still valid JSON, holding just the error.
    if (!store) {
        out["error"] = "no save store";
        return out.dump(2);
    }
    nlohmann::json keys = nlohmann::json::array();
    // Coins are reported as 0 when never saved, and their key is not added to savedKeys.
    out["coins"] = store->Load<int>(save_keys::kCoin, 0);
    nlohmann::json parts = nlohmann::json::object();
    for (const char* key : save_keys::kPartMaps) {
        if (!store->KeyExists(key)) continue;
        keys.push_back(key);
        nlohmann::json counts = nlohmann::json::object();
        // JSON object keys are strings, so an entry of id 3 with count 2 is written as "3": 2.
        for (auto [id, count] : store->Load<IntMap>(key, {})) counts[std::to_string(id)] = count;
        parts[key] = counts;
    }
    out["parts"] = parts;
    out["cards"] = nlohmann::json::array();
    if (store->KeyExists(save_keys::kOwnCard)) {
        keys.push_back(save_keys::kOwnCard);
        out["cards"] = store->Load<std::vector<nlohmann::json>>(save_keys::kOwnCard, {});
    }
    nlohmann::json values = nlohmann::json::object();
    for (const char* key : save_keys::kScalars)
        if (store->KeyExists(key)) {
            // Only keys present in the save get here, so a saved 0 can be told from a value that
            // was never saved.
            keys.push_back(key);
            values[key] = store->Load<int>(key, 0);
        }
    out["values"] = values;
    out["savedKeys"] = keys;
    out["frame"] = engine_.time().frameCount();
    return out.dump(2);
}

bool EngineHost::Screenshot(const std::string& file, std::string* why) {
    return engine_.Service<SceneRenderer>().SaveScreenshot(file, why);
}

std::vector<std::string> EngineHost::AdsOnScreen() {
    std::vector<std::string> out;
    auto* sdk = engine_.FindService<ads::AdSdk>();
    if (!sdk) return out;
    if (auto shown = sdk->Showing()) out.push_back(ads::FormatName(shown->format));
    // Several visible banners still give a single "banner" entry, placed after the format of the
    // ad being shown.
    if (!sdk->VisibleBanners().empty()) out.push_back("banner");
    return out;
}

EngineHost::AdClose EngineHost::CloseAd() {
    auto* sdk = engine_.FindService<ads::AdSdk>();
    if (!sdk || !sdk->Showing()) return AdClose::NoAd;
    // NotYet means an ad is showing but the SDK declined to close it, so the caller can try again
    // on a later frame.
    return sdk->CloseShowing() ? AdClose::Closed : AdClose::NotYet;
}

}  // namespace cs
