#pragma once
// Builds object trees from scene and template documents, staged (inactive, outside every
// scene) so that every field is set before any callback runs. Internal to the data module.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/data/component_registry.h"
#include "platform/data/json.h"
#include "platform/data/load_context.h"

namespace cs {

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
    // A scene's root objects; references resolve absolutely among them.
    bool BuildScene(const Json& objects, std::vector<GameObject*>& roots);

  private:
    struct Fill {
        GameObject* go;
        Component* c;
        const ComponentType* type;
        const Json* entry;
        std::string path;
    };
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
