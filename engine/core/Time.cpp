/*
 * Reads and sets the time state of the current engine, which is looked up on every call, so
 * nothing is cached here. Game times hold still between the engine's updates, while
 * realtimeSinceStartup and EngineClockNow read the steady clock and move on within a frame.
 */
#include "engine/core/Time.h"

#include <chrono>

#include "engine/core/Engine.h"

namespace engine {
namespace {
TimeState& T() {
  return Engine::Current().time();
}
double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

float Time::time() {
  return static_cast<float>(T().time);
}
double Time::timeAsDouble() {
  return T().time;
}
// Inside a fixed step this gives the fixed delta, so the same movement code works in both kinds of
// update.
float Time::deltaTime() {
  return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime;
}
float Time::unscaledDeltaTime() {
  return T().unscaledDeltaTime;
}
float Time::unscaledTime() {
  return static_cast<float>(T().unscaledTime);
}
float Time::fixedDeltaTime() {
  return T().fixedDeltaTime;
}
// Zero or negative steps are ignored and the old value stays; timeScale instead turns negatives
// into 0.
void Time::fixedDeltaTime(float dt) {
  if (dt > 0) T().fixedDeltaTime = dt;
}
float Time::fixedTime() {
  return static_cast<float>(T().fixedTime);
}
int Time::frameCount() {
  return T().frameCount;
}
float Time::timeScale() {
  return T().timeScale;
}
void Time::timeScale(float s) {
  T().timeScale = s < 0 ? 0 : s;
}
float Time::maximumDeltaTime() {
  return T().maximumDeltaTime;
}
void Time::maximumDeltaTime(float s) {
  if (s > 0) T().maximumDeltaTime = s;
}
float Time::realtimeSinceStartup() {
  return static_cast<float>(Now() - T().realStart);
}
bool Time::inFixedTimeStep() {
  return T().inFixedStep;
}

double EngineClockNow() {
  return Now();
}

}  // namespace engine
