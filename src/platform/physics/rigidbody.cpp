/*
 * Holds the settings of a simulated body and passes changes on to Bullet while the component is
 * attached to the world. Attached means body_ is set: then Bullet owns the velocities, and
 * velocity_ and angularVelocity_ only carry them across the time spent outside. Setting changes go
 * through PhysicsWorld::Rebuild, while forces and kinematic moves wait in the PhysicsBody until
 * the next FixedStep consumes them. Impulses and velocity changes act on the Bullet body at once.
 */
#include "platform/physics/rigidbody.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_body.h"
#include "platform/physics/physics_world.h"

namespace cs {

namespace {

bool Finite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(glm::quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A broken value would spread through the whole simulation: refuse it where it comes in.
bool Accept(bool ok, const Rigidbody& rb, const char* what) {
    if (!ok)
        Log::Warning("Rigidbody of " + rb.gameObject().ToString() + ": ignored " + what +
                     " that is not finite");
    return ok;
}

}  // namespace

Rigidbody::~Rigidbody() {
    Leave();
}

// Detach clears world_, so disabling and then destroying the component detaches it once. It also
// saves a dynamic body's velocities for the next Attach.
void Rigidbody::Leave() {
    if (world_) world_->Detach(*this);
}

void Rigidbody::OnEnable() {
    // A second Rigidbody on the same object is turned away and keeps a null body_, so being
    // enabled does not imply having a body.
    engine().Service<PhysicsWorld>().Attach(*this);
}

void Rigidbody::OnDisable() {
    Leave();
}

void Rigidbody::SetMass(float mass) {
    // The negated test also refuses NaN. Zero must stay out because Bullet takes a mass of 0 to
    // mean a body that cannot be pushed.
    if (!(mass > 0.f) || !std::isfinite(mass)) {
        Log::Warning("Rigidbody of " + gameObject().ToString() + ": mass must be positive, kept " +
                     std::to_string(mass_));
        return;
    }
    mass_ = mass;
    // A kinematic body is built with mass 0, so the new value waits for the Rebuild that makes it
    // dynamic.
    if (body_ && body_->dynamic()) world_->Rebuild(*body_);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    // Matters while detached, when the next Attach would hand these to the body; an attached one
    // comes out of Rebuild at rest either way.
    velocity_ = angularVelocity_ = glm::vec3(0.f);
    if (body_) world_->Rebuild(*body_);
}

void Rigidbody::SetUseGravity(bool use) {
    if (use == useGravity_) return;
    useGravity_ = use;
    if (body_ && body_->dynamic()) world_->Rebuild(*body_);
}

void Rigidbody::SetDrag(float drag) {
    if (!Accept(std::isfinite(drag), *this, "a drag")) return;
    // Rebuild turns drag into damping as 1 - exp(-drag): a drag of 1 loses about 63% of the speed
    // per second, and 0 loses none.
    drag_ = drag < 0.f ? 0.f : drag;
    if (body_ && body_->dynamic()) world_->Rebuild(*body_);
}

void Rigidbody::SetAngularDrag(float drag) {
    if (!Accept(std::isfinite(drag), *this, "an angular drag")) return;
    angularDrag_ = drag < 0.f ? 0.f : drag;
    if (body_ && body_->dynamic()) world_->Rebuild(*body_);
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
    if (mode == ccd_) return;
    ccd_ = mode;
    if (body_ && body_->dynamic()) world_->Rebuild(*body_);
}

glm::vec3 Rigidbody::velocity() const {
    return body_ ? ToGlm(body_->body->getLinearVelocity()) : velocity_;
}

glm::vec3 Rigidbody::angularVelocity() const {
    return body_ ? ToGlm(body_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetVelocity(glm::vec3 v) {
    if (!Accept(Finite(v), *this, "a velocity") || kinematic_) return;
    if (!body_) {
        velocity_ = v;
        return;
    }
    body_->body->setLinearVelocity(ToBt(v));
    // Setting a velocity does not wake a sleeping body, and a sleeping body is not moved.
    body_->body->activate();
}

void Rigidbody::SetAngularVelocity(glm::vec3 w) {
    if (!Accept(Finite(w), *this, "an angular velocity") || kinematic_) return;
    if (!body_) {
        angularVelocity_ = w;
        return;
    }
    body_->body->setAngularVelocity(ToBt(w));
    body_->body->activate();
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    // Unlike a velocity, a force given while detached is dropped, not kept for later.
    if (!Accept(Finite(force), *this, "a force") || !body_ || !body_->dynamic()) return;
    btRigidBody& body = *body_->body;
    switch (mode) {
        case ForceMode::Force:
            // Calls add up, and every substep applies the full sum over its shorter time. A force
            // of 10 on mass 2 over a 0.02 s step adds 0.1 to the speed, whatever the substep
            // count.
            body_->force += ToBt(force);
            world_->Drive(*body_);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass again, so an acceleration of 5 on mass 2 waits as a force
            // of 10.
            body_->force += ToBt(force * mass_);
            world_->Drive(*body_);
            break;
        case ForceMode::Impulse:
            // Changes the velocity immediately by impulse / mass: 6 on mass 2 adds 3.
            body.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            body.setLinearVelocity(body.getLinearVelocity() + ToBt(force));
            break;
    }
    body.activate();
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    if (!Accept(Finite(torque), *this, "a torque") || !body_ || !body_->dynamic()) return;
    btRigidBody& body = *body_->body;
    // The world inertia tensor turns an angular acceleration into a torque.
    auto inertia = [&body](const btVector3& a) {
        const btMatrix3x3& inv = body.getInvInertiaTensorWorld();
        // A tensor with a zero determinant has no inverse, so the result is no torque instead of a
        // division by zero.
        return inv.determinant() != 0 ? inv.inverse() * a : btVector3(0, 0, 0);
    };
    switch (mode) {
        case ForceMode::Force:
            body_->torque += ToBt(torque);
            world_->Drive(*body_);
            break;
        case ForceMode::Acceleration:
            body_->torque += inertia(ToBt(torque));
            world_->Drive(*body_);
            break;
        case ForceMode::Impulse:
            body.applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            body.setAngularVelocity(body.getAngularVelocity() + ToBt(torque));
            break;
    }
    body.activate();
}

void Rigidbody::MovePosition(glm::vec3 position) {
    if (!Accept(Finite(position), *this, "a position")) return;
    if (body_ && !body_->dynamic()) {
        // The first move of a step starts from the current pose, so the rotation holds if only the
        // position is asked for. After a MoveRotation in the same step, only the origin is
        // replaced and both moves are kept.
        if (!body_->moveAsked) {
            body_->moveTo = btTransform(ToBt(transform().rotation()), ToBt(transform().position()));
            body_->moveAsked = true;
        }
        body_->moveTo.setOrigin(ToBt(position));
        world_->Drive(*body_);
        return;
    }
    transform().SetPosition(position);  // a teleport, taken at the next step
}

void Rigidbody::MoveRotation(glm::quat rotation) {
    if (!Accept(Finite(rotation), *this, "a rotation")) return;
    rotation = glm::normalize(rotation);
    if (body_ && !body_->dynamic()) {
        if (!body_->moveAsked) {
            body_->moveTo = btTransform(ToBt(transform().rotation()), ToBt(transform().position()));
            body_->moveAsked = true;
        }
        body_->moveTo.setRotation(ToBt(rotation));
        world_->Drive(*body_);
        return;
    }
    // With no kinematic body to drive, this is a jump: Pull sees the changed transform and places
    // the body there.
    transform().SetRotation(rotation);
}

void Rigidbody::Sleep() {
    if (!body_ || !body_->dynamic()) return;
    btRigidBody& body = *body_->body;
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    // A force left waiting would make FixedStep wake the body again.
    body_->force = body_->torque = btVector3(0, 0, 0);
    body.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    // The forced form also wakes kinematic bodies, which a plain activate() skips; Pull puts them
    // back to sleep in a step that does not move them.
    if (body_) body_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
    // False while detached. A body that is slow but not yet asleep also counts as awake.
    return body_ && body_->body->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace cs
