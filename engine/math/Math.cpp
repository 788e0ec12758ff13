/*
 * Implements the scalar, colour, vector and rotation helpers declared in the header, as free
 * functions that keep no state between calls. Rotations are built up from AngleAxis, and
 * EulerAngles reverses the order that Euler composes. Degenerate input such as a zero axis or
 * direction is mostly caught by small length thresholds and given a fixed fallback.
 */
#include "engine/math/Math.h"

namespace engine {

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = Mathf::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

// Normalized maps a zero direction to zero, so such a ray stays at its origin for finite
// distances.
Ray::Ray(Vector3 o, Vector3 d) : origin(o), direction(Normalized(d)) {}

namespace Mathf {
float Repeat(float t, float length) {
  if (length == 0) return 0;
  // floor rather than truncation makes negatives wrap upwards: Repeat(-30, 360) is -30 + 360 =
  // 330. Clamp catches rounding that lands just outside the range.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // Folds a sawtooth of twice the length into a triangle: with length 3, t = 4 gives 3 - |4 - 3| =
  // 2.
  return length - std::fabs(t - length);
}
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
float DeltaAngle(float current, float target) {
  // From 350 to 10 the raw difference of -340 wraps to 20; from 10 to 350 it is 340, which the
  // next line turns into -20.
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}
// A damped approach to target whose velocity belongs to the caller: pass the same variable back on
// each call, as it carries the motion between steps.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float original = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance caps the speed. With the default infinite maxSpeed this changes nothing.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float out = target + (change + temp) * exp;
  // True when the step has passed the caller's target, kept in original because target was moved
  // above; the result then snaps to it.
  if ((original - current > 0.0f) == (out > original)) {
    out = original;
    velocity = (out - original) / deltaTime;
  }
  return out;
}
}  // namespace Mathf

Quaternion Identity() {
  // The constructor takes w first, so this is no rotation.
  return Quaternion(1, 0, 0, 0);
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  float len = glm::length(axis);
  if (len < 1e-12f) return Identity();
  return glm::angleAxis(degrees * kDeg2Rad, axis / len);
}

Quaternion Euler(float x, float y, float z) {
  // Roll first, then pitch, then yaw.
  return AngleAxis(y, vec3::up) * AngleAxis(x, vec3::right) * AngleAxis(z, vec3::forward);
}
Quaternion Euler(const Vector3& d) {
  return Euler(d.x, d.y, d.z);
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // Adding 360 to a tiny negative number can round to exactly 360, which has to become 0.
  if (r >= 360.0f) r -= 360.0f;
  // Rounding noise just below 360 reads as 0.
  if (360.0f - r < 1e-4f) r = 0.0f;
  return r;
}

Vector3 EulerAngles(const Quaternion& q) {
  // R = Ry * Rx * Rz; m(row, col).
  glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  // glm indexes matrices by column first; this swaps the order back to row, column.
  auto at = [&](int r, int c) { return m[c][r]; };
  // Element (1, 2) of Ry * Rx * Rz is -sin(x). Rounding can push it slightly past 1, where asin
  // would return NaN.
  float sx = Mathf::Clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Near a pitch of 90 degrees either way, cos(x) scales both atan2 arguments towards 0, so yaw
  // and roll can no longer be told apart.
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    // Gimbal lock: put everything in yaw.
    y = std::atan2(-at(2, 0), at(0, 0));
    z = 0;
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  float len = glm::length(forward);
  if (len < 1e-9f) return Identity();
  Vector3 z = forward / len;
  Vector3 x = glm::cross(up, z);
  if (glm::length(x) < 1e-6f) {
    // up is parallel to forward: pick any perpendicular.
    x = glm::cross(std::fabs(z.y) < 0.9f ? vec3::up : vec3::right, z);
  }
  x = glm::normalize(x);
  // z and x are unit length and perpendicular, so y needs no normalising. The three become the
  // matrix columns, the images of the local axes.
  Vector3 y = glm::cross(z, x);
  glm::mat3 m(x, y, z);
  return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return glm::normalize(glm::slerp(a, b, Mathf::Clamp01(t)));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::Clamp01(t);
  // q and -q are the same rotation; flipping b when the dot product is negative selects the
  // shorter arc.
  Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
  Quaternion r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t,
               a.z + (bb.z - a.z) * t);
  return glm::normalize(r);
}

float Angle(const Quaternion& a, const Quaternion& b) {
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  // The dot product of unit quaternions is the cosine of half the angle, hence the doubling; fabs
  // treats q and -q as equal.
  return std::acos(std::min(d, 1.0f)) * 2.0f * kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // With 90 degrees to go and maxDegrees 30 the fraction is 1/3; the cap at 1 prevents overshoot.
  // The zero test above avoids a division by zero.
  return glm::normalize(glm::slerp(from, to, std::min(1.0f, maxDegrees / angle)));
}

Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
  return a + (b - a) * Mathf::Clamp01(t);
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDelta) {
  Vector3 d = target - current;
  float len = glm::length(d);
  // Arriving exactly avoids overshoot, and the zero test keeps the division below from seeing a
  // zero length.
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

float Distance(const Vector3& a, const Vector3& b) {
  return glm::length(a - b);
}

float Angle(const Vector3& from, const Vector3& to) {
  float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  return std::acos(Mathf::Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f)) * kRad2Deg;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n) {
  float sq = glm::dot(n, n);
  if (sq < 1e-15f) return v;
  // Dividing by the squared length lets n be of any length, not just a unit vector.
  return v - n * (glm::dot(v, n) / sq);
}

Vector3 Normalized(const Vector3& v) {
  float len = glm::length(v);
  return len > 1e-12f ? v / len : Vector3(0);
}

}  // namespace engine
