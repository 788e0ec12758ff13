/*
 * Draws random numbers, rotations and points from a generator of the caller's own or from the
 * shared one behind Random's static methods. The float shapes are built on value(), and each draw
 * advances the generator's state, so an added draw shifts later results.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace engine {

std::uint32_t RandomGenerator::DeviceSeed() {
  std::random_device rd;
  // The clock still varies the seed where random_device is deterministic.
  auto t = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  return rd() ^ t;
}

// Seeded by one draw from the shared generator, so InitState also determines generators made after
// it.
RandomGenerator::RandomGenerator() : gen_(Random::generator().gen_()) {}

float RandomGenerator::value() {
  // Dividing by the largest draw puts both 0 and 1 in reach.
  return static_cast<float>(static_cast<double>(gen_()) / static_cast<double>(std::mt19937::max()));
}

float RandomGenerator::Range(float a, float b) {
  return a + (b - a) * value();
}

// The first bound is included, the second is not, in either order: (0, 3) gives 0 to 2, (3, 0)
// gives 1 to 3.
int RandomGenerator::Range(int a, int b) {
  if (a == b) return a;
  if (b > a) {
    std::uniform_int_distribution<long long> d(a, static_cast<long long>(b) - 1);
    return static_cast<int>(d(gen_));
  }
  std::uniform_int_distribution<long long> d(static_cast<long long>(b) + 1, a);
  return static_cast<int>(d(gen_));
}

Quaternion RandomGenerator::rotationUniform() {
  // Shoemake's uniform quaternion.
  float u1 = value(), u2 = value() * 2 * kPi, u3 = value() * 2 * kPi;
  float s1 = std::sqrt(1 - u1), s2 = std::sqrt(u1);
  return glm::normalize(
      Quaternion(s2 * std::cos(u3), s1 * std::sin(u2), s1 * std::cos(u2), s2 * std::sin(u3)));
}

Vector3 RandomGenerator::onUnitSphere() {
  // Equal bands of z cover equal areas of a sphere, so a uniform z does not crowd the poles.
  float z = Range(-1.0f, 1.0f);
  float a = Range(0.0f, 2 * kPi);
  float r = std::sqrt(std::max(0.0f, 1 - z * z));
  return {r * std::cos(a), r * std::sin(a), z};
}

Vector3 RandomGenerator::insideUnitSphere() {
  // Volume grows with the cube of the radius: a draw of 0.125 gives radius 0.5, which encloses an
  // eighth of the ball.
  return onUnitSphere() * std::cbrt(value());
}

Vector2 RandomGenerator::insideUnitCircle() {
  float a = Range(0.0f, 2 * kPi);
  // Area grows with the square, so a draw of 0.25 gives radius 0.5.
  float r = std::sqrt(value());
  return {r * std::cos(a), r * std::sin(a)};
}

RandomGenerator& Random::generator() {
  // Needs the seeded constructor: the default one calls generator() and would re-enter this
  // initialization.
  static RandomGenerator shared(RandomGenerator::DeviceSeed());
  return shared;
}
void Random::InitState(std::uint32_t seed) {
  generator().Seed(seed);
}
float Random::Range(float a, float b) {
  return generator().Range(a, b);
}
int Random::Range(int a, int b) {
  return generator().Range(a, b);
}
float Random::value() {
  return generator().value();
}
Quaternion Random::rotationUniform() {
  return generator().rotationUniform();
}
Vector3 Random::insideUnitSphere() {
  return generator().insideUnitSphere();
}
Vector3 Random::onUnitSphere() {
  return generator().onUnitSphere();
}
Vector2 Random::insideUnitCircle() {
  return generator().insideUnitCircle();
}

}  // namespace engine
