#pragma once
// What a field reader needs while a scene or template is built: where it is (for problem
// reports), how object paths resolve, and the engine's assets and templates.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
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
    // Reading `file` (relative to `contentDir`) for `engine`, its problems going to `report`.
    LoadContext(Engine& engine, LoadReport& report, std::string file, std::filesystem::path contentDir)
        : engine_(&engine), report_(report), file_(std::move(file)), contentDir_(std::move(contentDir)) {}
    // For plain records (platform/data/record_table.h): their fields name no asset, template or object.
    LoadContext(LoadReport& report, std::string file) : report_(report), file_(std::move(file)) {}

    // The engine the objects are built in.
    Engine& engine() const { return *engine_; }
    // The content folder files and pictures are found in.
    const std::filesystem::path& contentDir() const { return contentDir_; }
    // The file being read, as problems name it.
    const std::string& file() const { return file_; }
    // Where the problems go.
    LoadReport& report() const { return report_; }

    // Where problems are reported. Copied into buffers kept from call to call: a tree builder
    // sets it for every field it fills.
    void SetLocation(std::string_view objectPath, std::string_view component, std::string_view field) {
        objectPath_.assign(objectPath);
        component_.assign(component);
        field_.assign(field);
    }
    // A problem at the current location: rule "field-value" for a field, "wiring" for a
    // component's check of how it is wired, or the rule given.
    void Problem(std::string message) const;
    // A problem with its own rule tag at the current location.
    void Problem(std::string rule, std::string message) const;
    // Problems reported so far (those of other files in the same report included).
    size_t problemCount() const { return report_.size(); }

    // Object paths: inside a template relative to the template's root ("." is the root itself),
    // in a scene absolute ("/Root/Child"). Null (after a problem) when nothing is there.
    void SetTemplateRoot(GameObject* root) { templateRoot_ = root; }
    // Object paths resolve absolutely, among these scene roots.
    void SetSceneRoots(std::vector<GameObject*> roots) { sceneRoots_ = std::move(roots); }
    // Whether paths are resolved inside a template.
    bool inTemplate() const { return templateRoot_ != nullptr; }
    // The object `path` names (see above); null, with a problem, when nothing is there.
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

// How many field values this thread's builds have read from JSON. A template built again reads
// none (its fields were decoded once); tests watch this.
std::uint64_t FieldsReadFromJson();
void NoteFieldReadFromJson();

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
