#pragma once
// Tween: one easing curve, e(t) = t² / (t² + (1 − t)²) with t clamped to
// [0, 1] (symmetric about the middle, flat at both ends), as plain functions
// and as frame tasks that move a scene object along it. No state; the tasks run
// on whoever starts them.
#include <functional>

#include "engine/core/FrameTask.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace Corvale::Utils {

class Tween {
 public:
  static float EasyOut(float min, float max, float t);
  static engine::Vector3 EasyOut(const engine::Vector3& from, const engine::Vector3& to, float t);
  static engine::Vector2 EasyOut(const engine::Vector2& from, const engine::Vector2& to, float t);
  /// Moves on's world position from from to to in time seconds of game time;
  /// it reaches to in the frame its progress passes 1, and eventEnd runs one
  /// frame later. A time of 0 or less jumps to the end. Stops if on is destroyed.
  static engine::FrameTask EasyOut(engine::Vector3 from, engine::Vector3 to, engine::GameObject* on,
                                   float time, std::function<void()> eventEnd = nullptr);
  /// The same path backwards, from to to from.
  static engine::FrameTask EasyIn(engine::Vector3 from, engine::Vector3 to, engine::GameObject* on,
                                  float time, std::function<void()> eventEnd = nullptr);

  /// The easing curve itself.
  static float Ease(float t);
};

}  // namespace Corvale::Utils
