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
    // The local position was set (also to the value it had).
    virtual void OnLocalPositionWritten() = 0;

  protected:
    ~TransformListener() = default;
};

class Transform {
  public:
    // The transform of `owner`, at the parent's origin, unrotated, at scale 1.
    explicit Transform(GameObject& owner) : owner_(owner) {}

    // The object this transform places.
    GameObject& gameObject() const { return owner_; }
    // The parent object's transform; null for a root.
    Transform* parent() const;

    // Position relative to the parent.
    glm::vec3 localPosition() const { return localPosition_; }
    // Sets the position relative to the parent and tells the listener.
    void SetLocalPosition(glm::vec3 p) {
        localPosition_ = p;
        if (listener_) listener_->OnLocalPositionWritten();
    }
    // Rotation relative to the parent.
    glm::quat localRotation() const { return localRotation_; }
    // Sets the rotation relative to the parent (normalised).
    void SetLocalRotation(glm::quat q) { localRotation_ = glm::normalize(q); }
    // Scale relative to the parent.
    glm::vec3 localScale() const { return localScale_; }
    // Sets the scale relative to the parent.
    void SetLocalScale(glm::vec3 s) { localScale_ = s; }
    // Local rotation as angles in degrees, each in [0, 360) (see EulerFromQuat).
    glm::vec3 localEulerAngles() const { return EulerFromQuat(localRotation_); }
    // Sets the local rotation from angles in degrees (Z, then X, then Y).
    void SetLocalEulerAngles(glm::vec3 degrees) { localRotation_ = QuatFromEuler(degrees); }

    // Position in the world.
    glm::vec3 position() const;
    // Moves the object to a world position, whatever its parents are.
    void SetPosition(glm::vec3 world);
    // Rotation in the world.
    glm::quat rotation() const;
    // Turns the object to a world rotation, whatever its parents are.
    void SetRotation(glm::quat world);
    // World rotation as angles in degrees, each in [0, 360).
    glm::vec3 eulerAngles() const { return EulerFromQuat(rotation()); }
    // Sets the world rotation from angles in degrees.
    void SetEulerAngles(glm::vec3 degrees) { SetRotation(QuatFromEuler(degrees)); }
    // World scale, ignoring any shear that rotated parents with uneven scale introduce.
    glm::vec3 lossyScale() const;

    // Translation, rotation and scale relative to the parent, as one matrix.
    glm::mat4 localMatrix() const;
    // From this object's space to the world's.
    glm::mat4 localToWorldMatrix() const;
    // From the world's space to this object's.
    glm::mat4 worldToLocalMatrix() const;
    // A point of this object's space in the world.
    glm::vec3 TransformPoint(glm::vec3 local) const;
    // A world point in this object's space.
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    // A direction of this object's space in the world (rotation only).
    glm::vec3 TransformDirection(glm::vec3 local) const { return rotation() * local; }

    // Its local +Z axis in the world.
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    // Its local +Y axis in the world.
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    // Its local +X axis in the world.
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }

    // One listener at most; null removes it.
    void SetListener(TransformListener* l) { listener_ = l; }
    // The listener told of local position writes; null if none.
    TransformListener* listener() const { return listener_; }

    // The rotation of angles in degrees, applied Z, then X, then Y.
    static glm::quat QuatFromEuler(glm::vec3 degrees);
    // Angles in degrees, each in [0, 360), that give `q`; straight up or down, the whole turn about Y goes to
    // Z.
    static glm::vec3 EulerFromQuat(glm::quat q);

  private:
    GameObject& owner_;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    TransformListener* listener_ = nullptr;
};

}  // namespace cs
