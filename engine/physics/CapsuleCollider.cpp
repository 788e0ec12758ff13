/*
 * Turns the authored capsule settings into the sizes used by both the ray test and the Bullet
 * collision shape. Both paths go through Scaled, so they share one rule for radius and segment
 * length. Setters that accept their value finish with ShapeChanged, which passes the change on to
 * the physics world.
 */
#include "engine/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/RayMath.h"

namespace engine {

void CapsuleCollider::center(const Vector3& c) {
  center_ = c;
  ShapeChanged();
}

void CapsuleCollider::radius(float r) {
  radius_ = std::fabs(r);
  ShapeChanged();
}

void CapsuleCollider::height(float h) {
  height_ = std::fabs(h);
  ShapeChanged();
}

void CapsuleCollider::direction(int axis) {
  // Checked before storing because direction_ indexes vector components; a refused value leaves
  // the old axis in place.
  if (axis < 0 || axis > 2) {
    Debug::LogError("CapsuleCollider on '" + (gameObject() ? gameObject()->name() : "") +
                    "': direction must be 0, 1 or 2, not " + std::to_string(axis));
    return;
  }
  direction_ = axis;
  ShapeChanged();
}

void CapsuleCollider::Scaled(const Vector3& scale, float& radius, float& halfSegment) const {
  int a = direction_, b = (direction_ + 1) % 3, c = (direction_ + 2) % 3;
  radius = radius_ * std::max(scale[b], scale[c]);
  // Radius 0.5 and height 2 at scale (1, 3, 1) along y give 3 - 0.5 = 2.5. A height shorter than
  // the caps clamps to 0, leaving a sphere.
  halfSegment = std::max(0.0f, height_ * scale[a] * 0.5f - radius);
}

bool CapsuleCollider::IntersectRay(const Ray& ray, float maxDistance, bool, RaycastHit& hit) const {
  Pose pose = CurrentPose();
  // Only position and rotation are undone here; scale goes into the centre and sizes instead, so t
  // remains a world distance.
  auto local = raymath::ToFrame(ray, pose.position, pose.rotation);
  float r, half;
  Scaled(pose.scale, r, half);
  glm::dvec3 c = glm::dvec3(center_) * glm::dvec3(pose.scale);
  glm::dvec3 axis(0);
  axis[direction_] = half;
  double t;
  glm::dvec3 n;
  if (!raymath::Capsule(local, c - axis, c + axis, r, maxDistance, t, n)) return false;
  hit.distance = static_cast<float>(t);
  hit.point = ray.GetPoint(hit.distance);
  hit.normal = pose.rotation * Vector3(n);
  return true;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vector3& scale, bool,
                                                             Vector3& offset) const {
  offset = center_ * scale;
  float r, half;
  Scaled(scale, r, half);
  // Keeps a zero radius or scale from giving Bullet a zero-sized shape.
  r = std::max(r, 1e-4f);
  switch (direction_) {
    case 0:
      // Bullet's capsule height is the distance between cap centres, hence twice the half segment,
      // not the total height.
      return std::make_unique<btCapsuleShapeX>(r, 2 * half);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(r, 2 * half);
    default:
      return std::make_unique<btCapsuleShape>(r, 2 * half);
  }
}

}  // namespace engine
