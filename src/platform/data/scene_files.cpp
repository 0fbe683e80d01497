/*
 * Builds scenes from content JSON and dumps live scenes back to JSON. InstallSceneFiles ties the
 * engine to a content directory: templates load through the template library, the registered
 * installers run, and a scene name yields a builder that reads, parses and builds its file.
 * Problems gather in a LoadReport on the way. Dumping walks the object tree and writes component
 * fields through the component registry. Asset kinds must be registered before InstallSceneFiles,
 * which runs just the installers present at that moment.
 */
#include "platform/data/scene_files.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/data/component_registry.h"
#include "platform/data/content_path.h"
#include "platform/data/template.h"
#include "platform/data/tree_builder.h"

namespace cs {

namespace {
// A local static is created on first use, so registering from another file's static initializer
// works whatever the initialization order. The vector keeps registration order, which is the order
// the installers run in.
std::vector<std::pair<std::string, ContentAssetInstaller>>& Installers() {
    static std::vector<std::pair<std::string, ContentAssetInstaller>> list;
    return list;
}
}  // namespace

void RegisterContentAssetKind(const std::string& kind, ContentAssetInstaller installer) {
    // Registering a kind again replaces its installer in place, so a kind runs once per install
    // and keeps its position.
    for (auto& [k, i] : Installers())
        if (k == kind) return void(i = std::move(installer));
    Installers().emplace_back(kind, std::move(installer));
}

bool LoadContentAsset(const std::filesystem::path& dir, const std::string& file,
                      const std::function<void(const Json& doc, LoadReport& report)>& load) {
    LoadReport report;
    std::string why;
    const auto text = ReadContentFile(dir, file, &why);
    // An unreadable file returns false without logging and `load` does not run; parse and load
    // problems are logged below.
    if (!text) return false;
    const std::optional<Json> doc = ParseContentJson(*text, file, report);
    if (doc) load(*doc, report);
    // Success is judged by the report, since `load` returns nothing: a loader signals failure by
    // adding a problem. Whatever it stored before that is not undone here.
    if (!report.ok()) {
        report.LogErrors();
        return false;
    }
    return doc.has_value();
}

bool BuildSceneFromJson(Engine& engine, const Json& doc, const std::string& file, LoadReport& report) {
    if (!doc.is_object() || !doc.contains("objects")) {
        report.Add(file, "", "file-type", "a scene file is an object with an \"objects\" list");
        return false;
    }
    for (const std::string& k : UnknownKeys(doc, {"objects"}))
        report.Add(file, k, "unknown-field", "unknown field \"" + k + "\" of a scene file");
    // This looks at the whole report, so problems the caller's report already held stop the build
    // as well. The loop above has by now listed each unknown key, not just the first.
    if (!report.ok()) return false;
    std::vector<std::string> stack;
    TreeBuilder builder(engine, report, file, engine.Service<TemplateLibrary>().contentDir(), stack);
    std::vector<GameObject*> roots;
    if (!builder.BuildScene(doc["objects"], roots)) return false;
    // Roots are placed only once the entire list has built, so a scene with a failing object
    // places none of them.
    for (GameObject* r : roots) engine.Place(r, nullptr);
    return true;
}

bool BuildSceneFromText(Engine& engine, const std::string& text, const std::string& file,
                        LoadReport& report) {
    const std::optional<Json> doc = ParseContentJson(text, file, report);
    return doc && BuildSceneFromJson(engine, *doc, file, report);
}

bool BuildSceneFile(Engine& engine, const std::string& sceneName, LoadReport& report) {
    // "Main" gives "scenes/Main.json", which is both the path read below the content directory and
    // the name its problems are reported under. The provider in InstallSceneFiles forms the same
    // path and must stay in step.
    const std::string file = "scenes/" + sceneName + ".json";
    std::string why;
    auto text = ReadContentFile(engine.Service<TemplateLibrary>().contentDir(), file, &why);
    if (!text) {
        report.Add(file, "", "missing-file", why);
        return false;
    }
    return BuildSceneFromText(engine, *text, file, report);
}

void InstallSceneFiles(Engine& engine, const std::filesystem::path& contentDir) {
    auto& lib = engine.Service<TemplateLibrary>();
    // BuildSceneFile takes its directory from the library, while the provider below checks for
    // files in its own copy of `contentDir`. Changing one without the other would let a scene be
    // found in one place and read from another.
    lib.SetContentDir(contentDir);
    // The loader keeps this raw pointer, so the library must live as long as the loader can be
    // called.
    TemplateLibrary* libp = &lib;
    engine.assets().SetLoader<Template>([libp](const std::string& name) {
        LoadReport r;
        auto t = libp->Get(name, r);
        if (!t) r.LogErrors();
        return t;
    });
    for (auto& [kind, install] : Installers()) install(engine, contentDir);
    const std::filesystem::path dir = contentDir;
    engine.scenes().SetProvider([dir](const std::string& name) -> SceneBuilder {
        std::string why;
        auto path = ResolveContentPath(dir, "scenes/" + name + ".json", &why);
        std::error_code ec;
        // An empty builder means there is no such scene. The error code overload keeps a file
        // system error from throwing; it counts as not found.
        if (!path || !std::filesystem::is_regular_file(*path, ec)) return {};
        return [name](Engine& e, Scene&) {
            // Each run of the builder reads the file again and starts with a fresh report, so an
            // earlier failure does not block a later load.
            LoadReport report;
            if (BuildSceneFile(e, name, report)) return true;
            Log::Error("Scene \"" + name + "\" has " + std::to_string(report.size()) + " problem(s):");
            report.LogErrors();
            return false;
        };
    });
}

// --- dump --------------------------------------------------------------------------------

namespace {
Json Vec3Json(glm::vec3 v) {
    return Json::array({v.x, v.y, v.z});
}
float Tidy(float a) {
    // Rounding comes before the wrap: 359.9997 rounds to 360 and then becomes 0, whereas wrapping
    // first would leave 360 in the file.
    float r = std::round(a * 1000.f) / 1000.f;
    if (r >= 360.f) r -= 360.f;
    return r == 0.f ? 0.f : r;  // no negative zero
}
}  // namespace

Json DumpObject(const GameObject& go, const GameObject* templateRoot) {
    Engine& engine = go.engine();
    DumpContext d(&engine.assets(), templateRoot);
    Json o = Json::object();
    o["name"] = go.name();
    o["active"] = go.activeSelf();
    // Set when a written component's type has `placesObject`; the position is then left out, but
    // rotation and scale are still written. The component loop has to run before the transform is
    // written for this to be known.
    bool placed = false;
    Json comps = Json::array();
    for (size_t i = 0; i < go.componentCount(); ++i) {
        const Component* c = go.component(i);
        if (c->IsPendingDestroy()) continue;
        const ComponentType* type = ComponentRegistry::Global().FindFor(*c);
        if (!type) continue;  // made by code, never by data
        placed = placed || type->placesObject;
        Json cj = Json::object();
        cj["type"] = type->name;
        if (!c->enabled()) cj["enabled"] = false;
        // A field without a write function is left out of the dump.
        for (auto& f : type->fields)
            if (f.write) cj[f.name] = f.write(*c, d);
        comps.push_back(std::move(cj));
    }
    const Transform& t = go.transform();
    Json tj = Json::object();
    if (!placed && t.localPosition() != glm::vec3(0.f)) tj["position"] = Vec3Json(t.localPosition());
    const glm::quat q = t.localRotation();
    // q and -q are the same rotation, so w near 1 or -1 both count as none. The tolerance drops
    // turns below about 0.16 degrees.
    if (std::abs(std::abs(q.w) - 1.f) > 1e-6f) {
        const glm::vec3 e = t.localEulerAngles();
        tj["rotation"] = Vec3Json({Tidy(e.x), Tidy(e.y), Tidy(e.z)});
    }
    if (t.localScale() != glm::vec3(1.f)) tj["scale"] = Vec3Json(t.localScale());
    if (!tj.empty()) o["transform"] = std::move(tj);
    if (!comps.empty()) o["components"] = std::move(comps);
    Json children = Json::array();
    for (size_t i = 0; i < go.childCount(); ++i) {
        const GameObject* ch = go.child(i);
        // Skipping a child drops its whole subtree, as the recursion never enters it.
        if (ch->IsPendingDestroy() || HasFlag(ch->hideFlags(), HideFlags::DontSave)) continue;
        children.push_back(DumpObject(*ch, templateRoot));
    }
    if (!children.empty()) o["children"] = std::move(children);
    return o;
}

Json DumpScene(const Scene& scene) {
    Json objects = Json::array();
    for (GameObject* r : scene.GetRootGameObjects()) {
        if (r->IsPendingDestroy() || HasFlag(r->hideFlags(), HideFlags::DontSave)) continue;
        objects.push_back(DumpObject(*r));
    }
    Json doc = Json::object();
    doc["objects"] = std::move(objects);
    return doc;
}

std::optional<std::string> DumpSceneByName(Engine& engine, const std::string& sceneName, std::string* why) {
    // Checked first so that an unknown name gets its own reason, apart from a scene that exists
    // but fails to build.
    if (!engine.scenes().Exists(sceneName)) {
        if (why) *why = "there is no scene \"" + sceneName + "\"";
        return std::nullopt;
    }
    engine.scenes().LoadScene(sceneName);
    // The step advances no time, but the dump shows the scene as it stands after it, which may
    // differ from the file. The load is a real one: the engine's scenes are changed by this call.
    engine.Step(0.f);
    Scene* scene = engine.scenes().GetSceneByName(sceneName);
    if (!scene) {
        if (why) *why = "scene \"" + sceneName + "\" did not load (see the errors above)";
        return std::nullopt;
    }
    return DumpScene(*scene).dump(2);
}

}  // namespace cs
