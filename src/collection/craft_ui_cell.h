#pragma once
// One recipe on the exchange screen: the result, its ingredients, the exchange button and the
// button that exchanges after a rewarded video.
#include <memory>

#include "platform/core/component.h"
#include "platform/data/template.h"

namespace cs {

class Button;
class InventoryPrefab;

class CraftUICell : public Component {
  public:
    Ref<InventoryPrefab> resultItem;
    std::shared_ptr<Template> ingredientPrefab;  // carries an IngredientCell
    Ref<GameObject> ingredientParent;
    Ref<Button> craftButton;   // interactable in the template
    Ref<Button> rewardButton;  // its object inactive in the template
};

}  // namespace cs
