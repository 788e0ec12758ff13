/*
 * Forwards static 2D ray casts and query settings to the current Physics2DWorld, found anew on
 * each call. Without a world, casts find nothing, both settings read as true, and writes are
 * discarded.
 */
#include "engine/physics/Physics2D.h"

#include "engine/physics/Physics2DWorld.h"

namespace engine {

std::vector<RaycastHit2D> Physics2D::RaycastAll(const Vector2& origin, const Vector2& direction,
                                                float distance, int layerMask) {
  Physics2DWorld* world = Physics2DWorld::Find();
  if (!world) return {};
  return world->RaycastAll(origin, direction, distance, layerMask);
}

RaycastHit2D Physics2D::Raycast(const Vector2& origin, const Vector2& direction, float distance,
                                int layerMask) {
  auto hits = RaycastAll(origin, direction, distance, layerMask);
  // A miss is returned as a default-constructed hit, not as a separate flag. Taking the front as
  // the nearest hit depends on the order in which the world returns them.
  return hits.empty() ? RaycastHit2D{} : hits.front();
}

bool Physics2D::queriesHitTriggers() {
  Physics2DWorld* world = Physics2DWorld::Find();
  return !world || world->queriesHitTriggers();
}

void Physics2D::queriesHitTriggers(bool on) {
  if (Physics2DWorld* world = Physics2DWorld::Find()) world->queriesHitTriggers(on);
}

bool Physics2D::queriesStartInColliders() {
  Physics2DWorld* world = Physics2DWorld::Find();
  // The negated test makes a missing world read as true, and it also guards the call after it.
  return !world || world->queriesStartInColliders();
}

void Physics2D::queriesStartInColliders(bool on) {
  if (Physics2DWorld* world = Physics2DWorld::Find()) world->queriesStartInColliders(on);
}

}  // namespace engine
