#pragma once
// Delimitor: the angular limits of the steered camera's orbit, placed on the
// object the camera orbits. Pitch and yaw are measured from globalRotation;
// `circular` lifts every limit, `around` frees the yaw only.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace Corvale::Fablewick {

class Delimitor : public engine::Behaviour {
 public:
  Delimitor() = default;
  Delimitor(const Delimitor&) = default;

  /// rotation held inside the limits, as pitch and yaw without roll. Angles
  /// are taken into (-180, 180] by their truncated value before clamping.
  engine::Quaternion Limit(const engine::Quaternion& rotation) const;

  /// No limit at all.
  bool Spherical() const { return circular; }
  /// Yaw free, pitch limited.
  bool Circular() const { return around; }

  /// a - 360 when its truncation is above 180, then + 360 when below -180.
  static float Normalise(float a);

  // Authored.
  bool circular = false;
  bool around = false;
  engine::Vector3 center{0, 0, -5};  // not read by the game
  float up = 75;
  float right = 90;
  float left = 90;
  float down = 40;
  engine::Quaternion globalRotation{1, 0, 0, 0};
  bool init = false;                   // not read
  engine::Quaternion ret{0, 0, 0, 0};  // not read
};

}  // namespace Corvale::Fablewick
