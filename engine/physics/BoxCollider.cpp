/*
 * Describes one box twice, as an exact ray test in the collider's frame and as a Bullet shape,
 * both from center_ and size_ times the scale.
 */
#include "engine/physics/BoxCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/RayMath.h"

namespace engine {

void BoxCollider::center(const Vector3& c) {
  center_ = c;
  ShapeChanged();
}

void BoxCollider::size(const Vector3& s) {
  size_ = glm::abs(s);
  ShapeChanged();
}

bool BoxCollider::IntersectRay(const Ray& ray, float maxDistance, bool, RaycastHit& hit) const {
  Pose pose = CurrentPose();
  auto local = raymath::ToFrame(ray, pose.position, pose.rotation);
  glm::dvec3 scale(pose.scale);
  double t;
  glm::dvec3 n;
  // The frame carries no scale, so it is applied here: size 2 at scale 3 gives a half extent of 3.
  if (!raymath::Box(local, glm::dvec3(center_) * scale, glm::dvec3(size_) * scale * 0.5,
                    maxDistance, t, n))
    return false;
  hit.distance = static_cast<float>(t);
  hit.point = ray.GetPoint(hit.distance);
  hit.normal = pose.rotation * Vector3(n);
  return true;
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vector3& scale, bool,
                                                         Vector3& offset) const {
  offset = center_ * scale;
  // The floor gives a flat box some thickness.
  Vector3 half = glm::max(size_ * scale * 0.5f, Vector3(1e-4f));
  return std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
}

}  // namespace engine
