/*
 * Forwards static 3D physics calls to the current PhysicsWorld, looked up afresh on each call, so
 * nothing is cached between engines. Without a world, queries return no hits, getters return fixed
 * defaults, and setters do nothing, so a value set then is lost.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  PhysicsWorld* world = PhysicsWorld::Find();
  if (!world) return {};
  return world->RaycastAll(ray, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  // Relies on RaycastAll sorting nearest first; the front element is the answer. The full list is
  // built even for one hit.
  auto hits = RaycastAll(ray, maxDistance, layerMask, triggers);
  if (hits.empty()) return false;
  hit = hits.front();
  return true;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return !RaycastAll(ray, maxDistance, layerMask, triggers).empty();
}

bool Physics::queriesHitBackfaces() {
  PhysicsWorld* world = PhysicsWorld::Find();
  // No world reads as false here, whereas queriesHitTriggers reads as true; the two expressions
  // differ to match their defaults.
  return world && world->queriesHitBackfaces();
}

void Physics::queriesHitBackfaces(bool on) {
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->queriesHitBackfaces(on);
}

bool Physics::queriesHitTriggers() {
  PhysicsWorld* world = PhysicsWorld::Find();
  return !world || world->queriesHitTriggers();
}

void Physics::queriesHitTriggers(bool on) {
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->queriesHitTriggers(on);
}

Vector3 Physics::gravity() {
  PhysicsWorld* world = PhysicsWorld::Find();
  // The fallback repeats the documented default gravity and must be kept in step with it.
  return world ? world->gravity() : Vector3(0, -9.81f, 0);
}

void Physics::gravity(const Vector3& g) {
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->gravity(g);
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* world = PhysicsWorld::Find()) world->SyncTransforms();
}

}  // namespace engine
