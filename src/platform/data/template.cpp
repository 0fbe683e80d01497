/*
 * Turns template documents into checked, cached templates and into fresh copies in a scene. A
 * document first passes a check of its outer shape; the library then builds a trial copy, destroys
 * it, and keeps either the template or its problems for later requests. Instantiate goes through
 * the same tree builder and places the copy only when it is complete.
 */
#include "platform/data/template.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/content_path.h"
#include "platform/data/scene_files.h"
#include "platform/data/tree_builder.h"

namespace cs {

Template::Template(std::string name, std::string file, Json root)
    : name_(std::move(name)), file_(std::move(file)), root_(std::make_shared<const Json>(std::move(root))) {}

namespace {
// An unknown key beside "root" is reported, yet a template still comes back. A caller that needs
// one without problems must look at the report as well as the pointer, as TemplateLibrary::Get
// does.
std::shared_ptr<Template> FromDoc(const std::string& name, const std::string& file, const Json& doc,
                                  LoadReport& report) {
    if (!doc.is_object() || !doc.contains("root") || !doc["root"].is_object()) {
        report.Add(file, "", "file-type", "a template file is an object with a \"root\" object");
        return nullptr;
    }
    for (const std::string& k : UnknownKeys(doc, {"root"}))
        report.Add(file, k, "unknown-field", "unknown field \"" + k + "\" of a template file");
    return std::make_shared<Template>(name, file, doc["root"]);
}
}  // namespace

std::shared_ptr<Template> TemplateFromJson(const std::string& name, const std::string& text,
                                           LoadReport& report) {
    // Only a label for problems here: the name "cell" gives "templates/cell.json", but the
    // document comes from `text`.
    const std::string file = "templates/" + name + ".json";
    const std::optional<Json> doc = ParseContentJson(text, file, report);
    return doc ? FromDoc(name, file, *doc, report) : nullptr;
}

void TemplateLibrary::Add(std::shared_ptr<Template> t) {
    // The name is read before `t` is moved from, so `t` must not be null. An entry already held
    // under that name is replaced, along with its problems.
    Entry& e = cache_[t->name()];
    e.tpl = std::move(t);
    e.problems.clear();
}

std::shared_ptr<Template> TemplateLibrary::Get(const std::string& name, LoadReport& report,
                                               std::string* whyMissing) {
    if (auto it = cache_.find(name); it != cache_.end()) {
        // Stored problems are repeated on each request, so every referrer's report shows the
        // failure without the file being read again.
        for (auto& p : it->second.problems) report.Add(p);
        return it->second.tpl;
    }
    LoadReport own;
    const std::string file = "templates/" + name + ".json";
    std::string why;
    auto text = ReadContentFile(contentDir_, file, &why);
    // Returning before an entry is made means a missing file is not remembered: if it is added
    // later, the next request finds it.
    if (!text) {
        if (whyMissing) *whyMissing = why;
        return nullptr;
    }
    Entry& entry = cache_[name];
    {
        const std::optional<Json> doc = ParseContentJson(*text, file, own);
        std::shared_ptr<Template> t = doc ? FromDoc(name, file, *doc, own) : nullptr;
        if (t && own.ok()) {
            entry.tpl = t;
            entry.checking = true;
            // A trial build checks every field and reference once, and decodes the tree for
            // the copies to come; a template that refers to itself by name sees this entry
            // while it is being checked.
            std::vector<std::string> stack{name};
            TreeBuilder trial(engine_, own, file, contentDir_, stack);
            if (GameObject* root = trial.BuildTemplateOf(*t)) engine_.Destroy(*root);
            cache_[name].checking = false;
        }
    }
    Entry& e = cache_[name];
    if (!own.ok()) {
        e.tpl = nullptr;
        e.problems = own.problems();
        for (auto& p : own.problems()) report.Add(p);
        return nullptr;
    }
    return e.tpl;
}

GameObject* Instantiate(const Template& t, GameObject* parent, LoadReport* report) {
    Engine* e = parent ? &parent->engine() : Engine::Current();
    return e ? Instantiate(*e, t, parent, report) : nullptr;
}

GameObject* Instantiate(Engine& engine, const Template& t, GameObject* parent, LoadReport* report) {
    Engine* e = &engine;
    LoadReport own;
    LoadReport& r = report ? *report : own;
    // The stack starts with the template's own name, so a nested instance of the same template is
    // reported as a cycle instead of recursing.
    std::vector<std::string> stack{t.name()};
    TreeBuilder builder(*e, r, t.file(), e->Service<TemplateLibrary>().contentDir(), stack);
    GameObject* root = builder.BuildTemplateOf(t);
    if (!root) {
        if (!report) {
            Log::Error("Template \"" + t.name() + "\" could not be instantiated:");
            own.LogErrors();
        }
        return nullptr;
    }
    // Placed last, when all fields are set and checked; a failed build never reaches the scene.
    e->Place(root, parent);
    return root;
}

}  // namespace cs
