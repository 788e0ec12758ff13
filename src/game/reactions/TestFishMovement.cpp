/*
 * Moves its object smoothly through the X-Y plane: OnStart draws a first goal, and OnUpdate
 * replaces a goal that is near, then eases position and rotation towards it.
 */
#include "src/game/reactions/TestFishMovement.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

void TestFishMovement::NewGoal() {
  const float x = engine::Random::Range(-5.0f, 5.0f);
  const float y = engine::Random::Range(-5.0f, 5.0f);
  newPosition = {x, y, 0};
}

void TestFishMovement::OnStart() {
  NewGoal();
}

void TestFishMovement::OnUpdate() {
  engine::Transform* t = transform();
  engine::Vector3 p = t->position();
  if (glm::length(engine::Vector2(newPosition - p)) < 1.0f) NewGoal();
  const float dt = engine::Time::deltaTime();
  t->position(engine::Lerp(p, newPosition, dt * speed));
  // With x as first argument the angle runs clockwise from +Y, matching the -Z axis below: a goal
  // straight to the right gives 90 degrees.
  const float angle = std::atan2(newPosition.x - p.x, newPosition.y - p.y) * engine::kRad2Deg;
  const engine::Quaternion goal = engine::AngleAxis(angle, engine::Vector3(0, 0, -1));
  t->rotation(engine::Slerp(t->rotation(), goal, dt * rotateSpeed));
}
