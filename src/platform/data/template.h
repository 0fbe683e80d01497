#pragma once
// An object template ("prefab"): a tree of objects kept as data. Templates are files
// content/templates/<name>.json, checked once when first used; Instantiate builds a fresh
// tree from one, and references inside the template resolve to the new copy.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/json.h"
#include "platform/data/load_report.h"

namespace cs {

class Engine;
class GameObject;
struct CompiledTree;

class Template {
  public:
    // A template named `name`, read from `file`, whose object tree is `root`.
    Template(std::string name, std::string file, Json root);
    // The name scenes and code ask for it by.
    const std::string& name() const { return name_; }
    // The content file it was read from.
    const std::string& file() const { return file_; }
    // Its object tree, as the file has it.
    const Json& root() const { return *root_; }

    // The tree decoded once by its first build without problems (the tree builder's); null
    // before. Later copies are built from it and read no JSON.
    std::shared_ptr<const CompiledTree> compiled() const { return compiled_; }
    void SetCompiled(std::shared_ptr<const CompiledTree> tree) const { compiled_ = std::move(tree); }

  private:
    std::string name_, file_;
    std::shared_ptr<const Json> root_;  // behind a pointer: this header needs only json.h's declarations
    mutable std::shared_ptr<const CompiledTree> compiled_;
};

// A template made from text (tests, tools); problems go to `report`. Null when the text is
// no template document. The tree itself is checked when it is built.
std::shared_ptr<Template> TemplateFromJson(const std::string& name, const std::string& text,
                                           LoadReport& report);

// Builds a fresh copy of `t` as the last child of `parent` (a root of the active scene when
// null). Awake and OnEnable see every field set. Null, with the problems logged (or written
// to `report`), when the copy could not be built.
GameObject* Instantiate(Engine& engine, const Template& t, GameObject* parent, LoadReport* report = nullptr);
// The parent's engine (Engine::Current() when there is no parent).
GameObject* Instantiate(const Template& t, GameObject* parent, LoadReport* report = nullptr);
// The same for a shared template; null for a null template.
inline GameObject* Instantiate(const std::shared_ptr<Template>& t, GameObject* parent,
                               LoadReport* report = nullptr) {
    return t ? Instantiate(*t, parent, report) : nullptr;
}

// The engine's templates by name, read from the content directory and checked on first use.
class TemplateLibrary {
  public:
    // The templates of `e`, read from no folder until SetContentDir.
    explicit TemplateLibrary(Engine& e) : engine_(e) {}
    // Reads templates from `dir` from now on, forgetting those read before.
    void SetContentDir(std::filesystem::path dir) {
        contentDir_ = std::move(dir);
        cache_.clear();
    }
    // The folder templates are read from.
    const std::filesystem::path& contentDir() const { return contentDir_; }

    // The checked template; null with its problems added to `report` when it is broken, or
    // with only `why` set when there is no such template (the referrer reports it).
    std::shared_ptr<Template> Get(const std::string& name, LoadReport& report, std::string* why = nullptr);
    // Makes a template known by name without a file (tests, tools).
    void Add(std::shared_ptr<Template> t);
    // Forgets the template read as `name`; the next Get reads it again.
    void Forget(const std::string& name) { cache_.erase(name); }

  private:
    struct Entry {
        std::shared_ptr<Template> tpl;
        std::vector<LoadProblem> problems;
        bool checking = false;
    };
    Engine& engine_;
    std::filesystem::path contentDir_;
    std::map<std::string, Entry> cache_;
};

}  // namespace cs
