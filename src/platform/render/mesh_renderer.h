#pragma once
// A surface in the world: a card-shaped mesh, a box or a flat quad, centred on its object and
// facing the object's -Z (towards a camera that looks along +Z). Scaled by the object's scale.
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/material.h"
#include "platform/render/draw_list.h"

namespace cs {

class MeshRenderer : public Component {
  public:
    MeshKind mesh = MeshKind::Card;
    glm::vec3 size{2.5f, 3.5f, 0.04f};  // card: width, height, thickness; box: x, y, z; quad: x, y
    float cornerRadius = 0.15f;         // cards only
    glm::vec4 color{1.0f};
    glm::vec4 backColor{0.92f, 0.9f, 0.86f, 1.0f};  // a card's back and edges
    std::string picture;                            // empty: the material's _MainTex
    std::shared_ptr<Material> material;             // null: the plain sprite shader
    bool transparent = false;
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
