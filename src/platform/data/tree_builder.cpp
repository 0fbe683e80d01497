/*
 * Builds object trees for scenes and templates in two phases: first all objects and components are
 * made, and each component is noted in a list of fills; then the fields are set and the checks
 * run, when every object a reference may name exists. A template's first build without problems
 * reads JSON and then decodes it into a compiled tree, from which later copies are made by a
 * parallel set of methods. A template instance is built by an inner builder that finishes its own
 * fills before the outer one changes the copy. Problems are collected rather than thrown, and a
 * build fails when the report has grown since it began.
 */
#include "platform/data/tree_builder.h"

#include <algorithm>

#include "platform/data/template.h"

namespace cs {

namespace {
// Objects being built on this thread right now, counted through every template instance and
// template check on the way: the builder recurses once per level.
thread_local int tBuildDepth = 0;

// Ties the count to scope, so the early returns in Node and CompiledObject lower it too. A copied
// guard would lower it twice, hence no copying.
struct DepthGuard {
    DepthGuard() { ++tBuildDepth; }
    ~DepthGuard() { --tBuildDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

// 'p'osition, 'r'otation or 's'cale.
void SetTransformPart(GameObject& go, char kind, const glm::vec3& value) {
    // `kind` is the first letter of the JSON key. Whatever is not 'p' or 'r' counts as scale, so
    // callers must reject unknown keys before they get here.
    if (kind == 'p')
        go.transform().SetLocalPosition(value);
    else if (kind == 'r')
        go.transform().SetLocalEulerAngles(value);
    else
        go.transform().SetLocalScale(value);
}

// Gives the same paths as ChildPath does in template mode: "." and "Panel" make "Panel", "Panel"
// and "Button" make "Panel/Button". The two must agree, or a problem in a compiled copy would name
// another place than one in a copy built from JSON.
std::string TemplateChildPath(const std::string& parent, const std::string& name) {
    return parent == "." ? name : parent + "/" + name;
}

// Decoding walks a tree that has just been built without a problem; anything it does not expect
// leaves the template to be built from its JSON.
bool CompileComponents(const Json& list, std::vector<CompiledComponent>& out, const std::string& path,
                       LoadContext& ctx) {
    if (!list.is_array()) return false;
    for (const Json& entry : list) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) return false;
        CompiledComponent cc;
        cc.type = ComponentRegistry::Global().Find(entry["type"].get<std::string>());
        if (!cc.type) return false;
        for (const bool shorthands : {true, false})  // applied in the order the build from JSON reads them
            for (auto& [k, v] : entry.items()) {
                if (k == "type") continue;
                // Not a field of the component type, so it is kept apart. It stays unset when the
                // file does not mention it, and the build then leaves the component's state alone.
                // Both passes read it, with the same result.
                if (k == "enabled") {
                    if (!v.is_boolean()) return false;
                    cc.enabled = v.get<bool>();
                    continue;
                }
                const FieldInfo* field = cc.type->FindField(k);
                // One field that cannot be decoded ahead of time is enough to give up on the whole
                // tree; its copies then keep coming from JSON.
                if (!field || !field->decode) return false;
                if (field->shorthand != shorthands) continue;
                ctx.SetLocation(path, cc.type->name, k);
                // The value is decoded once here; what is kept is a function that sets it on a
                // component, run again for each copy.
                FieldApply apply = field->decode(v, ctx);
                if (!apply) return false;
                cc.fields.emplace_back(k, std::move(apply));
            }
        out.push_back(std::move(cc));
    }
    return true;
}

// Tells three cases apart: a missing key gives nullopt and leaves `ok` alone, true or false gives
// that value, and something else, such as "active": 1, gives nullopt and sets `ok` to false. The
// caller must start with `ok` true and test it at the end.
std::optional<bool> Boolean(const Json& node, const char* key, bool& ok) {
    if (!node.contains(key)) return std::nullopt;
    if (!node[key].is_boolean()) {
        ok = false;
        return std::nullopt;
    }
    return node[key].get<bool>();
}

// Accepts the same shape as Node and stores the result in the order CompiledObject will use. False
// means the whole tree is unusable, and `out` may then be half filled; Compile clears it.
bool CompileNode(const Json& node, CompiledNode& out, const std::string& path, LoadContext& ctx) {
    if (!node.is_object()) return false;
    if (!UnknownKeys(node, {"name", "active", "transform", "components", "children", "template", "overrides"})
             .empty())
        return false;
    out.path = path;
    if (node.contains("name")) {
        if (!node["name"].is_string()) return false;
        out.name = node["name"].get<std::string>();
    }
    bool ok = true;
    if (node.contains("template")) {
        if (!node["template"].is_string()) return false;
        out.templateName = node["template"].get<std::string>();
        if (node.contains("components") && !CompileComponents(node["components"], out.components, path, ctx))
            return false;
        if (node.contains("overrides")) {
            const Json& ov = node["overrides"];
            if (!ov.is_array()) return false;
            for (const Json& o : ov) {
                if (!o.is_object() || !o.contains("path") || !o["path"].is_string()) return false;
                if (!UnknownKeys(o, {"path", "components", "active"}).empty()) return false;
                CompiledNode::Override made;
                made.sub = o["path"].get<std::string>();
                // The full path is worked out now, since fills later point at this string. In an
                // instance at "Cell", the override path "Label" becomes "Cell/Label", and "."
                // stays "Cell".
                made.subPath = made.sub == "." ? path : TemplateChildPath(path, made.sub);
                made.active = Boolean(o, "active", ok);
                if (o.contains("components") &&
                    !CompileComponents(o["components"], made.components, made.subPath, ctx))
                    return false;
                out.overrides.push_back(std::move(made));
            }
        }
    } else {
        // Only a plain object must have a name. An instance without one keeps the name of its
        // template's root.
        if (!out.name) return false;
        if (node.contains("components") && !CompileComponents(node["components"], out.components, path, ctx))
            return false;
    }
    out.active = Boolean(node, "active", ok);
    if (node.contains("transform")) {
        const Json& t = node["transform"];
        if (!t.is_object()) return false;
        for (auto& [k, v] : t.items()) {
            if (k != "position" && k != "rotation" && k != "scale") return false;
            glm::vec3 value;
            if (!FieldCodec<glm::vec3>::Read(v, value, ctx, "")) return false;
            out.transform.emplace_back(k[0], value);
        }
    }
    if (node.contains("children")) {
        const Json& ch = node["children"];
        if (!ch.is_array()) return false;
        for (const Json& c : ch) {
            const std::string cname = c.is_object() && c.contains("name") && c["name"].is_string()
                                          ? c["name"].get<std::string>()
                                          : "?";
            // The child is added first and decoded in place. The reference stays valid during the
            // recursion because the call grows only the child's own lists, not this one.
            out.children.emplace_back();
            if (!CompileNode(c, out.children.back(), TemplateChildPath(path, cname), ctx)) return false;
        }
    }
    return ok;
}
}  // namespace

// Uses this builder's own file, so a problem inside a nested template names the template's file
// and not that of the scene using it.
void TreeBuilder::Problem(const std::string& path, const std::string& comp, const std::string& field,
                          const char* rule, std::string message) {
    report_.Add(file_, ObjectLocation(path, comp, field), rule, std::move(message));
}

// Scene paths keep their leading slash: "/Canvas" and "Panel" make "/Canvas/Panel". In a template
// the root's "." is dropped from the paths of its children.
std::string TreeBuilder::ChildPath(const std::string& parent, const std::string& name) const {
    if (templateMode_) return parent == "." ? name : parent + "/" + name;
    return parent + "/" + name;
}

GameObject* TreeBuilder::BuildTemplate(const Json& rootNode) {
    templateMode_ = true;
    // The report may already hold problems from elsewhere, so success is judged by whether it
    // grows from this size, not by whether it is empty.
    const size_t before = report_.size();
    return FinishTemplate(Node(rootNode, nullptr, "."), before);
}

// Shared end of both ways to build a template. The fields are filled even when the first phase had
// problems, so that one attempt reports as many as it can; only then is the tree destroyed. On
// success the caller gets the root, still unplaced.
GameObject* TreeBuilder::FinishTemplate(GameObject* root, size_t problemsBefore) {
    if (root) {
        LoadContext ctx(engine_, report_, file_, contentDir_);
        ctx.SetTemplateRoot(root);
        FillAndCheck(ctx);
    }
    if (report_.size() != problemsBefore) {
        if (root) engine_.Destroy(*root);
        return nullptr;
    }
    return root;
}

bool TreeBuilder::NestedTooDeeply(const std::string& path) {
    // The caller's DepthGuard has already counted this object, so one exactly at the limit is
    // still built and the next level down is refused.
    if (tBuildDepth <= kMaxContentNesting) return false;
    Problem(path, "", "", "nested-too-deeply",
            "nested too deeply: objects may nest at most " + std::to_string(kMaxContentNesting) +
                " levels, templates included");
    return true;
}

// Without `merge` a new component is added for each entry, even if the object has one of that
// type. With `merge`, used for instances and overrides, an existing one is reused, so fields the
// file does not mention keep the template's values.
Component* TreeBuilder::ComponentOn(GameObject* go, const ComponentType* type, const std::string& path,
                                    bool merge) {
    Component* c = merge ? type->find(*go) : nullptr;
    // What `find` returns may be registered as a different type. Its fields would then not be
    // those of `type`, so it is passed over and a new component is made.
    if (c && ComponentRegistry::Global().FindFor(*c) != type) c = nullptr;
    if (c) return c;
    if (!type->make) {
        Problem(path, type->name, "", "unknown-component",
                "component \"" + type->name + "\" cannot be made from data");
        return nullptr;
    }
    return &go->AddComponent(type->make());
}

// All or nothing: `roots` is written only on success, and on failure each root already made is
// destroyed. `objects` must stay alive throughout, since the fills point into it.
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
        // A null root has already been reported. The loop goes on, so problems in the other roots
        // show up in the same run.
        if (GameObject* go = Node(n, nullptr, "/" + name)) made.push_back(go);
    }
    LoadContext ctx(engine_, report_, file_, contentDir_);
    ctx.SetSceneRoots(made);
    // Runs once, after all the roots exist, so an object may refer to one that stands later in the
    // file.
    FillAndCheck(ctx);
    if (report_.size() != before) {
        for (GameObject* g : made) engine_.Destroy(*g);
        return false;
    }
    roots = std::move(made);
    return true;
}

