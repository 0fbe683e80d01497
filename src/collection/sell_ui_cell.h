#pragma once
// One card on the sell screen: the card, its price and the button that asks to sell it.
#include "platform/core/component.h"

namespace cs {

class Button;
class InventoryPrefab;
class Text;

class SellUICell : public Component {
  public:
    Ref<Text> priceText;
    Ref<InventoryPrefab> cellCard;
    Ref<Button> sellButton;
};

}  // namespace cs
