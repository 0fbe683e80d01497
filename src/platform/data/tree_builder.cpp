#include "platform/data/tree_builder.h"

#include <algorithm>

#include "platform/data/template.h"

namespace cs {

namespace {
// Objects being built on this thread right now, counted through every template instance and
// template check on the way: the builder recurses once per level.
thread_local int tBuildDepth = 0;

struct DepthGuard {
    DepthGuard() { ++tBuildDepth; }
    ~DepthGuard() { --tBuildDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};
}  // namespace

void TreeBuilder::Problem(const std::string& path, const std::string& comp, const std::string& field,
                          const char* rule, std::string message) {
    report_.Add(file_, ObjectLocation(path, comp, field), rule, std::move(message));
}

std::string TreeBuilder::ChildPath(const std::string& parent, const std::string& name) const {
    if (templateMode_) return parent == "." ? name : parent + "/" + name;
    return parent + "/" + name;
}

GameObject* TreeBuilder::BuildTemplate(const Json& rootNode) {
    templateMode_ = true;
    const size_t before = report_.size();
    GameObject* root = Node(rootNode, nullptr, ".");
    if (root) {
        LoadContext ctx(engine_, report_, file_, contentDir_);
        ctx.SetTemplateRoot(root);
        FillAndCheck(ctx);
    }
    if (report_.size() != before) {
        if (root) engine_.Destroy(*root);
        return nullptr;
    }
    return root;
}

bool TreeBuilder::BuildScene(const Json& objects, std::vector<GameObject*>& roots) {
    templateMode_ = false;
    const size_t before = report_.size();
    if (!objects.is_array()) {
        Problem("", "", "", "field-type", "\"objects\" must be a list of objects");
        return false;
    }
    std::vector<GameObject*> made;
    for (const Json& n : objects) {
        const std::string name =
            n.is_object() && n.contains("name") && n["name"].is_string() ? n["name"].get<std::string>() : "?";
        if (GameObject* go = Node(n, nullptr, "/" + name)) made.push_back(go);
    }
    LoadContext ctx(engine_, report_, file_, contentDir_);
    ctx.SetSceneRoots(made);
    FillAndCheck(ctx);
    if (report_.size() != before) {
        for (GameObject* g : made) engine_.Destroy(*g);
        return false;
    }
    roots = std::move(made);
    return true;
}

bool TreeBuilder::Transform(GameObject* go, const Json& t, const std::string& path) {
    if (!t.is_object()) {
        Problem(path, "", "transform", "field-type", Expected("an object", t));
        return false;
    }
    LoadContext ctx(engine_, report_, file_, contentDir_);
    ctx.SetLocation(path, "", "transform");
    bool ok = true;
    for (auto& [k, v] : t.items()) {
        glm::vec3 value;
        if (k != "position" && k != "rotation" && k != "scale") {
            Problem(path, "", "transform", "unknown-field", "unknown field \"" + k + "\"");
            ok = false;
            continue;
        }
        ctx.SetLocation(path, "", "transform." + k);
        if (!FieldCodec<glm::vec3>::Read(v, value, ctx, "")) {
            ok = false;
            continue;
        }
        if (k == "position")
            go->transform().SetLocalPosition(value);
        else if (k == "rotation")
            go->transform().SetLocalEulerAngles(value);
        else
            go->transform().SetLocalScale(value);
    }
    return ok;
}

GameObject* TreeBuilder::Node(const Json& node, GameObject* parent, const std::string& pathIn) {
    std::string path = pathIn;
    const DepthGuard depth;
    if (tBuildDepth > kMaxContentNesting) {
        Problem(path, "", "", "nested-too-deeply",
                "nested too deeply: objects may nest at most " + std::to_string(kMaxContentNesting) +
                    " levels, templates included");
        return nullptr;
    }
    if (!node.is_object()) {
        Problem(path, "", "", "field-type", Expected("an object description", node));
        return nullptr;
    }
    for (const std::string& k : UnknownKeys(
             node, {"name", "active", "transform", "components", "children", "template", "overrides"}))
        Problem(path, "", k, "unknown-field", "unknown field \"" + k + "\" of an object");
    std::string name;
    if (node.contains("name")) {
        if (!node["name"].is_string())
            Problem(path, "", "name", "field-type", Expected("a string", node["name"]));
        else
            name = node["name"].get<std::string>();
    }

    GameObject* go = nullptr;
    if (node.contains("template")) {
        if (!node["template"].is_string()) {
            Problem(path, "", "template", "field-type", Expected("a template name", node["template"]));
            return nullptr;
        }
        const std::string tname = node["template"].get<std::string>();
        if (std::find(stack_.begin(), stack_.end(), tname) != stack_.end()) {
            Problem(path, "", "template", "template-cycle", "template \"" + tname + "\" contains itself");
            return nullptr;
        }
        auto& lib = engine_.Service<TemplateLibrary>();
        const size_t before = report_.size();
        std::string why;
        auto t = lib.Get(tname, report_, &why);
        if (!t) {
            if (report_.size() == before)
                Problem(path, "", "template", "missing-template",
                        "missing template \"" + tname + "\": " + why);
            return nullptr;
        }
        stack_.push_back(tname);
        TreeBuilder inner(engine_, report_, t->file(), contentDir_, stack_);
        go = inner.BuildTemplate(t->root());
        stack_.pop_back();
        if (!go) return nullptr;
        if (!name.empty()) go->SetName(name);
        if (parent) go->SetParent(parent, false);
        if (node.contains("components")) Components(go, node["components"], path, true);
        if (node.contains("overrides")) {
            const Json& ov = node["overrides"];
            if (!ov.is_array())
                Problem(path, "", "overrides", "field-type", Expected("a list", ov));
            else
                for (const Json& o : ov) {
                    if (!o.is_object() || !o.contains("path") || !o["path"].is_string()) {
                        Problem(path, "", "overrides", "missing-field",
                                "an override needs a \"path\" inside the template copy");
                        continue;
                    }
                    const std::string sub = o["path"].get<std::string>();
                    GameObject* target = sub == "." ? go : go->Find(sub);
                    const std::string subPath = sub == "." ? path : ChildPath(path, sub);
                    if (!target) {
                        Problem(path, "", "overrides", "dangling-reference",
                                "no object \"" + sub + "\" in the copy of \"" + tname + "\"");
                        continue;
                    }
                    for (auto& [k, v] : o.items())
                        if (k != "path" && k != "components" && k != "active")
                            Problem(subPath, "", k, "unknown-field",
                                    "unknown field \"" + k + "\" of an override");
                    if (o.contains("active")) {
                        if (o["active"].is_boolean())
                            target->SetActive(o["active"].get<bool>());
                        else
                            Problem(subPath, "", "active", "field-type", Expected("a boolean", o["active"]));
                    }
                    if (o.contains("components")) Components(target, o["components"], subPath, true);
                }
        }
    } else {
        if (name.empty() && !node.contains("name"))
            Problem(path, "", "name", "missing-field", "an object needs a name");
        go = engine_.CreateStaged(name);
        if (parent) go->SetParent(parent, false);
        if (node.contains("components")) Components(go, node["components"], path, false);
    }
    if (node.contains("active")) {
        if (!node["active"].is_boolean())
            Problem(path, "", "active", "field-type", Expected("a boolean", node["active"]));
        else
            go->SetActive(node["active"].get<bool>());
    }
    if (node.contains("transform")) Transform(go, node["transform"], path);
    if (node.contains("children")) {
        const Json& ch = node["children"];
        if (!ch.is_array())
            Problem(path, "", "children", "field-type", Expected("a list", ch));
        else
            for (const Json& c : ch) {
                const std::string cname = c.is_object() && c.contains("name") && c["name"].is_string()
                                              ? c["name"].get<std::string>()
                                              : "?";
                Node(c, go, ChildPath(path, cname));
            }
    }
    return go;
}

void TreeBuilder::Components(GameObject* go, const Json& list, const std::string& path, bool merge) {
    if (!list.is_array()) {
        Problem(path, "", "components", "field-type", Expected("a list", list));
        return;
    }
    for (const Json& entry : list) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            Problem(path, "", "components", "missing-field", "a component needs a \"type\"");
            continue;
        }
        const std::string tname = entry["type"].get<std::string>();
        const ComponentType* type = ComponentRegistry::Global().Find(tname);
        if (!type) {
            Problem(path, tname, "", "unknown-component", "unknown component \"" + tname + "\"");
            continue;
        }
        Component* c = merge ? type->find(*go) : nullptr;
        if (c && ComponentRegistry::Global().FindFor(*c) != type) c = nullptr;
        if (!c) {
            if (!type->make) {
                Problem(path, tname, "", "unknown-component",
                        "component \"" + tname + "\" cannot be made from data");
                continue;
            }
            c = &go->AddComponent(type->make());
        }
        if (entry.contains("enabled")) {
            if (!entry["enabled"].is_boolean())
                Problem(path, tname, "enabled", "field-type", Expected("a boolean", entry["enabled"]));
            else
                c->SetEnabled(entry["enabled"].get<bool>());
        }
        fills_.push_back({go, c, type, &entry, path});
    }
}

void TreeBuilder::FillAndCheck(LoadContext& ctx) {
    for (const Fill& f : fills_)
        for (const bool shorthands : {true, false})  // shorthands first: the fields beside them win
            for (auto& [k, v] : f.entry->items()) {
                if (k == "type" || k == "enabled") continue;
                const FieldInfo* field = f.type->FindField(k);
                if (!field) {
                    if (!shorthands)
                        Problem(f.path, f.type->name, k, "unknown-field", "unknown field \"" + k + "\"");
                    continue;
                }
                if (field->shorthand != shorthands) continue;
                ctx.SetLocation(f.path, f.type->name, k);
                field->read(*f.c, v, ctx);
            }
    for (const Fill& f : fills_)
        for (auto& check : f.type->checks) {
            ctx.SetLocation(f.path, f.type->name, "");
            check(*f.c, ctx);
        }
}

}  // namespace cs
