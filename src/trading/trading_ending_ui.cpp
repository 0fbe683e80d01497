/*
 * Refills the result list from the manager's OpponentTradingCard whenever the screen is enabled,
 * so the screen has to be activated after that list is complete.
 */
#include "trading/trading_ending_ui.h"

#include "frame/game_manager.h"
#include "platform/core/engine.h"
#include "presentation/inventory_prefab.h"
#include "trading/trade_manager.h"

namespace cs {

void TradingEndingUI::OnEnable() {
    TradeManager* tm = TradeManager::Instance();
    if (!tm || !Content || !RewardPrefab) return;
    for (size_t i = 0; i < Content->childCount(); ++i) engine().Destroy(*Content->child(i));
    for (const CardData& record : tm->OpponentTradingCard) {
        GameObject* cell = Instantiate(RewardPrefab, Content.Get());
        // Ends the fill at the first failed cell; the ones already made stay.
        if (!cell) return;
        cell->SetName("Card " + std::to_string(record.cardId));
        if (auto* view = cell->GetComponentInChildren<InventoryPrefab>(true)) {
            view->SetupComplete(record);
            if (view->quantity) view->quantity->SetText(GameManager::FormatNumber(record.price));
        }
    }
}

}  // namespace cs
