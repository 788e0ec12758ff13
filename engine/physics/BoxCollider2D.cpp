/*
 * Builds a Box2D box fixture from the scaled size and offset.
 */
#include "engine/physics/BoxCollider2D.h"

#include <box2d/box2d.h>

namespace engine {

void BoxCollider2D::size(const Vector2& s) {
  size_ = glm::abs(s);
  ShapeChanged();
}

bool BoxCollider2D::MakeFixture(b2Body& body, const Vector2& scale) const {
  Vector2 half = size_ * scale * 0.5f;
  Vector2 centre = offset() * scale;
  // Written as a negated comparison so that NaN extents are refused along with tiny ones.
  if (!(half.x > 1e-4f && half.y > 1e-4f)) return false;
  b2PolygonShape box;
  box.SetAsBox(half.x, half.y, b2Vec2(centre.x, centre.y), 0);
  b2FixtureDef def;
  def.shape = &box;
  def.isSensor = isTrigger();
  def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<const Collider2D*>(this));
  // Box2D clones the shape, so the local box may go out of scope.
  body.CreateFixture(&def);
  return true;
}

}  // namespace engine
