#pragma once
// An engine with a save file that outlives it (so a test can restart the game), the player's
// inventory, and the tutorial on the object of a state machine whose graph turns every event the
// tutorial sends into a state of the same name, so the events received read as a list.
#include <memory>
#include <string>
#include <vector>

#include "inventory/player_inventory.h"
#include "platform/fsm/flow_graph.h"
#include "platform/fsm/flow_state_machine.h"
#include "platform/save/save_store.h"
#include "support/harness.h"
#include "support/temp_dir.h"
#include "tutorial/tutorial_manager.h"

namespace cs::testing {

inline const std::vector<std::string>& TutorialEvents() {
    static const std::vector<std::string> events{
        "Progress_CardPack",  "Progress_Exchange", "Progress_Inventory",
        "Progress_CardMaker", "Progress_CardSell", "Progress_Complete",
        "Token_Exchanged",    "Tab_Selected",      "Card_Selected"};
    return events;
}

// A graph starting in "Idle" (after `startActions`) that enters the state named after any event.
inline std::string EchoGraph(const std::string& startActions = "") {
    std::string states = "\"Idle\": {\"actions\": [" + startActions + "]}";
    std::string global;
    for (const std::string& e : TutorialEvents()) {
        states += ", \"" + e + "\": {}";
        global += std::string(global.empty() ? "" : ", ") + "\"" + e + "\": \"" + e + "\"";
    }
    return "{\"start\": \"Idle\", \"global\": {" + global + "}, \"states\": {" + states + "}}";
}

class TutorialTest : public ::testing::Test {
  public:
    test::TempDir dir{"cs-tutorial"};
    std::unique_ptr<Engine> engine;
    SaveStore* store = nullptr;
    FlowStateMachine* machine = nullptr;
    TutorialManager* tutorial = nullptr;
    PlayerInventory* inventory = nullptr;
    std::vector<std::string> events;  // in the order the machine received them

    void SetUp() override { Boot(); }
    void TearDown() override { engine.reset(); }

    // Starts the game (again): a fresh engine on the same save file.
    void Boot(const std::string& startActions = "") {
        events.clear();
        engine.reset();
        engine = std::make_unique<Engine>(7);
        store = &engine->SetService(std::make_unique<SaveStore>(dir.File("save.db")));
        inventory = &engine->CreateObject("PlayerInventory")->AddComponent<PlayerInventory>();
        GameObject* staged = engine->CreateStaged("Tutorial");
        machine = &staged->AddComponent<FlowStateMachine>();
        FlowGraphParse parse = ParseFlowGraphText(EchoGraph(startActions), "echo.json");
        for (const std::string& p : parse.problems.Lines()) ADD_FAILURE() << p;
        machine->SetGraph(parse.graph);
        machine->stateEntered.Subscribe([this](FlowStateMachine&, const std::string& s) {
            if (s != "Idle") events.push_back(s);
        });
        tutorial = &staged->AddComponent<TutorialManager>();
        tutorial->fsm = machine;
        engine->Place(staged, nullptr);
        Step();
    }
    void Step(float dt = kFrame, int frames = 1) { engine->StepFrames(frames, dt); }
    GameObject* Make(const std::string& name) { return engine->CreateObject(name); }
};

inline SpriteDataPtr Part(SpriteData::Category category, int id) {
    auto s = std::make_shared<SpriteData>();
    s->category = category;
    s->id = id;
    return s;
}

}  // namespace cs::testing
