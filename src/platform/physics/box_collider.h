#pragma once
// A box-shaped collider: size and centre in the object's local space, scaled by the object's
// world scale. With a Rigidbody on the same object it shapes that body; without one it is a
// fixed obstacle that follows its transform (moved by code or by a parent) but is never
// pushed.
#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace cs {

class PhysicsWorld;

class BoxCollider : public Component {
  public:
    BoxCollider() = default;
    // A box of `size` around `center`, both in the object's local units.
    explicit BoxCollider(glm::vec3 size, glm::vec3 center = glm::vec3(0.f)) : size_(size), center_(center) {}
    ~BoxCollider() override;

    // The box's size in the object's local units (scaled with the object).
    glm::vec3 size() const { return size_; }
    // Negative or non-finite components are refused with a warning.
    void SetSize(glm::vec3 size);
    // The box's centre in the object's local units.
    glm::vec3 center() const { return center_; }
    // Moves the box's centre; a centre that is not finite is refused with a warning.
    void SetCenter(glm::vec3 center);
    // The values as content files hold them, written before the collider is first enabled.
    glm::vec3& storedSize() { return size_; }
    // The same for the centre.
    glm::vec3& storedCenter() { return center_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    void Leave();

    glm::vec3 size_{1.f};
    glm::vec3 center_{0.f};
    PhysicsWorld* world_ = nullptr;
};

}  // namespace cs
