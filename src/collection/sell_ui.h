#pragma once
// The sell screen: every owned card, the most expensive first, each with its price and a sell
// button that opens a confirmation of that card; confirming adds the card's stored price to the
// balance, removes the card and lists the rest again.
#include <memory>

#include "collection/inventory_scene.h"
#include "platform/core/observable_int.h"

namespace cs {

class Button;
class Text;

class SellUI : public InventoryScene {
  public:
    Ref<GameObject> menuButtons;           // shown again by ResetAllSetting
    std::shared_ptr<ObservableInt> _coin;  // the shared balance when the scene leaves it empty
    Ref<GameObject> sellCardUI;            // the confirmation panel
    Ref<GameObject> sellCardObj;           // its card (InventoryPrefab)
    Ref<Button> sellBtn;                   // confirms
    Ref<Text> priceText;
    int imageID = 0;
    int itemID = 0;

    void LoadPlayerInventory() override;
    void LoadPlayerCards() override;

    // Opens the confirmation panel for the card: its view, its price, and a Sell button that sells this card.
    void EnableSellCardUI(const CardData& cardData);
    // Sells an owned card: its price added to the coins and the card removed, as one saved action; a card no
    // longer owned brings nothing.
    void SellThisCard(const CardData& cardData);
    // Back to the screen's first look: the menu's buttons shown, the panel and the screen's children hidden,
    // lists rebuilt.
    void ResetAllSetting();

    // balance + price, held at the ends of the integers instead of wrapping round.
    static int AddSaturated(int balance, int price);

  protected:
    void Awake() override;
    void OnEnable() override;
};

}  // namespace cs
