/*
 * Tests rays against a sphere and builds its Bullet shape from the same center and radius. Both
 * paths scale the center per component and the radius by the largest component, so they must
 * change together for queries and simulation to agree. The setters report each change through
 * ShapeChanged.
 */
#include "engine/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/RayMath.h"

namespace engine {

void SphereCollider::center(const Vector3& c) {
  center_ = c;
  ShapeChanged();
}

void SphereCollider::radius(float r) {
  radius_ = std::fabs(r);
  ShapeChanged();
}

bool SphereCollider::IntersectRay(const Ray& ray, float maxDistance, bool, RaycastHit& hit) const {
  Pose pose = CurrentPose();
  auto local = raymath::ToFrame(ray, pose.position, pose.rotation);
  // A radius of 0.5 under scale (1, 2, 3) becomes 1.5, so the shape stays a sphere.
  double r = double(radius_) * std::max({pose.scale.x, pose.scale.y, pose.scale.z});
  double t;
  glm::dvec3 n;
  if (!raymath::Sphere(local, glm::dvec3(center_) * glm::dvec3(pose.scale), r, maxDistance, t, n))
    return false;
  // hit is written only after a hit is certain, so a miss leaves the caller's value as it was.
  hit.distance = static_cast<float>(t);
  hit.point = ray.GetPoint(hit.distance);
  hit.normal = pose.rotation * Vector3(n);
  return true;
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vector3& scale, bool,
                                                            Vector3& offset) const {
  offset = center_ * scale;
  float r = radius_ * std::max({scale.x, scale.y, scale.z});
  // The lower limit keeps a zero radius or scale from making a sphere of no size.
  return std::make_unique<btSphereShape>(std::max(r, 1e-4f));
}

}  // namespace engine
