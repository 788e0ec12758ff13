#pragma once
// Random numbers. Random is the engine's one shared generator (seedable with
// InitState: the game's --seed); RandomGenerator is the same for code that
// keeps its own. The shared generator starts from the clock and a random
// device; every other generator draws its seed from the shared one, so one
// seed repeats every number of a run that makes the same calls.
#include <cstdint>
#include <random>

#include "engine/math/Math.h"

namespace engine {

class RandomGenerator {
 public:
  /// Seeded from the shared generator (Random).
  RandomGenerator();
  explicit RandomGenerator(std::uint32_t seed) : gen_(seed) {}
  void Seed(std::uint32_t seed) { gen_.seed(seed); }
  /// A seed from the clock and a random device: a different one each call.
  static std::uint32_t DeviceSeed();

  /// A float in [a, b], both ends included (order of a and b does not matter).
  float Range(float a, float b);
  /// An int in [a, b): b excluded. a when b == a; (b, a] when b < a.
  int Range(int a, int b);
  /// A float in [0, 1], both ends included.
  float value();
  Quaternion rotationUniform();
  Vector3 insideUnitSphere();
  Vector3 onUnitSphere();
  Vector2 insideUnitCircle();

 private:
  std::mt19937 gen_;
};

class Random {
 public:
  static void InitState(std::uint32_t seed);
  static float Range(float a, float b);
  static int Range(int a, int b);
  static float value();
  static Quaternion rotationUniform();
  static Vector3 insideUnitSphere();
  static Vector3 onUnitSphere();
  static Vector2 insideUnitCircle();
  static RandomGenerator& generator();
};

}  // namespace engine
