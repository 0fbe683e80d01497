#pragma once
// One ingredient of a recipe: the part and "owned/needed".
#include <glm/glm.hpp>
#include <string>

#include "platform/core/component.h"

namespace cs {

class InventoryPrefab;
class Text;

class IngredientCell : public Component {
  public:
    Ref<InventoryPrefab> ingredientItem;
    Ref<Text> itemCount;

    // Back to the template's look before the row shows another ingredient.
    void ShowTemplateLook();

  private:
    bool remembered_ = false;
    std::string countText_;
    glm::vec4 countColor_{1.f};
};

}  // namespace cs
