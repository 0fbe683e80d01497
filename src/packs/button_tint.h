#pragma once
// Shows a button's interactable flag on its picture: the buy buttons dim when the balance falls
// short, since the flag alone does not change how a button looks.
#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace cs {

class Button;
class Graphic;

class ButtonTint : public Component {
  public:
    Ref<Button> button;    // null: the button on this object
    Ref<Graphic> graphic;  // null: the picture on this object
    glm::vec4 disabledColor{0.45f, 0.45f, 0.5f, 0.8f};

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    glm::vec4 enabledColor_{1.f};
};

}  // namespace cs
