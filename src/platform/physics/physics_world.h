#pragma once
// The physics world: an engine service and system that steps every body at each fixed step,
// after the fixed updates. Before a step it takes the poses that code or moving parents gave
// the transforms; after it, it writes the poses of dynamic bodies back.
//
// Bodies are added and removed only from component callbacks (enable, disable, destroy), which
// never run inside a step: destroys are deferred to the end of the frame.
#include <cstddef>
#include <glm/vec3.hpp>
#include <memory>

#include "platform/core/engine_system.h"

namespace cs {

class BoxCollider;
class Engine;
class GameObject;
class Rigidbody;
struct PhysicsBody;

class PhysicsWorld : public EngineSystem {
  public:
    // The Bullet world of `engine`, stepped at each fixed step.
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The acceleration every body that uses gravity falls with (world units per second squared).
    glm::vec3 gravity() const { return gravity_; }
    // Sets the gravity; a vector that is not finite is refused with a warning.
    void SetGravity(glm::vec3 g);

    // Simulation steps per fixed step; more is steadier for fast, thin bodies and costs more.
    int substeps() const { return substeps_; }
    // Sets the simulation steps per fixed step, held within 1 to 16.
    void SetSubsteps(int n);

    // Bodies in the world: dynamic, kinematic and fixed colliders.
    size_t bodyCount() const;
    // Dynamic bodies that are awake.
    size_t awakeBodyCount() const;

    void FixedStep() override;

  private:
    friend class Rigidbody;
    friend class BoxCollider;
    struct Impl;

    void Attach(Rigidbody& rb);
    void Detach(Rigidbody& rb);
    void Attach(BoxCollider& c);
    void Detach(BoxCollider& c);
    // Shape, mass or kind changed: remake the body's shape and settings. A body that stays
    // dynamic keeps its motion; one that turns dynamic starts at rest, or with the velocities
    // its Rigidbody kept while out of the world when it has just joined.
    void Rebuild(PhysicsBody& body, bool joining = false);
    void ColliderChanged(BoxCollider& c);
    // The body has a force or a kinematic move waiting for the next step.
    void Drive(PhysicsBody& body);
    void Pull(PhysicsBody& body);
    void Push(PhysicsBody& body);
    void Remove(PhysicsBody& body);
    void SweepFastBoxes(float h);

    Engine& engine_;
    glm::vec3 gravity_{0.f, -9.81f, 0.f};
    int substeps_ = 1;
    std::unique_ptr<Impl> impl_;
};

}  // namespace cs
