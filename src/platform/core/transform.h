#pragma once
// Local pose (position, rotation, scale) relative to the parent; world pose derived.
//
// Euler angles are in degrees, applied to a vector in the order Z, then X, then Y
// (rotation = Ry * Rx * Rz). Reading them normalises each angle to [0, 360).
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace cs {

class GameObject;

// Told when a transform's local position is written (the user interface takes such moves into
// its layout).
class TransformListener {
  public:
    virtual void OnLocalPositionWritten() = 0;

  protected:
    ~TransformListener() = default;
};

class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    glm::vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(glm::vec3 p) {
        localPosition_ = p;
        if (listener_) listener_->OnLocalPositionWritten();
    }
    glm::quat localRotation() const { return localRotation_; }
    void SetLocalRotation(glm::quat q) { localRotation_ = glm::normalize(q); }
    glm::vec3 localScale() const { return localScale_; }
    void SetLocalScale(glm::vec3 s) { localScale_ = s; }
    glm::vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
    void SetLocalEulerAngles(glm::vec3 degrees) { localRotation_ = QuatFromEuler(degrees); }

    glm::vec3 position() const;
    void SetPosition(glm::vec3 world);
    glm::quat rotation() const;
    void SetRotation(glm::quat world);
    glm::vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    void SetEulerAngles(glm::vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }
    // World scale, ignoring any shear that rotated parents with uneven scale introduce.
    glm::vec3 lossyScale() const;

    glm::mat4 localMatrix() const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const { return rotation() * local; }

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    // One listener at most; null removes it.
    void SetListener(TransformListener* l) { listener_ = l; }
    TransformListener* listener() const { return listener_; }

    static glm::quat QuatFromEuler(glm::vec3 degrees);
    static glm::vec3 EulerFromQuat(glm::quat q);

  private:
    GameObject& owner_;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    TransformListener* listener_ = nullptr;
};

}  // namespace cs
