#pragma once
// TestFishMovement: a fish that swims in the X-Y plane towards a random goal
// in [-5, 5]^2, turning to face it, and picks a new goal when within 1.0.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

class TestFishMovement : public engine::Behaviour {
 public:
  TestFishMovement() = default;
  TestFishMovement(const TestFishMovement&) = default;

  void OnStart() override;
  void OnUpdate() override;

  // Authored.
  float speed = 1.5f;
  float rotateSpeed = 5.0f;
  // Not authored: the goal.
  engine::Vector3 newPosition{0};

 private:
  void NewGoal();
};
