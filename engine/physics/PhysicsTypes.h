#pragma once
// Registers the physics components with the type registry, under their plain
// names ("BoxCollider", "Rigidbody", ...), with their authored values as
// properties. Safe to call more than once.
namespace engine {

void RegisterPhysicsTypes();

}  // namespace engine
