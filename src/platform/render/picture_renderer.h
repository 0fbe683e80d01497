#pragma once
// A picture in the world (a sprite), `size` world units wide and high before the object's scale,
// centred on its object and facing its -Z. Drawn see-through, ordered by sortingOrder, then far
// to near.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/material.h"

namespace cs {

class PictureRenderer : public Component {
  public:
    std::string picture;
    std::shared_ptr<Material> material;  // null: the plain sprite shader
    glm::vec4 color{1.0f};
    glm::vec2 size{1.0f, 1.0f};
    bool flipX = false, flipY = false;
    int sortingOrder = 0;
    bool overInterface = false;  // drawn after the interface, in front of it (world_pass.h)

    // The material this renderer draws with (shared with whoever else holds it).
    const std::shared_ptr<Material>& sharedMaterial() const { return material; }
    // Draws with `m` from now on (shared, not copied).
    void SetMaterial(std::shared_ptr<Material> m) { material = std::move(m); }

  protected:
    // Joins the world pass's list of its kind (world_renderers.h).
    void OnEnable() final;
    void OnDisable() final;
};

}  // namespace cs
