/*
 * Finds where a ray enters a shape by solving its equations directly, with no iteration. ToFrame
 * carries a world ray into a shape's frame, and Box, Sphere and Capsule then give the entry
 * distance and normal in that frame. Capsule calls Sphere for its two ends, and both need a
 * direction of unit length. The functions share no state, and their outputs count only when they
 * return true.
 */
#include "engine/physics/RayMath.h"

#include <cmath>
#include <limits>

namespace engine::raymath {

// The conjugate is the inverse only for a unit quaternion. Rotating keeps the direction's length,
// so a distance found in the frame is also the distance in the world.
LocalRay ToFrame(const Ray& ray, const Vector3& position, const Quaternion& rotation) {
  glm::dquat inv = glm::conjugate(glm::dquat(rotation));
  return {inv * (glm::dvec3(ray.origin) - glm::dvec3(position)), inv * glm::dvec3(ray.direction)};
}

// Intersects the ray's intervals between the three pairs of faces. With center 0, half 1 and a ray
// from z = -5 along +z, x and y only check the origin, z gives 4 and 6, so t is 4 and the normal
// is -z.
bool Box(const LocalRay& r, const glm::dvec3& center, const glm::dvec3& half, double maxT,
         double& t, glm::dvec3& normal) {
  glm::dvec3 o = r.origin - center;
  double tNear = -std::numeric_limits<double>::infinity();
  double tFar = std::numeric_limits<double>::infinity();
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these faces puts no limit on t, so only the origin's place between them
    // matters, and the division by zero is avoided.
    if (std::fabs(r.direction[i]) < 1e-300) {
      if (o[i] < -half[i] || o[i] > half[i]) return false;
      continue;
    }
    double inv = 1.0 / r.direction[i];
    double t0 = (-half[i] - o[i]) * inv;
    double t1 = (half[i] - o[i]) * inv;
    if (t0 > t1) std::swap(t0, t1);
    // The last face plane crossed on the way in is the one hit, so its axis gives the normal. On a
    // tie the earlier axis stays.
    if (t0 > tNear) {
      tNear = t0;
      axis = i;
    }
    tFar = std::min(tFar, t1);
    if (tNear > tFar) return false;
  }
  // Starting inside (or on the surface) is no hit.
  if (axis < 0 || tNear < 0 || tNear > maxT) return false;
  t = tNear;
  normal = glm::dvec3(0);
  normal[axis] = r.direction[axis] > 0 ? -1.0 : 1.0;
  return true;
}

// Solves t^2 + 2bt + c = 0, which has no leading factor because the direction is a unit vector.
// For radius 1 at the origin and a ray from z = -5 along +z, c = 24, b = -5 and disc = 1, so the
// hit is at 5 - 1 = 4.
bool Sphere(const LocalRay& r, const glm::dvec3& center, double radius, double maxT, double& t,
            glm::dvec3& normal) {
  glm::dvec3 oc = r.origin - center;
  double c = glm::dot(oc, oc) - radius * radius;
  if (c <= 0) return false;
  double b = glm::dot(oc, r.direction);
  // From outside, a direction that does not approach the center cannot reach the sphere.
  if (b >= 0) return false;
  double disc = b * b - c;
  if (disc < 0) return false;
  double hit = -b - std::sqrt(disc);
  if (hit < 0 || hit > maxT) return false;
  t = hit;
  normal = glm::normalize(oc + r.direction * hit);
  return true;
}

