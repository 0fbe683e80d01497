/*
 * Runs the main menu: it shows the dearest owned cards, turns button taps into state machine
 * events and moves the highlight of the bottom bar. Most taps only send an event, and the graph
 * can call back SetBottomUI and SettingMainCards, which Awake binds. The card maker button first
 * looks into the inventory and shows a prompt instead when a kind of part is missing.
 */
#include "menu/ui_manager.h"

#include <algorithm>

#include "inventory/player_inventory.h"
#include "menu/missing_parts_prompt.h"
#include "platform/core/log.h"
#include "platform/fsm/flow_state_machine.h"
#include "platform/tween/ui_tweens.h"
#include "platform/ui/rect_transform.h"
#include "presentation/card.h"

namespace cs {

void UIManager::Awake() {
    if (!mainmenuFSM) return;
    // The graph passes the button's index as the call's first argument.
    mainmenuFSM->operations().Bind("SetBottomUI", *this,
                                   [this](const FlowCall& call) { SetBottomUI(call.Int(0)); });
    mainmenuFSM->operations().Bind("SettingMainCards", *this,
                                   [this](const FlowCall&) { SettingMainCards(); });
}

void UIManager::Start() {
    SettingMainCards();
}

void UIManager::SettingMainCards() {
    PlayerInventory* inventory = PlayerInventory::Instance();
    // Gives the reference below an empty list to name when there is no inventory, so that case
    // takes the same path as owning no cards.
    const std::vector<CardData> none;
    const std::vector<CardData>& owned = inventory ? inventory->ownedCards() : none;
    if (owned.empty()) {
        for (auto& slot : Cards)
            if (slot) slot->SetActive(false);
        if (NoOwnCardObject) NoOwnCardObject->SetActive(true);
        return;
    }
    if (NoOwnCardObject) NoOwnCardObject->SetActive(false);

    // Highest price first; equal prices keep their inventory order.
    std::vector<const CardData*> byPrice;
    // Sorting pointers leaves the inventory's own order alone and copies only the cards that are
    // shown. They point into the owned list, so it must not change before the loop below is done.
    for (const CardData& card : owned) byPrice.push_back(&card);
    std::stable_sort(byPrice.begin(), byPrice.end(),
                     [](const CardData* a, const CardData* b) { return a->price > b->price; });
    // With five cards and three slots this is 3; with two cards it is 2, and the last loop hides
    // the third slot.
    const size_t shown = std::min({size_t{3}, Cards.size(), byPrice.size()});
    for (size_t i = 0; i < shown; ++i) {
        if (!Cards[i]) continue;
        Cards[i]->SetActive(true);
        if (auto* view = Cards[i]->GetComponent<Card>()) {
            view->cardData = *byPrice[i];
            view->UpdateCard();
        } else {
            Log::Error("Main card slot " + Cards[i]->Path() + " has no Card");
        }
    }
    for (size_t i = shown; i < std::min(size_t{3}, Cards.size()); ++i)
        if (Cards[i]) Cards[i]->SetActive(false);
}

// Leaves the menu's scene directly, without asking the state machine.
void UIManager::TradeButton() {
    engine().scenes().LoadScene(kTradeScene);
}

void UIManager::Send(const char* event) {
    if (mainmenuFSM)
        mainmenuFSM->SendEvent(event);
    else
        Log::Error(std::string("The main menu has no state machine for \"") + event + "\"");
}

void UIManager::TouchCardpackButton() {
    Send("Touch_Cardpack");
}
void UIManager::TouchInventoryButton() {
    Send("Touch_Inventory");
}
void UIManager::TouchMainButton() {
    Send("Touch_main");
}
void UIManager::TouchSellButton() {
    Send("Touch_Sell");
}
void UIManager::TouchExchangeButton() {
    Send("Touch_Exchange");
}

// Opens the card maker only if the player has at least one part of each kind. The tests run in
// category order and stop at the first gap: with illustrations and effects but no backgrounds or
// frames, missing is 2. No inventory counts as having no illustrations.
void UIManager::TouchCardMakerButton() {
    PlayerInventory* inventory = PlayerInventory::Instance();
    int missing = -1;
    if (!inventory || inventory->imageCounts().Empty())
        missing = 0;
    else if (inventory->imageMatCounts().Empty())
        missing = 1;
    else if (inventory->backgroundCounts().Empty())
        missing = 2;
    else if (inventory->frameCounts().Empty())
        missing = 3;
    if (missing < 0) {
        Send("Touch_CardMaker");
        return;
    }
    if (!noPartsUI) {
        Log::Error("The main menu has no missing-parts prompt to show");
        return;
    }
    // The kind is set before the two calls that describe it, and the prompt is shown last, so it
    // appears with its content ready.
    noPartsUI->noParts = missing;
    noPartsUI->ChangeDescription();
    noPartsUI->ChangeCardpackObj();
    noPartsUI->gameObject().SetActive(true);
}

void UIManager::SetBottomUI(int idx) {
    // A repeated choice must not restart the move or switch the look off.
    if (idx == BottomIdx) return;
    if (idx < 0 || idx >= static_cast<int>(BottomButtons.size())) {
        Log::Error("The bottom bar has no button " + std::to_string(idx));
        return;
    }
    for (auto& button : BottomButtons)
        if (button && button->childCount() > 0) button->child(0)->SetActive(false);
    // Only the last choice may show its look: an earlier move still running is dropped.
    highlight_.Kill();
    if (BottomHighlighting) {
        // The listener keeps its own Ref, as the button may be gone when the move ends.
        Ref<GameObject> chosen = BottomButtons[idx];
        highlight_ = tween::AnchorPosX(*BottomHighlighting, HighlightX(idx), kHighlightSeconds)
                         .SetEase(Ease::QuintInOut)
                         .SetLink(gameObject())
                         .OnComplete(*this, [chosen] {
                             // The selected look waits until the highlight has arrived; without a
                             // highlight, the branch below shows it at once.
                             if (chosen && chosen->childCount() > 0) chosen->child(0)->SetActive(true);
                         });
    } else if (BottomButtons[idx] && BottomButtons[idx]->childCount() > 0) {
        BottomButtons[idx]->child(0)->SetActive(true);
    }
    // Updated at once and not when the move ends, so a second call for the same button during the
    // move is ignored.
    BottomIdx = idx;
}

}  // namespace cs
