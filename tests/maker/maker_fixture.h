#pragma once
// The card maker screen from its template over a known inventory, with the state machine's graph
// swapped for one that records every event it receives (each event enters a state of its name).
#include <map>
#include <string>
#include <vector>

#include "collection/screen_fixture.h"
#include "maker/card_maker_ui.h"
#include "maker/maker_components.h"
#include "platform/fsm/flow_graph.h"
#include "platform/ui/button.h"
#include "platform/ui/fading_group.h"
#include "presentation/card.h"

namespace cs::testing {

inline const std::vector<std::string> kMakerEvents = {
    "SelectIllust", "SelectIllustMat", "SelectBackground", "SelectFrame",
    "CancleIllust", "Cancle",          "SelectFinished",   "Done"};

// A graph whose every state is an event name, reached from anywhere by that event.
inline std::shared_ptr<const FlowGraph> EventRecorderGraph() {
    Json states = Json::object(), global = Json::object();
    states["Idle"] = Json::object();
    for (const std::string& e : kMakerEvents) {
        states[e] = Json::object();
        global[e] = e;
    }
    Json g = {{"start", "Idle"}, {"global", global}, {"states", states}};
    return ParseFlowGraph(g, "recorder").graph;
}

class MakerTest : public ScreenTest {
  protected:
    using C = SpriteData::Category;
    CardMakerUI* maker = nullptr;
    Card* preview = nullptr;
    PlayerInventory* inventory = nullptr;
    std::vector<std::string> events;

    // Parts owned before the screen opens: category -> (id -> count).
    virtual std::map<std::string, IntMap> Owned() const {
        return {{"ownImage", {{5, 2}, {7, 1}, {12, 1}}},
                {"ownImageMat", {{0, 1}, {1, 1}, {5, 2}, {8, 1}}},
                {"ownBackground", {{0, 1}, {1, 2}, {2, 1}}},
                {"ownFrame", {{1, 1}, {5, 2}}}};
    }

    void SetUp() override {
        RegisterMakerComponents();  // before the scene files are installed: graphs are content too
        ScreenTest::SetUp();
        for (const auto& [key, map] : Owned()) store->Save(key, map);
        inventory = &StartManagers();
        preview = Instantiate(Tpl("Card"), nullptr)->GetComponent<Card>();
        GameObject* canvas = Make("Canvas");
        GameObject* screen = Instantiate(Tpl("CardMaker"), canvas);
        ASSERT_NE(screen, nullptr);
        maker = screen->GetComponent<CardMakerUI>();
        maker->card = preview;
        ASSERT_TRUE(maker->fsm);
        maker->fsm->SetGraph(EventRecorderGraph());
        maker->fsm->stateEntered.Subscribe([this](FlowStateMachine&, const std::string& s) {
            if (s != "Idle") events.push_back(s);
        });
        Step();
        maker->ResetAllComponent();
        events.clear();
    }

    GameObject* Cell(int tab, int id) {
        GameObject* content = maker->scrollViewContents[tab].Get();
        for (size_t i = 0; i < content->childCount(); ++i)
            if (content->child(i)->name() == "Cell " + std::to_string(id) &&
                !content->child(i)->IsPendingDestroy())
                return content->child(i);
        return nullptr;
    }
    // A tap on a cell (its selection button).
    void Choose(int tab, int id) {
        GameObject* cell = Cell(tab, id);
        ASSERT_NE(cell, nullptr) << "no cell for part " << id << " in list " << tab;
        cell->GetComponent<Button>()->onClick.Invoke();
    }
    // How many check marks the cells of a list carry.
    int Marks(int tab) {
        int n = 0;
        GameObject* content = maker->scrollViewContents[tab].Get();
        for (size_t i = 0; i < content->childCount(); ++i)
            for (size_t j = 0; j < content->child(i)->childCount(); ++j)
                if (content->child(i)->child(j)->name() == "CheckMark" &&
                    !content->child(i)->child(j)->IsPendingDestroy())
                    ++n;
        return n;
    }
    bool TabUsable(int tab) { return maker->ScrollButtons[tab]->GetComponent<Button>()->interactable; }
    // A locked tab is drawn faded.
    bool TabFaded(int tab) { return maker->ScrollButtons[tab]->GetComponent<FadingGroup>()->alpha < 1.f; }
    void ChooseAll(int image, int effect, int background, int frame) {
        Choose(0, image);
        maker->IllustChoosed();
        Choose(1, effect);
        if (background >= 0) Choose(2, background);
        Choose(3, frame);
    }
};

}  // namespace cs::testing
