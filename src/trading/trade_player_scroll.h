#pragma once
// One list of the player's cards under the trading table: a tap throws the card onto the table.
// Filled again each time it is shown; only the cells in view are built (RecyclerList). It lists the owned
// cards whose price lies in its band (the tabs show one band each) and leaves out the cards already on the
// table, which could otherwise be thrown, and counted, twice.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/card_data.h"
#include "inventory/player_inventory.h"
#include "platform/core/component.h"
#include "platform/data/template.h"

namespace cs {

class Text;
class TradeManager;

class TradePlayerScroll : public Component {
  public:
    Ref<GameObject> Contents;
    std::shared_ptr<Template> Card;    // the card thrown onto the table
    std::shared_ptr<Template> Button;  // a list cell (InventoryPrefab)
    Ref<GameObject> ThrowPoint;
    Ref<GameObject> GroundPoint;
    Ref<PlayerInventory> inventory;
    Ref<TradeManager> tradeManager;
    // The band of prices this list shows, both ends included.
    int minPrice = 0;
    int maxPrice = INT_MAX;
    // The empty list's note: its scene text while other bands hold cards, `noCardsText` when
    // the player owns no card at all (another tab would not help then).
    Ref<Text> emptyText;
    std::string noCardsText;

    // A tap on a cell, ignored while the table is busy: throws the card onto the table, takes it
    // out of the list and starts the opponent's reaction.
    void SpawnCard(const CardData& card, GameObject* cardUI);
    // Lists the cards of the inventory again.
    void Rebuild();
    // Whether the card is in this band and not already on the table.
    bool Lists(const CardData& card) const;
    // Whether this band lists any card the player owns now.
    bool HasCards() const;
    // The live cell of this card ("Card <id>"), if the list holds one (only cards in view have one).
    GameObject* CellOf(int cardId) const;
    // Scrolls the list to this card and returns its cell; null when the band does not list it.
    GameObject* ScrollToCard(int cardId);

  protected:
    void OnEnable() override { Rebuild(); }

  private:
    void Bind(GameObject& cell, size_t item);

    std::string sceneNote_;        // the note's text as the scene has it
    std::vector<CardData> shown_;  // the listed cards, in list order
};

}  // namespace cs
