/*
 * Limits an orbit rotation by clamping its pitch and yaw separately, after bringing both into a
 * signed range.
 */
#include "src/game/flow/Delimitor.h"

#include <cmath>

namespace Corvale::Fablewick {

float Delimitor::Normalise(float a) {
  // Truncation, not the value itself: 180.5 stays as it is.
  if (std::trunc(a) > 180.0f) a -= 360.0f;
  if (std::trunc(a) < -180.0f) a += 360.0f;
  return a;
}

engine::Quaternion Delimitor::Limit(const engine::Quaternion& rotation) const {
  const engine::Vector3 e = engine::EulerAngles(rotation);
  const engine::Vector3 g = engine::EulerAngles(globalRotation);
  const float p = Normalise(e.x), w = Normalise(e.y);
  const float p0 = Normalise(g.x), w0 = Normalise(g.y);

  if (circular) return engine::Euler(p, w, 0);
  // With the default limits and an unrotated reference, pitch may run from -40 to 75: 350 is read
  // as -10 and kept, 80 becomes 75.
  const float pitch = engine::Mathf::Clamp(p, p0 - down, p0 + up);
  const float yaw = around ? w : engine::Mathf::Clamp(w, w0 - left, w0 + right);
  return engine::Euler(pitch, yaw, 0);
}

}  // namespace Corvale::Fablewick
