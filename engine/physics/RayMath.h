#pragma once
// Exact ray tests against the primitive shapes, in double precision, in the
// shape's own frame. A ray that starts inside a solid shape does not hit it.
// Engine use only (the collider classes).
#include <glm/glm.hpp>

#include "engine/math/Math.h"

namespace engine::raymath {

struct LocalRay {
  glm::dvec3 origin{0};
  glm::dvec3 direction{0, 0, 1};
};

/// The world ray in the frame of a pose (position and rotation only).
LocalRay ToFrame(const Ray& ray, const Vector3& position, const Quaternion& rotation);

/// Each test writes the distance t along the ray (<= maxT) and the outward
/// normal at the hit, in the shape's frame.
bool Box(const LocalRay& r, const glm::dvec3& center, const glm::dvec3& half, double maxT,
         double& t, glm::dvec3& normal);
bool Sphere(const LocalRay& r, const glm::dvec3& center, double radius, double maxT, double& t,
            glm::dvec3& normal);
/// A capsule: every point within radius of the segment a..b.
bool Capsule(const LocalRay& r, const glm::dvec3& a, const glm::dvec3& b, double radius,
             double maxT, double& t, glm::dvec3& normal);

/// Where a ray (o + t d, t >= 0) enters and leaves an axis-aligned box; false
/// when it misses it.
bool CrossBox(const glm::dvec3& o, const glm::dvec3& d, const glm::dvec3& lo, const glm::dvec3& hi,
              double& tEnter, double& tExit);

/// Ray against one triangle (Moller-Trumbore). u, v: weights of v1 and v2.
/// front: the ray meets the side that cross(v1 - v0, v2 - v0) points to.
bool Triangle(const glm::dvec3& o, const glm::dvec3& d, const glm::dvec3& v0, const glm::dvec3& v1,
              const glm::dvec3& v2, double& t, double& u, double& v, bool& front);

}  // namespace engine::raymath
