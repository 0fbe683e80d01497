#pragma once
// One ingredient of a recipe: the part and "owned/needed".
#include "platform/core/component.h"

namespace cs {

class InventoryPrefab;
class Text;

class IngredientCell : public Component {
  public:
    Ref<InventoryPrefab> ingredientItem;
    Ref<Text> itemCount;
};

}  // namespace cs
