#pragma once
// Game time. Read anywhere during a frame; the engine advances it once at the
// start of each frame. In tests the step is fixed, in the game it is the real
// clock clamped to maximumDeltaTime.
namespace engine {

class Time {
 public:
  /// Game time at the start of the current frame, in seconds.
  static float time();
  static double timeAsDouble();
  static float deltaTime();
  static float unscaledDeltaTime();
  static float unscaledTime();
  static float fixedDeltaTime();
  static void fixedDeltaTime(float dt);
  static float fixedTime();
  static int frameCount();
  static float timeScale();
  static void timeScale(float s);
  static float maximumDeltaTime();
  static void maximumDeltaTime(float s);
  /// Real seconds since the engine started.
  static float realtimeSinceStartup();
  /// True while the engine is inside a fixed step.
  static bool inFixedTimeStep();
};

}  // namespace engine
