#pragma once
// Text in the world, laid out in a box of `size` world units centred on its object and facing
// its -Z. `fontSize` is the height of one em in world units. A box width of 0 means one
// unwrapped line (newlines still break).
#include <glm/glm.hpp>
#include <string>

#include "platform/core/component.h"
#include "platform/render/render_types.h"

namespace cs {

class WorldText : public Component {
  public:
    std::string text;
    float fontSize = 0.3f;
    glm::vec4 color{0.1f, 0.1f, 0.1f, 1.0f};
    bool bold = false;
    TextAlign alignment = TextAlign::Center;
    TextVAlign verticalAlignment = TextVAlign::Middle;
    glm::vec2 size{0.0f, 0.0f};
    int sortingOrder = 0;
    bool overInterface = false;  // drawn after the interface, in front of it (world_pass.h)

  protected:
    // Joins the world pass's list of its kind (world_renderers.h).
    void OnEnable() final;
    void OnDisable() final;
};

}  // namespace cs
