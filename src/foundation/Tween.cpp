/*
 * The value overloads blend two endpoints by the eased fraction; the frame tasks step a raw
 * progress value each frame and pass it to them, relying on the clamp in Ease to land overshoot
 * exactly on an endpoint.
 */
#include "src/foundation/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Corvale::Utils {

float Tween::Ease(float t) {
  // std::clamp would let a NaN through.
  if (std::isnan(t)) t = 0;
  t = std::clamp(t, 0.0f, 1.0f);
  const float a = t * t;
  const float b = (1 - t) * (1 - t);
  // For t = 0.25: 0.0625 / (0.0625 + 0.5625) = 0.1.
  return a / (a + b);  // never 0/0: a + b >= 0.5
}

float Tween::EasyOut(float min, float max, float t) {
  return min + (max - min) * Ease(t);
}

engine::Vector3 Tween::EasyOut(const engine::Vector3& from, const engine::Vector3& to, float t) {
  return from + (to - from) * Ease(t);
}

engine::Vector2 Tween::EasyOut(const engine::Vector2& from, const engine::Vector2& to, float t) {
  return from + (to - from) * Ease(t);
}

namespace {
// Progress per frame; a non-positive time finishes in one step instead of
// dividing by zero.
float Step(float time) {
  // 2 carries progress past either end in one step: 0 to 2, or 1 to -1.
  return time > 0 ? engine::Time::deltaTime() / time : 2.0f;
}
}  // namespace

engine::FrameTask Tween::EasyOut(engine::Vector3 from, engine::Vector3 to, engine::GameObject* on,
                                 float time, std::function<void()> eventEnd) {
  engine::Ref<engine::GameObject> target(on);
  float i = 0;
  do {
    i += Step(time);
    // Checked again after each yield, since the object may be destroyed in between; eventEnd is
    // then skipped.
    if (!target) co_return;
    target->transform()->position(EasyOut(from, to, i));
    co_yield engine::NextFrame{};
  } while (i <= 1);
  if (eventEnd) eventEnd();
}

engine::FrameTask Tween::EasyIn(engine::Vector3 from, engine::Vector3 to, engine::GameObject* on,
                                float time, std::function<void()> eventEnd) {
  engine::Ref<engine::GameObject> target(on);
  float i = 1;
  do {
    i -= Step(time);
    if (!target) co_return;
    target->transform()->position(EasyOut(from, to, i));
    co_yield engine::NextFrame{};
  } while (i > 0);
  // Progress of exactly 0 ends this loop, while exactly 1 gives EasyOut another pass: with steps
  // of 0.25, four moves here against five there.
  if (eventEnd) eventEnd();
}

}  // namespace Corvale::Utils
