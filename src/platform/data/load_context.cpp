/*
 * Ties field reading to its surroundings: it stamps problems with the current file and location,
 * turns object paths into objects and templates names into templates, and on dumping turns objects
 * back into paths. Whether a template root is set decides between relative and absolute paths, in
 * both directions.
 */
#include "platform/data/load_context.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/data/template.h"

namespace cs {

namespace {
// One counter per thread, so builds on other threads do not disturb a count and no lock is needed.
thread_local std::uint64_t tFieldReads = 0;
}  // namespace

std::uint64_t FieldsReadFromJson() {
    return tFieldReads;
}

void NoteFieldReadFromJson() {
    ++tFieldReads;
}

void LoadContext::Problem(std::string message) const {
    Problem(field_.empty() ? "wiring" : "field-value", std::move(message));
}

void LoadContext::Problem(std::string rule, std::string message) const {
    report_.Add(file_, ObjectLocation(objectPath_, component_, field_), std::move(rule), std::move(message));
}

GameObject* LoadContext::ResolveObject(const std::string& path) const {
    if (templateRoot_) {
        if (!path.empty() && path.front() == '/') {
            Problem("object-path",
                    "object paths inside a template are relative to its root: \"" + path + "\"");
            return nullptr;
        }
        if (path == "." || path.empty()) return templateRoot_;
        return templateRoot_->Find(path);
    }
    if (path.empty() || path.front() != '/') {
        Problem("object-path", "object paths in a scene are absolute (\"/Root/Child\"): \"" + path + "\"");
        return nullptr;
    }
    // "/Canvas/Tabs/Panel" splits into root name "Canvas" and remainder "Tabs/Panel"; "/Canvas"
    // alone leaves the remainder empty.
    std::string_view rest(path);
    rest.remove_prefix(1);
    const size_t slash = rest.find('/');
    const std::string_view rootName = rest.substr(0, slash);
    const std::string_view below =
        slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    // Roots may share a name: when one lacks the remainder, the search goes on to the next.
    for (GameObject* r : sceneRoots_)
        if (r->name() == rootName)
            if (GameObject* g = r->Find(below)) return g;
    return nullptr;
}

std::shared_ptr<Template> LoadContext::FindTemplate(const std::string& name, std::string* why) const {
    // A context made for plain records has no engine, so this must come before the service lookup.
    if (!engine_) {
        if (why) *why = "no templates where plain records are read";
        return nullptr;
    }
    return engine_->Service<TemplateLibrary>().Get(name, report_, why);
}

Json DumpContext::PathOf(const GameObject* go) const {
    if (!go) return nullptr;
    if (!root_) return go->Path();
    if (go == root_) return ".";
    // Without this check the walk below would run past the top of another tree and return a path
    // that looks valid.
    if (!go->IsChildOf(*root_)) return nullptr;
    // Built from the object upwards, leaving out the root's own name: Panel under Tabs under the
    // root gives "Panel", then "Tabs/Panel".
    std::string p = go->name();
    for (const GameObject* g = go->parent(); g && g != root_; g = g->parent()) p = g->name() + "/" + p;
    return p;
}

}  // namespace cs
