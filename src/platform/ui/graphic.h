#pragma once
// Something a canvas draws: a colour and whether it can be hit by the pointer.
#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace cs {

class RectTransform;

class Graphic : public Component {
  public:
    glm::vec4 color{1.f, 1.f, 1.f, 1.f};
    bool raycastTarget = true;

    // The rect the graphic is drawn in.
    RectTransform* rectTransform() const;
};

}  // namespace cs
