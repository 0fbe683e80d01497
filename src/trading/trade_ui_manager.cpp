/*
 * Switches between the price-band lists by activating one list object and deactivating the others;
 * activation makes the list rebuild itself, so a newly opened tab shows the current cards. Start
 * opens the first band with a card to list, and later tab changes pass through Show, which refuses
 * them during a move.
 */
#include "trading/trade_ui_manager.h"

#include "trading/trade_manager.h"
#include "trading/trade_player_scroll.h"

namespace cs {

void TradeUIManager::Awake() {
    tradeManager = TradeManager::Instance();
}

void TradeUIManager::Start() {
    Show(FirstTabWithCards(), true);
}

int TradeUIManager::FirstTabWithCards() const {
    const GameObject* lists[] = {OneStarScroll.Get(), TwoStarScroll.Get(), ThreeStarScroll.Get(),
                                 EpicScroll.Get()};
    for (int i = 0; i < 4; ++i)
        if (auto* scroll = lists[i] ? lists[i]->GetComponent<TradePlayerScroll>() : nullptr;
            scroll && scroll->HasCards())
            return i;
    return 0;
}

GameObject* TradeUIManager::ShownCellOf(int cardId) {
    // Only an active list is searched, so a card that belongs to another tab gives null.
    for (const GameObject* list :
         {OneStarScroll.Get(), TwoStarScroll.Get(), ThreeStarScroll.Get(), EpicScroll.Get()})
        if (auto* scroll =
                list && list->activeInHierarchy() ? list->GetComponent<TradePlayerScroll>() : nullptr)
            if (GameObject* cell = scroll->ScrollToCard(cardId)) return cell;
    return nullptr;
}

void TradeUIManager::Show(int tab, bool always) {
    if (!tradeManager) tradeManager = TradeManager::Instance();
    if (!always && tradeManager && tradeManager->isPlayingAnim) return;
    // The position in this array is the tab number, so it must match the order in
    // FirstTabWithCards and the numbers passed by Normal to Epic.
    const Ref<GameObject>* lists[] = {&OneStarScroll, &TwoStarScroll, &ThreeStarScroll, &EpicScroll};
    for (int i = 0; i < 4; ++i)
        if (*lists[i]) (*lists[i])->SetActive(i == tab);
}

}  // namespace cs