bool Capsule(const LocalRay& r, const glm::dvec3& a, const glm::dvec3& b, double radius,
             double maxT, double& t, glm::dvec3& normal) {
  glm::dvec3 axis = b - a;
  double len2 = glm::dot(axis, axis);
  // Inside test: distance from the origin to the segment.
  {
    // Clamping to 0..1 keeps q on the segment. When a equals b, s is 0 and the capsule is tested
    // as a sphere.
    double s = len2 > 0 ? glm::clamp(glm::dot(r.origin - a, axis) / len2, 0.0, 1.0) : 0.0;
    glm::dvec3 q = a + axis * s;
    if (glm::dot(r.origin - q, r.origin - q) <= radius * radius) return false;
  }
  double best = std::numeric_limits<double>::infinity();
  glm::dvec3 bestNormal(0);
  if (len2 > 0) {
    // The side: the infinite cylinder around the axis, clipped to the segment.
    double len = std::sqrt(len2);
    glm::dvec3 u = axis / len;
    glm::dvec3 ao = r.origin - a;
    // Without their parts along the axis, the ray and the cylinder become a line and a circle in a
    // plane.
    glm::dvec3 dPerp = r.direction - u * glm::dot(r.direction, u);
    glm::dvec3 oPerp = ao - u * glm::dot(ao, u);
    double qa = glm::dot(dPerp, dPerp);
    double qb = 2 * glm::dot(dPerp, oPerp);
    double qc = glm::dot(oPerp, oPerp) - radius * radius;
    double disc = qb * qb - 4 * qa * qc;
    // A ray parallel to the axis has qa near 0 and can enter only through a cap.
    if (qa > 1e-300 && disc >= 0) {
      double s = (-qb - std::sqrt(disc)) / (2 * qa);
      if (s >= 0) {
        double along = glm::dot(ao + r.direction * s, u);
        // Beyond either end the cylinder is not part of the capsule, so those hits are left to the
        // cap spheres.
        if (along >= 0 && along <= len) {
          best = s;
          glm::dvec3 p = ao + r.direction * s;
          bestNormal = glm::normalize(p - u * along);
        }
      }
    }
  }
  for (const glm::dvec3& cap : {a, b}) {
    double s;
    glm::dvec3 n;
    if (Sphere(r, cap, radius, maxT, s, n) && s < best) {
      best = s;
      bestNormal = n;
    }
  }
  // The caps were already held to maxT, but the side hit was not.
  if (!(best <= maxT)) return false;
  t = best;
  normal = bestNormal;
  return true;
}

bool Triangle(const glm::dvec3& o, const glm::dvec3& d, const glm::dvec3& v0, const glm::dvec3& v1,
              const glm::dvec3& v2, double& t, double& u, double& v, bool& front) {
  glm::dvec3 e1 = v1 - v0, e2 = v2 - v0;
  glm::dvec3 p = glm::cross(d, e2);
  double det = glm::dot(e1, p);
  // Scaling the tolerance by the edge and direction lengths makes the parallel test independent of
  // the triangle's size. A zero-length edge gives 0 <= 0 and is rejected too.
  double scale = glm::length(e1) * glm::length(e2) * glm::length(d);
  if (std::fabs(det) <= 1e-14 * scale) return false;  // parallel or degenerate
  double inv = 1.0 / det;
  glm::dvec3 s = o - v0;
  u = glm::dot(s, p) * inv;
  if (u < 0 || u > 1) return false;
  glm::dvec3 q = glm::cross(s, e1);
  v = glm::dot(d, q) * inv;
  if (v < 0 || u + v > 1) return false;
  t = glm::dot(e2, q) * inv;
  if (t < 0) return false;
  // det = -dot(d, cross(e1, e2)): positive when the ray meets the normal's side.
  front = det > 0;
  return true;
}

bool CrossBox(const glm::dvec3& o, const glm::dvec3& d, const glm::dvec3& lo, const glm::dvec3& hi,
              double& tEnter, double& tExit) {
  // Starting at 0 makes an origin inside the box enter at once, unlike in Box: from the center of
  // a box from -1 to 1 with d = (0, 0, 2), tEnter is 0 and tExit is 0.5.
  double tNear = 0, tFar = std::numeric_limits<double>::infinity();
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) {
      if (o[i] < lo[i] || o[i] > hi[i]) return false;
      continue;
    }
    double t0 = (lo[i] - o[i]) / d[i], t1 = (hi[i] - o[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    tNear = std::max(tNear, t0);
    tFar = std::min(tFar, t1);
    if (tNear > tFar) return false;
  }
  tEnter = tNear;
  tExit = tFar;
  return true;
}

}  // namespace engine::raymath
