#pragma once
// What a field reader needs while a scene or template is built: where it is (for problem
// reports), how object paths resolve, and the engine's assets and templates.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/assets.h"
#include "platform/data/json.h"
#include "platform/data/load_report.h"

namespace cs {

class Engine;
class GameObject;
class Component;
class Template;

class LoadContext {
  public:
    LoadContext(Engine& engine, LoadReport& report, std::string file, std::filesystem::path contentDir)
        : engine_(&engine), report_(report), file_(std::move(file)), contentDir_(std::move(contentDir)) {}
    // For plain records (platform/data/record_table.h): their fields name no asset, template or object.
    LoadContext(LoadReport& report, std::string file) : report_(report), file_(std::move(file)) {}

    Engine& engine() const { return *engine_; }
    const std::filesystem::path& contentDir() const { return contentDir_; }
    const std::string& file() const { return file_; }
    LoadReport& report() const { return report_; }

    // Where problems are reported.
    void SetLocation(std::string objectPath, std::string component, std::string field) {
        objectPath_ = std::move(objectPath);
        component_ = std::move(component);
        field_ = std::move(field);
    }
    // A problem at the current location: rule "field-value" for a field, "wiring" for a
    // component's check of how it is wired, or the rule given.
    void Problem(std::string message) const;
    void Problem(std::string rule, std::string message) const;
    size_t problemCount() const { return report_.size(); }

    // Object paths: inside a template relative to the template's root ("." is the root itself),
    // in a scene absolute ("/Root/Child"). Null (after a problem) when nothing is there.
    void SetTemplateRoot(GameObject* root) { templateRoot_ = root; }
    void SetSceneRoots(std::vector<GameObject*> roots) { sceneRoots_ = std::move(roots); }
    bool inTemplate() const { return templateRoot_ != nullptr; }
    GameObject* ResolveObject(const std::string& path) const;

    // A template by name (loaded and checked on first use); null when broken (its problems
    // reported) or missing (`why` says why; nothing reported).
    std::shared_ptr<Template> FindTemplate(const std::string& name, std::string* why = nullptr) const;

  private:
    Engine* engine_ = nullptr;
    LoadReport& report_;
    std::string file_;
    std::filesystem::path contentDir_;
    std::string objectPath_, component_, field_;
    GameObject* templateRoot_ = nullptr;
    std::vector<GameObject*> sceneRoots_;
};

// Turns live references back into what a file writes.
class DumpContext {
  public:
    // Paths relative to `templateRoot` when set, absolute otherwise; asset names from `assets`.
    explicit DumpContext(AssetRegistry* assets, const GameObject* templateRoot = nullptr)
        : assets_(assets), root_(templateRoot) {}
    // Null JSON for a missing object or one outside the dumped tree.
    Json PathOf(const GameObject* go) const;
    // The name the asset is registered under; null JSON when it is not registered.
    template <class T>
    Json AssetName(const T* asset) const;  // defined in field_codec.h

  private:
    AssetRegistry* assets_;
    const GameObject* root_;
};

}  // namespace cs
