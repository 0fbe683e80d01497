#include "content_check.h"

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "ads/ad_configuration.h"
#include "app_options.h"
#include "catalogue/content_loader.h"
#include "game_setup.h"
#include "platform/core/engine.h"
#include "platform/data/json.h"
#include "platform/data/scene_files.h"
#include "platform/data/template.h"
#include "platform/fsm/flow_graph_loader.h"
#include "platform/fsm/flow_state_machine.h"
#include "platform/save/save_store.h"
#include "platform/ui/text_style.h"

namespace cs {

namespace {

// The names (file stems) of the .json files in one content folder, in the lister's order.
std::vector<std::string> FileNames(const std::filesystem::path& contentDir, const std::string& folder) {
    std::vector<std::string> names;
    for (const std::string& file : ContentJsonFiles(contentDir, folder))
        names.push_back(std::filesystem::path(file).stem().string());
    return names;
}

// An engine as a run sets it up, on a save kept in memory: the managers a scene places find what
// they find in the game.
bool SetUp(Engine& engine, const std::filesystem::path& contentDir, const Catalogue& catalogue) {
    AppOptions options;
    options.content = contentDir.string();
    options.save = std::string(SaveStore::kInMemory);
    if (!SetUpEngine(engine, options, Catalogue(catalogue))) return false;
    // The advertising stand-ins of a headless run; a broken advertising file is reported by its own
    // check, and the scenes are then built without them.
    if (LoadAdsContent(contentDir.string()).report.ok()) (void)SetUpAds(engine, options, 1, true);
    return true;
}

// Shows the machine's object and everything above it, as the game does before the machine runs:
// the components there wake and bind what the graph calls.
void Show(GameObject& go) {
    std::vector<GameObject*> chain;
    for (GameObject* g = &go; g; g = g->parent()) chain.push_back(g);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->SetActive(true);
}

// Calls wired in data that send an event to a machine (a button's "SendEvent", say), found in the
// scene's dump, where every call is written out with its target's path.
void CheckSentEvents(Engine& engine, const Json& value, const std::string& file, const std::string& at,
                     LoadReport& report) {
    if (value.is_array())
        for (const Json& v : value) CheckSentEvents(engine, v, file, at, report);
    if (!value.is_object()) return;
    if (value.value("component", Json()) == "FlowStateMachine" &&
        value.value("method", Json()) == "SendEvent" && value.contains("target") &&
        value["target"].is_string() && value.contains("argument") && value["argument"].is_string()) {
        const std::string target = value["target"].get<std::string>();
        const std::string event = value["argument"].get<std::string>();
        GameObject* go = engine.FindObject(target);
        const FlowStateMachine* machine = go ? go->GetComponent<FlowStateMachine>() : nullptr;
        if (machine && machine->graphData() && !machine->graphData()->TakesEvent(event))
            report.Add(file, at, "unknown-event",
                       "no state of " + machine->graphData()->source + " takes the event '" + event +
                           "' (sent to " + target + ")");
        return;
    }
    for (const auto& [key, v] : value.items()) CheckSentEvents(engine, v, file, at, report);
}

void CheckObjectEvents(Engine& engine, const Json& object, const std::string& parent, const std::string& file,
                       LoadReport& report) {
    const std::string path = parent + "/" + object.value("name", std::string());
    if (object.contains("components"))
        for (const Json& c : object["components"]) {
            const std::string type = c.value("type", std::string());
            for (const auto& [field, v] : c.items())
                CheckSentEvents(engine, v, file, ObjectLocation(path, type, field), report);
        }
    if (object.contains("children"))
        for (const Json& child : object["children"]) CheckObjectEvents(engine, child, path, file, report);
}

// Builds one scene in a fresh engine (Awake and OnEnable run, no Start, no frame after) and checks
// the wiring of every state machine in it.
void CheckScene(const std::filesystem::path& contentDir, const Catalogue& catalogue, const std::string& name,
                LoadReport& report) {
    Engine engine(1);
    if (!SetUp(engine, contentDir, catalogue)) return;
    LoadReport built;
    // Under a name of its own: what the game does on arriving at a scene it knows by name (the
    // app-open advertisement on the main menu) is no part of the check.
    const std::string checked = name + " (checked)";
    engine.scenes().Register(checked,
                             [&built, name](Engine& e, Scene&) { return BuildSceneFile(e, name, built); });
    engine.scenes().LoadScene(checked);
    engine.Step(0.f);
    report.Merge(built);
    if (!built.ok()) return;
    for (FlowStateMachine* machine : engine.FindObjectsOfType<FlowStateMachine>(true)) {
        if (!machine->gameObject().activeInHierarchy()) Show(machine->gameObject());
        machine->CheckWiring(report);
    }
    if (const Scene* scene = engine.scenes().GetSceneByName(checked)) {
        const Json dump = DumpScene(*scene);
        for (const Json& root : dump["objects"])
            CheckObjectEvents(engine, root, "", "scenes/" + name + ".json", report);
    }
}

}  // namespace

LoadReport CheckScreens(const std::filesystem::path& contentDir) {
    LoadReport report;
    const CatalogueLoad load = LoadCatalogue(contentDir);
    if (!load.report.ok()) return report;  // the catalogue check reports it
    {
        Engine engine(1);
        if (!SetUp(engine, contentDir, load.catalogue)) return report;
        auto& templates = engine.Service<TemplateLibrary>();
        // Its faults once, first, rather than only as labels that cannot take their style.
        if (std::error_code ec; std::filesystem::exists(contentDir / TextStyleSheet::kFile, ec))
            LoadTextStyleSheet(engine, contentDir, report);
        for (const std::string& name : FileNames(contentDir, "templates")) templates.Get(name, report);
    }
    for (const std::string& name : FileNames(contentDir, "graphs"))
        report.Merge(LoadFlowGraphFile(contentDir, "graphs/" + name).problems);
    for (const std::string& name : FileNames(contentDir, "scenes"))
        CheckScene(contentDir, load.catalogue, name, report);
    // A template placed by several scenes, or a graph run by several machines, reports each fault once.
    LoadReport once;
    std::set<std::string> seen;
    for (const LoadProblem& p : report.problems())
        if (seen.insert(p.ToString()).second) once.Add(p);
    return once;
}

}  // namespace cs
