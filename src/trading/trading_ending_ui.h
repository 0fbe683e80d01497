#pragma once
// The ending screen of a completed trade: one cell per card the opponent gave, in throw order,
// and one per card the player gave, each list under its total ("You received · 300").
#include <memory>
#include <vector>

#include "catalogue/card_data.h"
#include "platform/core/component.h"
#include "platform/data/template.h"

namespace cs {

class Text;

class TradingEndingUI : public Component {
  public:
    std::shared_ptr<Template> RewardPrefab;  // a result cell (InventoryPrefab)
    Ref<GameObject> Content;                 // the cards received
    Ref<GameObject> GivenContent;            // the cards given
    Ref<Text> receivedTotal;
    Ref<Text> givenTotal;

  protected:
    void OnEnable() override;

  private:
    // Fills `list` with a cell per card and returns the cards' total price.
    int List(GameObject* list, const std::vector<CardData>& cards);
};

}  // namespace cs
