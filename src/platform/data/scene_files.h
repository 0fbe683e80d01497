#pragma once
// Scene files: content/scenes/<name>.json, a document
//   { "objects": [ <object>, ... ] }
// and template files content/templates/<name>.json, a document { "root": <object> }, where
//   <object> = { "name": "Panel", "active": true,
//                "transform": {"position": [x,y,z], "rotation": [ex,ey,ez] (degrees), "scale": [x,y,z]},
//                "components": [ {"type": "Image", "enabled": true, <field>: <value>, ...}, ... ],
//                "children": [ <object>, ... ] }
// or a template instance
//   { "template": "ui_test_cell", "name": "Cell 1", "active": true, "transform": {...},
//     "components": [ ... fields set on the copy's root, merged by type ... ],
//     "overrides": [ {"path": "Label", "components": [ {"type": "Text", "text": "One"} ]} ],
//     "children": [ ... extra children ... ] }
// Object paths in a scene are absolute ("/Canvas/Panel"); inside a template they are relative
// to the template's root ("Panel/Button", "." for the root). Files are read as json.h says.
// A shorthand field (a rect's "preset", a label's "style") is read before the component's other
// fields, whatever their order in the file, so those written beside it win.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/data/json.h"
#include "platform/data/load_report.h"

namespace cs {

// Builds the objects of a scene document as roots of the scene being built (call from a
// SceneBuilder) or of the active scene. On any problem nothing is placed and false is returned
// with every problem in `report`.
bool BuildSceneFromJson(Engine& engine, const Json& doc, const std::string& file, LoadReport& report);
// The same for the text of a scene document (parse problems go to `report`).
bool BuildSceneFromText(Engine& engine, const std::string& text, const std::string& file, LoadReport& report);

// Reads content/scenes/<name>.json from the engine's content directory and builds it.
bool BuildSceneFile(Engine& engine, const std::string& sceneName, LoadReport& report);

// Makes the engine load scenes from files in `contentDir` (a SceneManager provider for names
// without a registered builder), read templates from it, and load every content asset kind
// registered with RegisterContentAssetKind. A scene with problems does not load: each problem
// is logged as an error with file, object path, component, field and reason.
void InstallSceneFiles(Engine& engine, const std::filesystem::path& contentDir);

// An asset type read from content files (e.g. animation controllers from content/anim):
// `folder` is the content subfolder; the loader gets the parsed document. Install it on an
// engine with InstallSceneFiles.
using ContentAssetInstaller = std::function<void(Engine&, const std::filesystem::path& contentDir)>;
// Makes the content asset kind `kind` load on every engine InstallSceneFiles sets up.
void RegisterContentAssetKind(const std::string& kind, ContentAssetInstaller installer);
// Reads and parses content file `file` of `dir` and hands the document to `load`; false, with the
// problems logged, when the file does not parse or `load` reports a problem. False and nothing
// logged when the file is missing (the reader of the reference reports it).
bool LoadContentAsset(const std::filesystem::path& dir, const std::string& file,
                      const std::function<void(const Json& doc, LoadReport& report)>& load);

// A content asset type T read from content/<folder>/<name>.json by `load` on first request, by name.
template <class T>
void RegisterContentAssetType(
    const std::string& folder,
    std::function<std::shared_ptr<T>(Engine&, const std::string& name, const Json& doc,
                                     const std::string& file, LoadReport&)>
        load);

// The loaded scene `scene` as a scene document (the format above; template instances are
// written out in full). Loading the dump gives the same dump again.
Json DumpScene(const Scene& scene);
// One object and its subtree; references inside it are written relative to `root` when given.
Json DumpObject(const GameObject& go, const GameObject* templateRoot = nullptr);
// For `cardsmith dump-scene NAME`: loads the scene by name on `engine` (whose scene files
// must be installed), lets it activate, and returns the dump as indented text; nullopt with
// the reason when the scene does not exist or does not load.
std::optional<std::string> DumpSceneByName(Engine& engine, const std::string& sceneName, std::string* why);

// --- implementation of the template above ---

template <class T>
void RegisterContentAssetType(
    const std::string& folder,
    std::function<std::shared_ptr<T>(Engine&, const std::string& name, const Json& doc,
                                     const std::string& file, LoadReport&)>
        load) {
    RegisterContentAssetKind(folder, [folder, load](Engine& engine, const std::filesystem::path& dir) {
        Engine* e = &engine;
        engine.assets().SetLoader<T>([e, dir, folder, load](const std::string& name) -> std::shared_ptr<T> {
            const std::string file = folder + "/" + name + ".json";
            std::shared_ptr<T> made;
            const bool loaded = LoadContentAsset(dir, file, [&](const Json& doc, LoadReport& report) {
                made = load(*e, name, doc, file, report);
            });
            return loaded ? made : nullptr;
        });
    });
}

}  // namespace cs
