/*
 * Binds each content-file field name to a reference into the component, so a loaded value lands
 * straight in the member without passing through setters such as SetMass or SetSize. The Check
 * callbacks look at the stored values instead and report a bad one to the load context, leaving
 * the value as it is.
 */
#include "platform/physics/physics_components.h"

#include <cmath>

#include "platform/data/component_registry.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"

namespace cs {

namespace {
// Zero passes, so a flat box such as (1, 0, 1) is accepted. The finite test is needed because
// infinity also satisfies >= 0.
bool NonNegative(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z) && v.x >= 0 && v.y >= 0 && v.z >= 0;
}
}  // namespace

void RegisterPhysicsComponents() {
    RegisterComponent<Rigidbody>("Rigidbody")
        .Accessor<float>("mass", [](Rigidbody& r) -> float& { return r.storedMass(); })
        .Accessor<bool>("isKinematic", [](Rigidbody& r) -> bool& { return r.storedKinematic(); })
        .Accessor<bool>("useGravity", [](Rigidbody& r) -> bool& { return r.storedUseGravity(); })
        .Accessor<float>("drag", [](Rigidbody& r) -> float& { return r.storedDrag(); })
        .Accessor<float>("angularDrag", [](Rigidbody& r) -> float& { return r.storedAngularDrag(); })
        .Check([](Rigidbody& r, LoadContext& ctx) {
            if (!(std::isfinite(r.storedMass()) && r.storedMass() > 0))
                ctx.Problem("\"mass\" must be above 0");
            // Negated so that NaN is reported too: NaN >= 0 is false, and so is NaN < 0.
            if (!(r.storedDrag() >= 0) || !(r.storedAngularDrag() >= 0))
                ctx.Problem("a drag must not be negative");
        });
    RegisterComponent<BoxCollider>("BoxCollider")
        .Accessor<glm::vec3>("size", [](BoxCollider& c) -> glm::vec3& { return c.storedSize(); })
        .Accessor<glm::vec3>("center", [](BoxCollider& c) -> glm::vec3& { return c.storedCenter(); })
        .Check([](BoxCollider& c, LoadContext& ctx) {
            if (!NonNegative(c.storedSize())) ctx.Problem("\"size\" must be finite and not negative");
        });
}

}  // namespace cs
