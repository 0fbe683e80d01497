/*
 * Ties a box collider to the physics world: enabling attaches it, disabling or destruction
 * detaches it, and a new size or centre rebuilds the body's shape at once while attached.
 */
#include "platform/physics/box_collider.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"

namespace cs {

namespace {
bool FiniteVector(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
}  // namespace

BoxCollider::~BoxCollider() {
    Leave();
}

void BoxCollider::Leave() {
    // Detach clears world_, so the destructor's call after a disable does nothing.
    if (world_) world_->Detach(*this);
}

void BoxCollider::OnEnable() {
    engine().Service<PhysicsWorld>().Attach(*this);
}

void BoxCollider::OnDisable() {
    Leave();
}

void BoxCollider::SetSize(glm::vec3 size) {
    // NaN < 0 is false, so the sign tests alone would let NaN through; zero is accepted.
    if (!FiniteVector(size) || size.x < 0.f || size.y < 0.f || size.z < 0.f) {
        Log::Warning("BoxCollider of " + gameObject().ToString() +
                     ": ignored a size that is negative or not finite");
        return;
    }
    size_ = size;
    if (world_) world_->ColliderChanged(*this);
}

void BoxCollider::SetCenter(glm::vec3 center) {
    if (!FiniteVector(center)) {
        Log::Warning("BoxCollider of " + gameObject().ToString() + ": ignored a centre that is not finite");
        return;
    }
    center_ = center;
    // Outside the world the centre is only stored; the next Attach builds the shape from it.
    if (world_) world_->ColliderChanged(*this);
}

}  // namespace cs
