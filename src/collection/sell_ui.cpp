#include "collection/sell_ui.h"

#include <algorithm>

#include "catalogue/pricing.h"
#include "collection/sell_ui_cell.h"
#include "frame/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/save/save_scope.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/recycler_list.h"
#include "platform/ui/text.h"
#include "presentation/inventory_prefab.h"

namespace cs {

void SellUI::Awake() {
    InventoryScene::Awake();
    if (!_coin) _coin = SharedInt(engine().assets(), GameManager::kCoinAsset);
}

void SellUI::OnEnable() {
    LoadPlayerInventory();
}

void SellUI::LoadPlayerInventory() {
    ClearContents();
    LoadPlayerCards();
}

void SellUI::LoadPlayerCards() {
    if (!pInventory) return;
    // The inventory's own list: every later reader, and the next save of the cards, see this order.
    pInventory->SortCardsByPriceDescending();
    ShowItems<SellUICell>(
        0, contentsPrefab, pInventory->ownedCards().size(), [this](SellUICell& cell, size_t item) {
            if (!pInventory || item >= pInventory->ownedCards().size()) return;
            const CardData& card = pInventory->ownedCards()[item];
            cell.gameObject().SetName("Card " + std::to_string(card.cardId));
            if (cell.cellCard) cell.cellCard->SetupComplete(card);
            // The cell's own copy: the list is re-sorted and shortened before a later tap.
            if (cell.sellButton) {
                cell.sellButton->onClick.RemoveAllListeners();
                cell.sellButton->onClick.AddListener(*this, [this, card] { EnableSellCardUI(card); });
            }
            if (cell.priceText) cell.priceText->SetText(GameManager::FormatNumber(card.price));
        });
}

void SellUI::EnableSellCardUI(const CardData& cardData) {
    if (!sellBtn || !sellCardUI) {
        Log::Error(gameObject().name() + ": the sell screen has no confirmation panel or button");
        return;
    }
    sellBtn->onClick.RemoveAllListeners();  // the previous card's confirmation is dropped
    if (priceText) priceText->text = GameManager::FormatNumber(cardData.price);
    sellBtn->onClick.AddListener(*this, [this, cardData] { SellThisCard(cardData); });
    if (sellCardObj)
        if (auto* view = sellCardObj->GetComponent<InventoryPrefab>()) view->SetupComplete(cardData);
    sellCardUI->SetActive(true);
}

int SellUI::AddSaturated(int balance, int price) {
    return cs::AddSaturated(balance, price);
}

void SellUI::SellThisCard(const CardData& cardData) {
    if (!pInventory) return;
    const auto& owned = pInventory->ownedCards();
    if (std::none_of(owned.begin(), owned.end(),
                     [&](const CardData& c) { return c.cardId == cardData.cardId; })) {
        // Paying for a card that is no longer owned would make coins out of nothing.
        Log::Warning(gameObject().name() + ": card " + std::to_string(cardData.cardId) +
                     " is not owned; nothing sold");
        if (sellCardUI) sellCardUI->SetActive(false);
        return;
    }
    const size_t position =
        size_t(std::find_if(owned.begin(), owned.end(),
                            [&](const CardData& c) { return c.cardId == cardData.cardId; }) -
               owned.begin());
    {
        // The balance and the card list reach the save together, or neither does.
        SaveScope scope(engine().Require<SaveStore>());
        if (_coin) _coin->SetValue(AddSaturated(_coin->Value(), cardData.price));
        pInventory->DeleteCardById(cardData.cardId);
    }
    // The rest keep their order: only the cells from the sold card's place on show another card.
    if (RecyclerList* list = ListOf(0); list && list->count() == owned.size() + 1)
        list->Reload(owned.size(), position);
    else
        LoadPlayerInventory();
    if (sellCardUI) sellCardUI->SetActive(false);
}

void SellUI::ResetAllSetting() {
    if (menuButtons) menuButtons->SetActive(true);
    if (sellCardUI) sellCardUI->SetActive(false);
    GameObject& self = gameObject();
    for (size_t i = 0; i < self.childCount(); ++i) self.child(i)->SetActive(false);
    if (auto* image = self.GetComponent<Image>()) image->SetEnabled(false);
    LoadPlayerInventory();
}

}  // namespace cs
