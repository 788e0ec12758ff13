/*
 * Stores a circle's radius and builds its scaled Box2D fixture on request.
 */
#include "engine/physics/CircleCollider2D.h"

#include <box2d/box2d.h>

#include <cmath>

namespace engine {

void CircleCollider2D::radius(float r) {
  radius_ = std::fabs(r);
  ShapeChanged();
}

bool CircleCollider2D::MakeFixture(b2Body& body, const Vector2& scale) const {
  float r = radius_ * std::max(scale.x, scale.y);
  // Written as a negation so that a NaN radius is refused too.
  if (!(r > 1e-4f)) return false;
  Vector2 centre = offset() * scale;
  b2CircleShape circle;
  circle.m_p.Set(centre.x, centre.y);
  circle.m_radius = r;
  b2FixtureDef def;
  def.shape = &circle;
  def.isSensor = isTrigger();
  // Converted to the base class first, so the stored address can be read back as a Collider2D.
  def.userData.pointer = reinterpret_cast<uintptr_t>(static_cast<const Collider2D*>(this));
  // CreateFixture clones the shape, so the local circle may go out of scope.
  body.CreateFixture(&def);
  return true;
}

}  // namespace engine
