#pragma once
// The main menu's pieces built in code on the shipped content: a state machine that remembers the
// events it was sent (each event leads to a state of its name), the card slots, the bottom bar and
// a UIManager wired to them.
#include <string>
#include <vector>

#include "collection/screen_fixture.h"
#include "menu/missing_parts_prompt.h"
#include "menu/ui_manager.h"
#include "platform/ui/rect_transform.h"
#include "recording_machine.h"

namespace cs::testing {

inline const std::vector<std::string> kNavigationEvents = {
    "Touch_Cardpack", "Touch_Inventory", "Touch_CardMaker", "Touch_main", "Touch_Sell", "Touch_Exchange"};

class MenuTest : public ScreenTest {
  protected:
    PlayerInventory* inv = nullptr;
    UIManager* menu = nullptr;
    FlowStateMachine* machine = nullptr;
    std::vector<std::string> events;
    GameObject* slots[3] = {};
    GameObject* noCard = nullptr;
    GameObject* buttons[5] = {};
    RectTransform* highlight = nullptr;

    // Starts the managers on what the store holds, then the menu (its Start fills the slots).
    void BuildMenu(MissingPartsPrompt* prompt = nullptr) {
        inv = &StartManagers();
        GameObject* root = Make("MainMenu");
        for (int i = 0; i < 3; ++i) slots[i] = Instantiate(Tpl("Card"), root);
        noCard = Make("NoOwnCard", root);
        GameObject* bar = Make("BottomBar", root);
        bar->AddComponent<RectTransform>();
        GameObject* hl = Make("Highlight", bar);
        highlight = &hl->AddComponent<RectTransform>();
        for (int i = 0; i < 5; ++i) {
            buttons[i] = Make("Button" + std::to_string(i), bar);
            buttons[i]->AddComponent<RectTransform>();
            Make("Selected", buttons[i])->SetActive(i == 2);
        }
        GameObject* go = engine.CreateStaged("Menu");
        machine = &RecordingMachine(*go, kNavigationEvents, events);
        menu = &go->AddComponent<UIManager>();
        menu->mainmenuFSM = machine;
        menu->canvas = root;
        for (auto* s : slots) menu->Cards.push_back(s);
        menu->NoOwnCardObject = noCard;
        menu->noPartsUI = prompt;
        for (auto* b : buttons) menu->BottomButtons.push_back(b);
        menu->BottomHighlighting = highlight;
        engine.Place(go, root);
        Step();
    }
    std::vector<bool> Looks() const {
        std::vector<bool> out;
        for (auto* b : buttons) out.push_back(b->child(0)->activeSelf());
        return out;
    }
};

}  // namespace cs::testing
