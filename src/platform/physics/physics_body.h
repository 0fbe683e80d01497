#pragma once
// Internal to the physics module (it pulls in Bullet): the Bullet body of one object and the
// conversions between our maths types and Bullet's. Never include this from a public header.
#include <btBulletDynamicsCommon.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

namespace cs {

class BoxCollider;
class GameObject;
class Rigidbody;

// A vector as Bullet holds it.
inline btVector3 ToBt(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
// A rotation as Bullet holds it.
inline btQuaternion ToBt(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
// A Bullet vector as the engine holds it.
inline glm::vec3 ToGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
// A Bullet rotation as the engine holds it.
inline glm::quat ToGlm(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// One per object that has an enabled Rigidbody or enabled colliders.
struct PhysicsBody {
    GameObject* owner = nullptr;
    Rigidbody* rigidbody = nullptr;       // null: a fixed collider (kinematic in Bullet's terms)
    std::vector<BoxCollider*> colliders;  // enabled ones, in enable order
    std::vector<std::unique_ptr<btCollisionShape>> shapes;  // the root shape is the last
    std::unique_ptr<btRigidBody> body;
    size_t index = 0;  // place in the world's list

    // The transform pose last taken or written; a difference means code moved the transform.
    glm::vec3 pose{0.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 scale{1.f};

    // Forces spread over the next fixed step (kept here so every substep gets its share).
    btVector3 force{0, 0, 0};
    btVector3 torque{0, 0, 0};
    // A kinematic move asked for the next step.
    bool moveAsked = false;
    btTransform moveFrom = btTransform::getIdentity();
    btTransform moveTo = btTransform::getIdentity();
    bool driven = false;  // listed in the world's driven bodies
    bool awakeBeforeStep = false;

    // Whether the body moves by forces (a Rigidbody that is not kinematic).
    bool dynamic() const;
};

}  // namespace cs
