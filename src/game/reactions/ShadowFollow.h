#pragma once
// ShadowFollow: keeps an object (a blob shadow) under its target: each locked
// axis stays at lockedPosition, the others follow the target; the rotation
// stays the one the object had when enabled.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"

namespace Corvale::Fablewick {

class ShadowFollow : public engine::Behaviour {
 public:
  /// Flags: which world axes stay at lockedPosition.
  enum class LockAxis : std::int32_t { X = 1, Y = 2, Z = 4, XY = 3, YZ = 6, XZ = 5, XYZ = 7 };

  ShadowFollow() = default;
  ShadowFollow(const ShadowFollow&) = default;

  void OnEnable() override;
  void OnLateUpdate() override;

  // Authored.
  LockAxis axisLocked = LockAxis::Y;
  engine::Ref<engine::Transform> target;
  engine::Vector3 lockedPosition{0};
  // Not authored.
  engine::Quaternion defaultRotation = engine::Identity();
};

}  // namespace Corvale::Fablewick
