/*
 * Keeps shown_, the owned cards that pass Lists, as the one source behind a recycled list: Rebuild
 * fills it, and Bind writes the record at an index into whichever cell the list hands over. A tap
 * runs SpawnCard, which claims the table through BeginMove, throws a new card, takes the record
 * out of shown_, adds it to the offer and starts the opponent's reaction. Cells are found again by
 * the name Bind gives them.
 */
#include "trading/trade_player_scroll.h"

#include <algorithm>

#include "frame/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/recycler_list.h"
#include "platform/ui/text.h"
#include "presentation/card.h"
#include "presentation/inventory_prefab.h"
#include "trading/trade_manager.h"

namespace cs {

// Both ends of the band count: with 100 to 200, a card at 200 is listed and one at 201 is not.
// Without a trade manager only the price decides.
bool TradePlayerScroll::Lists(const CardData& card) const {
    if (card.price < minPrice || card.price > maxPrice) return false;
    if (!tradeManager) return true;
    const auto& onTable = tradeManager->PlayerTradingCard;
    return std::none_of(onTable.begin(), onTable.end(),
                        [&](const CardData& c) { return c.cardId == card.cardId; });
}

// Reads the inventory instead of shown_, so it can answer for a list that has not been filled yet;
// TradeUIManager relies on this to choose the first tab.
bool TradePlayerScroll::HasCards() const {
    PlayerInventory* owner = inventory ? inventory.Get() : PlayerInventory::Instance();
    if (!owner) return false;
    const auto& cards = owner->ownedCards();
    return std::any_of(cards.begin(), cards.end(), [this](const CardData& c) { return Lists(c); });
}

GameObject* TradePlayerScroll::CellOf(int cardId) const {
    const std::string name = "Card " + std::to_string(cardId);
    for (std::size_t i = 0; Contents && i < Contents->childCount(); ++i) {
        GameObject* cell = Contents->child(i);
        // Bind renames a cell on each reuse, so the name tells which card it shows now. A cell
        // awaiting destruction may still be a child and is passed over.
        if (cell->name() == name && !cell->IsPendingDestroy()) return cell;
    }
    return nullptr;
}

GameObject* TradePlayerScroll::ScrollToCard(int cardId) {
    const auto it =
        std::find_if(shown_.begin(), shown_.end(), [&](const CardData& c) { return c.cardId == cardId; });
    RecyclerList* list = Contents ? Contents->GetComponent<RecyclerList>() : nullptr;
    if (it == shown_.end() || !list) return nullptr;
    return list->ScrollTo(size_t(it - shown_.begin()));
}

void TradePlayerScroll::Rebuild() {
    tradeManager = TradeManager::Instance();
    inventory = PlayerInventory::Instance();
    if (!Contents) {
        Log::Error("TradePlayerScroll on " + gameObject().Path() + ": no \"Contents\" to list the cards in");
        return;
    }
    if (Text* note = emptyText.Get()) {
        // The scene's wording is kept before the note is first overwritten, so it can come back
        // once the player owns a card.
        if (sceneNote_.empty()) sceneNote_ = note->text;
        const bool noCards = !inventory || inventory->ownedCards().empty();
        note->SetText(noCards && !noCardsText.empty() ? noCardsText : sceneNote_);
    }
    shown_.clear();
    if (inventory)
        for (const CardData& record : inventory->ownedCards())
            if (Lists(record)) shown_.push_back(record);
    RecyclerList* list = Contents->GetComponent<RecyclerList>();
    if (!list) list = &Contents->AddComponent<RecyclerList>();
    if (!Button) {
        list->Clear();
        return;
    }
    auto make = [this](GameObject& holder) -> GameObject* {
        GameObject* cell = Instantiate(Button, &holder);
        if (!cell) return nullptr;
        // Bind writes the card through this view, so a cell made without one is destroyed and
        // reported here.
        if (!cell->GetComponentInChildren<InventoryPrefab>(true)) {
            Log::Error("TradePlayerScroll: the cell template \"" + Button->name() +
                       "\" has no InventoryPrefab");
            engine().Destroy(*cell);
            return nullptr;
        }
        // Inside this class the plain name Button is the template member, so the component type
        // needs its namespace.
        cell->AddComponent<cs::Button>();
        return cell;
    };
    list->SetSource({make, [this](GameObject& cell, size_t item) { Bind(cell, item); }}, shown_.size());
}

void TradePlayerScroll::Bind(GameObject& cell, size_t item) {
    if (item >= shown_.size()) return;
    const CardData& record = shown_[item];
    cell.SetName("Card " + std::to_string(record.cardId));
    auto* view = cell.GetComponentInChildren<InventoryPrefab>(true);
    auto* button = cell.GetComponent<cs::Button>();
    if (!view || !button) return;
    view->SetupComplete(record);
    if (view->quantity) view->quantity->SetText(GameManager::FormatNumber(record.price));
    // A reused cell still carries the listener of the card it showed before; left in place, a tap
    // would run that card's handler too.
    button->onClick.RemoveAllListeners();
    Ref<GameObject> self(&cell);
    // The cell's own copy of the record: the inventory may change before the tap.
    button->onClick.AddListener(*this, [this, record, self] { SpawnCard(record, self.Get()); });
}

void TradePlayerScroll::SpawnCard(const CardData& card, GameObject* cardUI) {
    TradeManager* tm = tradeManager ? tradeManager.Get() : TradeManager::Instance();
    // From here the table is busy until the opponent's reaction ends it, so a return added before
    // StartEnemyIdle would leave the player locked out.
    if (!tm || !tm->BeginMove()) return;  // a tap while busy changes nothing
    tm->SetPlayerState(TradeManager::TradeState::Default);
    GameObject* made = Card ? Instantiate(Card, nullptr) : nullptr;
    if (auto* view = made ? made->GetComponent<cs::Card>() : nullptr) {
        view->cardData = card;
        view->UpdateCard();
    }
    if (made && ThrowPoint && GroundPoint)
        tm->ThrowOntoTable(*made, ThrowPoint->transform().position(), GroundPoint->transform().position(),
                           4.f);
    // The card leaves the list: the cells from its place on show the next cards.
    const auto it = std::find_if(shown_.begin(), shown_.end(),
                                 [&](const CardData& c) { return c.cardId == card.cardId; });
    // The record goes before the reload, because Bind reads shown_ by index. With five cards and a
    // tap on index 2, four remain and the list reloads from 2. A card that is not in shown_ has no
    // place to reload, so its cell is destroyed directly.
    if (it != shown_.end()) {
        const size_t at = size_t(it - shown_.begin());
        shown_.erase(it);
        if (RecyclerList* list = Contents ? Contents->GetComponent<RecyclerList>() : nullptr)
            list->Reload(shown_.size(), at);
    } else if (cardUI) {
        engine().Destroy(*cardUI);
    }
    // The offer and total are updated before the reaction starts, so the opponent weighs the table
    // with this card on it.
    tm->AddPlayerCard(card);
    tm->StartEnemyIdle();
}

}  // namespace cs
