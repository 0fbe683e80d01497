#include "engine_host.h"

#include <nlohmann/json.hpp>

#include "frame/save_keys.h"
#include "platform/ads/ad_sdk.h"
#include "platform/core/engine.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/world_text.h"
#include "platform/save/save_store.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_automation.h"

namespace cs {

GameObject* EngineHost::Find(const std::string& path) {
    return engine_.FindObject(path);
}

bool EngineHost::Tap(const std::string& path, std::string* why) {
    return TapObject(engine_, path, why);
}

std::optional<bool> EngineHost::IsActive(const std::string& path) {
    return ObjectActive(engine_, path);
}

std::optional<std::string> EngineHost::LabelText(const std::string& path, std::string* why) {
    GameObject* go = Find(path);
    if (!go) {
        *why = "no object at " + path;
        return std::nullopt;
    }
    // Labels on a canvas first, then text in the world.
    if (go->GetComponent<Text>()) return cs::LabelText(engine_, path, why);
    if (auto* w = go->GetComponent<WorldText>()) return w->text;
    *why = "no text label on " + path;
    return std::nullopt;
}

std::string EngineHost::DumpState() {
    nlohmann::json out = nlohmann::json::object();
    SaveStore* store = engine_.FindService<SaveStore>();
    if (!store) {
        out["error"] = "no save store";
        return out.dump(2);
    }
    nlohmann::json keys = nlohmann::json::array();
    out["coins"] = store->Load<int>(save_keys::kCoin, 0);
    nlohmann::json parts = nlohmann::json::object();
    for (const char* key : save_keys::kPartMaps) {
        if (!store->KeyExists(key)) continue;
        keys.push_back(key);
        nlohmann::json counts = nlohmann::json::object();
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
    if (!sdk->VisibleBanners().empty()) out.push_back("banner");
    return out;
}

EngineHost::AdClose EngineHost::CloseAd() {
    auto* sdk = engine_.FindService<ads::AdSdk>();
    if (!sdk || !sdk->Showing()) return AdClose::NoAd;
    return sdk->CloseShowing() ? AdClose::Closed : AdClose::NotYet;
}

}  // namespace cs
