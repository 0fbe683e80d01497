#pragma once
// One recipe on the exchange screen: the result, its ingredients, the exchange button and the
// button that exchanges after a rewarded video.
#include <glm/glm.hpp>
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

    // Back to the template's look before the cell shows another recipe (a list reuses its
    // cells): the buttons as made, without the listeners code added; the ingredient rows stay
    // for the next recipe to refill.
    void ShowTemplateLook();

  private:
    bool remembered_ = false;
    bool craftInteractable_ = true, rewardActive_ = false;
    glm::vec4 craftColor_{1.f}, craftLabelColor_{1.f};
    glm::vec3 craftScale_{1.f};
};

}  // namespace cs