// Sets only the parts that are present, so an instance that gives just "position" keeps the
// template's rotation and scale. A bad part is reported and skipped while the others are still
// applied. Node ignores the result, because the grown report already fails the build.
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
        SetTransformPart(*go, k[0], value);
    }
    return ok;
}

// Returns null only for an object nested too deeply, a node that is not an object, or a template
// that cannot be named or copied. Other problems are reported and building continues, so the rest
// of the subtree is checked too; the caller discards the tree afterwards.
GameObject* TreeBuilder::Node(const Json& node, GameObject* parent, const std::string& pathIn) {
    std::string path = pathIn;
    const DepthGuard depth;
    if (NestedTooDeeply(path)) return nullptr;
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
        go = TemplateCopy(tname, path);
        if (!go) return nullptr;
        if (!name.empty()) go->SetName(name);
        if (parent) go->SetParent(parent, false);
        // The copy's own fields were filled inside TemplateCopy, while these are set later by this
        // builder's FillAndCheck, so the instance's values win over the template's.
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
                    // Looked up before the instance's extra "children" are added below, so an
                    // override reaches only objects that came with the template.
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
                // The result is not needed: the child attaches itself to `go`, and a failed one
                // has left its problem in the report.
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
        Component* c = ComponentOn(go, type, path, merge);
        if (!c) continue;
        if (entry.contains("enabled")) {
            if (!entry["enabled"].is_boolean())
                Problem(path, tname, "enabled", "field-type", Expected("a boolean", entry["enabled"]));
            else
                c->SetEnabled(entry["enabled"].get<bool>());
        }
        // Field values wait for FillAndCheck, when all objects exist. The fill keeps a pointer to
        // `entry`, so the JSON must outlive this builder's work.
        fills_.push_back({go, c, type, &entry, nullptr, path, nullptr});
    }
}

