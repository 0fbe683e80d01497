#pragma once

namespace cs {

// Makes "Rigidbody" and "BoxCollider" known to scene and template files. Safe to call again.
void RegisterPhysicsComponents();

}  // namespace cs
