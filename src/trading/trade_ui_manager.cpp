#include "trading/trade_ui_manager.h"

#include "trading/trade_manager.h"

namespace cs {

void TradeUIManager::Awake() {
    tradeManager = TradeManager::Instance();
}

void TradeUIManager::Show(int tab) {
    if (!tradeManager) tradeManager = TradeManager::Instance();
    if (tradeManager && tradeManager->isPlayingAnim) return;
    const Ref<GameObject>* lists[] = {&OneStarScroll, &TwoStarScroll, &ThreeStarScroll, &EpicScroll};
    for (int i = 0; i < 4; ++i)
        if (*lists[i]) (*lists[i])->SetActive(i == tab);
}

}  // namespace cs
