/*
 * Builds the result screen each time it is enabled, from the two offers still held by the trade
 * manager, so those lists must be intact when the screen is activated. Each side's cells and total
 * come from the same pass over its cards.
 */
#include "trading/trading_ending_ui.h"

#include "catalogue/pricing.h"
#include "frame/game_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/text.h"
#include "presentation/inventory_prefab.h"
#include "trading/trade_manager.h"

namespace cs {

int TradingEndingUI::List(GameObject* list, const std::vector<CardData>& cards) {
    int total = 0;
    if (!list) return total;
    // Counting upwards relies on Destroy leaving the child in place for now; if children were
    // detached at once, every second one would be skipped.
    for (size_t i = 0; i < list->childCount(); ++i) engine().Destroy(*list->child(i));
    for (const CardData& record : cards) {
        // Added before the cell is made, so a card whose cell fails still counts. The sum stops at
        // the int limit instead of overflowing.
        total = AddSaturated(total, record.price);
        GameObject* cell = Instantiate(RewardPrefab, list);
        if (!cell) continue;
        cell->SetName("Card " + std::to_string(record.cardId));
        if (auto* view = cell->GetComponentInChildren<InventoryPrefab>(true)) {
            view->SetupComplete(record);
            if (view->quantity) view->quantity->SetText(GameManager::FormatNumber(record.price));
        }
    }
    return total;
}

void TradingEndingUI::OnEnable() {
    TradeManager* tm = TradeManager::Instance();
    if (!tm || !RewardPrefab) return;
    const int received = List(Content.Get(), tm->OpponentTradingCard);
    const int given = List(GivenContent.Get(), tm->PlayerTradingCard);
    if (Text* t = receivedTotal.Get()) t->SetText("You received · " + GameManager::FormatNumber(received));
    if (Text* t = givenTotal.Get()) t->SetText("You gave · " + GameManager::FormatNumber(given));
}

}  // namespace cs
