/*
 * Drives the missing-parts prompt from one number, noParts, which picks the word in the sentence,
 * the pack picture and the pack machine. It has to be set before ChangeDescription and
 * ChangeCardpackObj are called, since neither is run again when it changes.
 */
#include "packs/no_parts_ui.h"

#include "menu/ui_manager.h"
#include "platform/core/log.h"
#include "platform/fsm/flow_state_machine.h"
#include "platform/ui/text.h"

namespace cs {

std::string NoPartsUI::Sentence(int noParts) {
    static const char* const kNames[] = {"Image", "Effect", "Background", "Frame"};
    const char* name = noParts >= 0 && noParts < 4 ? kNames[noParts] : " ";
    return std::string("Not enough ") + name + " parts!";
}

void NoPartsUI::ChangeDescription() {
    if (description) description->text = Sentence(noParts);
}

// Turns one picture on and leaves the others alone; OnDisable turns all of them off, so the next
// showing does not start with two.
void NoPartsUI::ChangeCardpackObj() {
    if (noParts < 0 || noParts >= static_cast<int>(cardpackImageObj.size()) || !cardpackImageObj[noParts]) {
        Log::Error("The missing-parts prompt has no pack picture for kind " + std::to_string(noParts));
        return;
    }
    cardpackImageObj[noParts]->SetActive(true);
}

void NoPartsUI::OnDisable() {
    for (auto& picture : cardpackImageObj)
        if (picture) picture->SetActive(false);
}

void NoPartsUI::OpenButton() {
    const int kind = noParts;  // kept: hiding the prompt must not change which pack opens
    gameObject().SetActive(false);
    UIManager* menu = UIManager::Instance();
    // Without a menu the screen change is skipped, but the pack machine still gets its events.
    if (menu) {
        menu->SetBottomUI(kCardpackButton);
        menu->TouchCardpackButton();
    }
    if (kind < 0 || kind >= static_cast<int>(cardpackList.size()) || !cardpackList[kind]) {
        Log::Error("The missing-parts prompt has no pack machine for kind " + std::to_string(kind));
        return;
    }
    FlowStateMachine& machine = *cardpackList[kind];
    machine.SendEvent("MOUSE DOWN");
    machine.SendEvent("RewardButton");
}

}  // namespace cs