// Fills run in the order they were noted. If an instance's "components" and then an override on
// "." set the same field, the override is applied later and wins. Nothing here empties the list,
// so each build needs a fresh builder.
void TreeBuilder::FillAndCheck(LoadContext& ctx) {
    for (const Fill& f : fills_) {
        if (f.compiled) {
            for (const auto& [k, apply] : f.compiled->fields) {
                ctx.SetLocation(*f.compiledPath, f.type->name, k);
                apply(*f.c, ctx);
            }
            continue;
        }
        for (const bool shorthands : {true, false})  // shorthands first: the fields beside them win
            for (auto& [k, v] : f.entry->items()) {
                if (k == "type" || k == "enabled") continue;
                const FieldInfo* field = f.type->FindField(k);
                if (!field) {
                    // Both passes come across an unknown field; reporting it only in the second
                    // keeps it to one problem.
                    if (!shorthands)
                        Problem(f.path, f.type->name, k, "unknown-field", "unknown field \"" + k + "\"");
                    continue;
                }
                if (field->shorthand != shorthands) continue;
                ctx.SetLocation(f.path, f.type->name, k);
                field->read(*f.c, v, ctx);
            }
    }
    // A separate loop, so that a check sees its component, and the others it may look at, with all
    // their fields set.
    for (const Fill& f : fills_)
        for (auto& check : f.type->checks) {
            ctx.SetLocation(f.compiledPath ? *f.compiledPath : f.path, f.type->name, "");
            check(*f.c, ctx);
        }
}

