#pragma once
// A body simulated by the physics world. Dynamic bodies fall, collide and write their pose
// back to the transform after every fixed step; kinematic bodies follow their transform
// (also when a parent moves) and push dynamic ones without being pushed. Moving the transform
// of a dynamic body by code teleports it and keeps its velocity.
//
// The shape is made of the enabled colliders on the same object. The body joins the world
// when the component is enabled on an active object and leaves it when disabled or destroyed.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"

namespace cs {

class PhysicsWorld;
struct PhysicsBody;

enum class ForceMode {
    Force,           // mass-dependent, spread over the next fixed step
    Acceleration,    // mass-independent, spread over the next fixed step
    Impulse,         // mass-dependent, at once: velocity changes by force / mass
    VelocityChange,  // mass-independent, at once: velocity changes by force
};

enum class CollisionDetectionMode {
    Discrete,    // contacts at the poses of each step only
    Continuous,  // fast motion is swept, so thin or fast bodies never pass through others
};

class Rigidbody : public Component {
  public:
    Rigidbody() = default;
    ~Rigidbody() override;

    // The body's mass.
    float mass() const { return mass_; }
    // Values that are not positive and finite are refused with a warning.
    void SetMass(float mass);

    // Whether the body is moved by code only (forces and gravity do not move it).
    bool isKinematic() const { return kinematic_; }
    // Switching either way keeps the current pose and stops the body: a body that turns
    // dynamic starts at rest, then forces apply to it as usual.
    void SetKinematic(bool kinematic);

    // Whether gravity pulls it.
    bool useGravity() const { return useGravity_; }
    // Sets whether gravity pulls it.
    void SetUseGravity(bool use);

    // How quickly its linear motion slows without forces (0: never).
    float drag() const { return drag_; }
    // Sets the linear drag; a negative drag is 0, one that is not finite is refused.
    void SetDrag(float drag);
    // How quickly its turning slows.
    float angularDrag() const { return angularDrag_; }
    // Sets the angular drag, as SetDrag.
    void SetAngularDrag(float drag);

    // Whether fast motion is swept (Continuous, the default) or checked only at each step's poses.
    CollisionDetectionMode collisionDetectionMode() const { return ccd_; }
    // Sets the collision detection mode.
    void SetCollisionDetectionMode(CollisionDetectionMode mode);

    // World-space linear velocity, units per second. Writes to a kinematic body are ignored.
    glm::vec3 velocity() const;
    // Sets the linear velocity.
    void SetVelocity(glm::vec3 v);
    // World-space angular velocity, radians per second.
    glm::vec3 angularVelocity() const;
    // Sets the angular velocity.
    void SetAngularVelocity(glm::vec3 w);

    // Ignored on kinematic bodies and while the body is not in the world. Wakes the body.
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    // Turns the body: torque, spread over the step or at once, as ForceMode says for forces.
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);

    // Kinematic bodies move to the target during the next fixed step with the velocity that
    // takes them there, so what they touch is carried or pushed by friction and contact.
    // A dynamic body is teleported instead.
    void MovePosition(glm::vec3 position);
    // The same for the rotation.
    void MoveRotation(glm::quat rotation);

    // A sleeping body costs nothing until something touches or moves it.
    void Sleep();
    // Wakes a sleeping body.
    void WakeUp();
    // Whether the body sleeps (one out of the world never does).
    bool IsSleeping() const;

    // In the world now (enabled on an active object).
    bool isSimulated() const { return body_ != nullptr; }

    // The settings as content files hold them, written before the body is first enabled.
    float& storedMass() { return mass_; }
    // The same for the kinematic flag.
    bool& storedKinematic() { return kinematic_; }
    // The same for gravity.
    bool& storedUseGravity() { return useGravity_; }
    // The same for the drag.
    float& storedDrag() { return drag_; }
    // The same for the angular drag.
    float& storedAngularDrag() { return angularDrag_; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    void Leave();

    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    CollisionDetectionMode ccd_ = CollisionDetectionMode::Continuous;
    // Velocities kept while the body is out of the world.
    glm::vec3 velocity_{0.f};
    glm::vec3 angularVelocity_{0.f};

    PhysicsWorld* world_ = nullptr;
    PhysicsBody* body_ = nullptr;
};

}  // namespace cs
