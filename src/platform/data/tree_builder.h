#pragma once
// Builds object trees from scene and template documents, staged (inactive, outside every
// scene) so that every field is set before any callback runs. Internal to the data module.
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/data/component_registry.h"
#include "platform/data/json.h"
#include "platform/data/load_context.h"

namespace cs {

class Template;

// A template's tree decoded once, after its first build without problems: building it again
// follows this and reads no JSON (nested templates are built from their own decoded trees).
struct CompiledComponent {
    const ComponentType* type = nullptr;
    std::optional<bool> enabled;
    std::vector<std::pair<std::string, FieldApply>> fields;  // shorthands first, then file order
};

struct CompiledNode {
    std::string path;  // as problems name it
    std::optional<std::string> name;
    std::optional<std::string> templateName;    // a copy of that template
    std::vector<CompiledComponent> components;  // merged into the copy's root for a template copy
    struct Override {
        std::string sub, subPath;
        std::optional<bool> active;
        std::vector<CompiledComponent> components;
    };
    std::vector<Override> overrides;
    std::optional<bool> active;
    std::vector<std::pair<char, glm::vec3>> transform;  // 'p'osition, 'r'otation, 's'cale, in file order
    std::vector<CompiledNode> children;
};

struct CompiledTree {
    // The component registry's generation it was decoded against; another one decodes again.
    std::uint64_t registryGeneration = 0;
    // False when the tree holds something the decoder does not take (the JSON is built instead).
    bool usable = false;
    CompiledNode root;
};

class TreeBuilder {
  public:
    // `stack` holds the names of the templates being built, to refuse a template inside itself.
    TreeBuilder(Engine& e, LoadReport& report, std::string file, std::filesystem::path contentDir,
                std::vector<std::string>& stack)
        : engine_(e),
          report_(report),
          file_(std::move(file)),
          contentDir_(std::move(contentDir)),
          stack_(stack) {}

    // A template's tree; references resolve relative to its root. Null (everything made
    // destroyed) on any problem.
    GameObject* BuildTemplate(const Json& rootNode);
    // The same for template `t`, from its decoded tree once there is one (the first good build
    // makes it).
    GameObject* BuildTemplateOf(const Template& t);
    // A scene's root objects; references resolve absolutely among them.
    bool BuildScene(const Json& objects, std::vector<GameObject*>& roots);

  private:
    struct Fill {
        GameObject* go;
        Component* c;
        const ComponentType* type;
        const Json* entry;                  // the fields to read, or
        const CompiledComponent* compiled;  // the fields decoded
        std::string path;
        const std::string* compiledPath;  // a decoded node's, which outlives the build
    };
    GameObject* BuildCompiled(const CompiledNode& root);
    // Fills and checks a template's tree; null (the tree destroyed) when problems were added.
    GameObject* FinishTemplate(GameObject* root, size_t problemsBefore);
    // Reports an object deeper than content may nest.
    bool NestedTooDeeply(const std::string& path);
    // The component `type` to fill on `go`: the one there when merging, else a new one; null
    // (reported) for a type data cannot make.
    Component* ComponentOn(GameObject* go, const ComponentType* type, const std::string& path, bool merge);
    GameObject* CompiledObject(const CompiledNode& node, GameObject* parent);
    void CompiledComponents(GameObject* go, const std::vector<CompiledComponent>& list,
                            const std::string& path, bool merge);
    // A template copy's root, built from the template's decoded tree when it has one.
    GameObject* TemplateCopy(const std::string& name, const std::string& path);
    std::shared_ptr<const CompiledTree> Compile(const Json& rootNode);
    GameObject* Node(const Json& node, GameObject* parent, const std::string& path);
    void Components(GameObject* go, const Json& list, const std::string& path, bool merge);
    bool Transform(GameObject* go, const Json& t, const std::string& path);
    void Problem(const std::string& path, const std::string& comp, const std::string& field, const char* rule,
                 std::string message);
    void FillAndCheck(LoadContext& ctx);
    std::string ChildPath(const std::string& parent, const std::string& name) const;

    Engine& engine_;
    LoadReport& report_;
    std::string file_;
    std::filesystem::path contentDir_;
    std::vector<std::string>& stack_;
    bool templateMode_ = false;
    std::vector<Fill> fills_;
    std::vector<const Json*> keep_;
};

}  // namespace cs