GameObject* TreeBuilder::TemplateCopy(const std::string& tname, const std::string& path) {
    // The stack holds the templates now being built, outermost first. If A contains B and B
    // contains A, the second A is found here and reported instead of recursing.
    if (std::find(stack_.begin(), stack_.end(), tname) != stack_.end()) {
        Problem(path, "", "template", "template-cycle", "template \"" + tname + "\" contains itself");
        return nullptr;
    }
    auto& lib = engine_.Service<TemplateLibrary>();
    const size_t before = report_.size();
    std::string why;
    auto t = lib.Get(tname, report_, &why);
    if (!t) {
        // Get adds the problems of a broken template itself, but for a missing one it only sets
        // `why`. An unchanged report therefore means missing, and the problem is placed at the
        // object that asked for it.
        if (report_.size() == before)
            Problem(path, "", "template", "missing-template", "missing template \"" + tname + "\": " + why);
        return nullptr;
    }
    stack_.push_back(tname);
    TreeBuilder inner(engine_, report_, t->file(), contentDir_, stack_);
    GameObject* go = inner.BuildTemplateOf(*t);
    // Taken off again so that siblings can use the same template; only nesting within itself is a
    // cycle.
    stack_.pop_back();
    return go;
}

GameObject* TreeBuilder::BuildTemplateOf(const Template& t) {
    const std::shared_ptr<const CompiledTree> compiled = t.compiled();  // alive for the whole build
    // The compiled tree holds component types found in the registry, so it counts only while the
    // registry's generation is unchanged. After a change, the template is built from JSON and
    // decoded anew.
    if (compiled && compiled->registryGeneration == ComponentRegistry::Global().generation())
        return compiled->usable ? BuildCompiled(compiled->root) : BuildTemplate(t.root());
    const size_t before = report_.size();
    GameObject* root = BuildTemplate(t.root());
    // Decoding relies on a tree that has just built without problems, so a failed build stores
    // nothing.
    if (root && report_.size() == before) t.SetCompiled(Compile(t.root()));
    return root;
}

std::shared_ptr<const CompiledTree> TreeBuilder::Compile(const Json& rootNode) {
    auto tree = std::make_shared<CompiledTree>();
    tree->registryGeneration = ComponentRegistry::Global().generation();
    // Decoding problems go to a scratch report: they only make the tree unusable and must not fail
    // a template whose build from JSON worked.
    LoadReport scratch;
    LoadContext ctx(engine_, scratch, file_, contentDir_);
    tree->usable = CompileNode(rootNode, tree->root, ".", ctx) && scratch.ok();
    // The half-decoded nodes are dropped, but the tree itself is still returned and stored. Its
    // `usable` flag, being false, sends later copies straight to JSON without another try at
    // decoding.
    if (!tree->usable) tree->root = {};
    return tree;
}

GameObject* TreeBuilder::BuildCompiled(const CompiledNode& rootNode) {
    templateMode_ = true;
    const size_t before = report_.size();
    return FinishTemplate(CompiledObject(rootNode, nullptr), before);
}

// Follows the steps of Node in the same order: components, overrides, active, transform, children.
// A change to one must be made in the other, or the first copy of a template would differ from
// later ones.
GameObject* TreeBuilder::CompiledObject(const CompiledNode& node, GameObject* parent) {
    const DepthGuard depth;
    if (NestedTooDeeply(node.path)) return nullptr;
    GameObject* go = nullptr;
    if (node.templateName) {
        go = TemplateCopy(*node.templateName, node.path);
        if (!go) return nullptr;
        if (node.name && !node.name->empty()) go->SetName(*node.name);
        if (parent) go->SetParent(parent, false);
        CompiledComponents(go, node.components, node.path, true);
        for (const CompiledNode::Override& o : node.overrides) {
            GameObject* target = o.sub == "." ? go : go->Find(o.sub);
            // Can happen even though decoding succeeded: the nested template is fetched by name
            // for each copy, and the library may hold a different one by now.
            if (!target) {
                Problem(node.path, "", "overrides", "dangling-reference",
                        "no object \"" + o.sub + "\" in the copy of \"" + *node.templateName + "\"");
                continue;
            }
            if (o.active) target->SetActive(*o.active);
            CompiledComponents(target, o.components, o.subPath, true);
        }
    } else {
        go = engine_.CreateStaged(node.name.value_or(""));
        if (parent) go->SetParent(parent, false);
        CompiledComponents(go, node.components, node.path, false);
    }
    if (node.active) go->SetActive(*node.active);
    for (const auto& [kind, value] : node.transform) SetTransformPart(*go, kind, value);
    for (const CompiledNode& child : node.children) CompiledObject(child, go);
    return go;
}

void TreeBuilder::CompiledComponents(GameObject* go, const std::vector<CompiledComponent>& list,
                                     const std::string& path, bool merge) {
    for (const CompiledComponent& cc : list) {
        Component* c = ComponentOn(go, cc.type, path, merge);
        if (!c) continue;
        if (cc.enabled) c->SetEnabled(*cc.enabled);
        // Both `cc` and `path` are kept by address, so they must live in the compiled tree and not
        // in temporaries. BuildTemplateOf holds that tree until the fills have run.
        fills_.push_back({go, c, cc.type, nullptr, &cc, {}, &path});
    }
}

}  // namespace cs
