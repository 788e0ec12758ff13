/*
 * Describes the 3D and 2D physics components to the shared type registry, so that their values can
 * be reached by name. A chain of calls per component opens an entry, names its base where it has
 * one, and pairs a getter with a setter for each property. What all colliders of a family share is
 * declared once on the base entry, and the concrete shapes add their own dimensions.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
  // Getter and setter are overloads of one name, which is why each member pointer appears twice;
  // the parameter types of Property select the right one.
  auto& reg = TypeRegistry::Instance();
  // Base entries come before the entries that name them in Base, here and for Collider2D below.
  reg.Component<Collider>("Collider")
      .Property("isTrigger", &Collider::isTrigger, &Collider::isTrigger)
      .Property("bounciness", &Collider::bounciness, &Collider::bounciness);
  reg.Component<BoxCollider>("BoxCollider")
      .Base<Collider>()
      .Property("center", &BoxCollider::center, &BoxCollider::center)
      .Property("size", &BoxCollider::size, &BoxCollider::size);
  reg.Component<SphereCollider>("SphereCollider")
      .Base<Collider>()
      .Property("center", &SphereCollider::center, &SphereCollider::center)
      .Property("radius", &SphereCollider::radius, &SphereCollider::radius);
  reg.Component<CapsuleCollider>("CapsuleCollider")
      .Base<Collider>()
      .Property("center", &CapsuleCollider::center, &CapsuleCollider::center)
      .Property("radius", &CapsuleCollider::radius, &CapsuleCollider::radius)
      .Property("height", &CapsuleCollider::height, &CapsuleCollider::height)
      .Property("direction", &CapsuleCollider::direction, &CapsuleCollider::direction);
  // Without an authored mesh it takes its object's drawn mesh when created.
  reg.Component<MeshCollider>("MeshCollider")
      .Base<Collider>()
      .Property("sharedMesh", &MeshCollider::sharedMesh, &MeshCollider::sharedMesh)
      .Property("convex", &MeshCollider::convex, &MeshCollider::convex);
  reg.Component<Rigidbody>("Rigidbody")
      .Property("mass", &Rigidbody::mass, &Rigidbody::mass)
      .Property("useGravity", &Rigidbody::useGravity, &Rigidbody::useGravity)
      .Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::isKinematic)
      .Property("drag", &Rigidbody::drag, &Rigidbody::drag)
      .Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::angularDrag);

  // The 2D family keeps offset on the base, whereas the 3D box, sphere and capsule each declare
  // their own center.
  reg.Component<Collider2D>("Collider2D")
      .Property("isTrigger", &Collider2D::isTrigger, &Collider2D::isTrigger)
      .Property("offset", &Collider2D::offset, &Collider2D::offset);
  reg.Component<BoxCollider2D>("BoxCollider2D")
      .Base<Collider2D>()
      .Property("size", &BoxCollider2D::size, &BoxCollider2D::size);
  reg.Component<CircleCollider2D>("CircleCollider2D")
      .Base<Collider2D>()
      .Property("radius", &CircleCollider2D::radius, &CircleCollider2D::radius);
}

}  // namespace engine
