#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/World.h"
#include "src/foundation/CoroutineHolder.h"
#include "src/foundation/Tween.h"

using Corvale::Utils::Tween;
using engine::GameObject;
using engine::Vector3;
using engine::testing::World;

TEST(Tween, CurveValuesAndClamping) {
  EXPECT_FLOAT_EQ(Tween::EasyOut(0, 10, 0.5f), 5);
  EXPECT_FLOAT_EQ(Tween::EasyOut(0, 10, 2), 10);
  EXPECT_FLOAT_EQ(Tween::EasyOut(0, 10, -1), 0);
  EXPECT_FLOAT_EQ(Tween::Ease(0.25f), 0.1f);
  EXPECT_FLOAT_EQ(Tween::Ease(0.75f), 0.9f);
  auto v = Tween::EasyOut(engine::Vector2{0, 0}, engine::Vector2{10, 20}, 0.5f);
  EXPECT_FLOAT_EQ(v.y, 10);
}

TEST(Tween, EasyOutTaskPositionsAndEndOneFrameLater) {
  World world(World::Options{.deltaTime = 0.25f});
  GameObject* on = nullptr;
  world.LoadScene("S", [&](engine::Scene&) { on = GameObject::New("on"); });
  world.Step(2);  // a steady step from here on
  std::vector<float> xs;
  int endedAt = -1, frame = 0;
  Corvale::Tools::CoroutineHolder::HoldCoroutine(
      Tween::EasyOut(Vector3{0, 0, 0}, Vector3{10, 0, 0}, on, 1.0f, [&] { endedAt = frame; }));
  xs.push_back(on->transform()->position().x);
  for (frame = 1; frame <= 5; ++frame) {
    world.Step();
    if (endedAt < 0) xs.push_back(on->transform()->position().x);
  }
  EXPECT_EQ(xs.size(), 5u);
  EXPECT_NEAR(xs[0], 1, 1e-4);
  EXPECT_NEAR(xs[1], 5, 1e-4);
  EXPECT_NEAR(xs[2], 9, 1e-4);
  EXPECT_NEAR(xs[3], 10, 1e-4);
  EXPECT_NEAR(xs[4], 10, 1e-4);
  EXPECT_EQ(endedAt, 5);
}

TEST(Tween, EasyInGoesBackAndZeroTimeDoesNotDivideByZero) {
  World world(World::Options{.deltaTime = 0.25f});
  GameObject* on = nullptr;
  world.LoadScene("S", [&](engine::Scene&) { on = GameObject::New("on"); });
  world.Step(2);
  bool ended = false;
  Corvale::Tools::CoroutineHolder::HoldCoroutine(
      Tween::EasyIn(Vector3{0, 0, 0}, Vector3{4, 0, 0}, on, 0.5f, [&] { ended = true; }));
  EXPECT_NEAR(on->transform()->position().x, 2, 1e-4);
  world.Step();
  EXPECT_NEAR(on->transform()->position().x, 0, 1e-4);
  EXPECT_FALSE(ended);
  world.Step();
  EXPECT_TRUE(ended);
  Corvale::Tools::CoroutineHolder::HoldCoroutine(
      Tween::EasyOut(Vector3{0, 0, 0}, Vector3{4, 0, 0}, on, 0.0f));
  EXPECT_FLOAT_EQ(on->transform()->position().x, 4);
}

TEST(Tween, StopsWhenTheObjectIsDestroyed) {
  World world;
  GameObject* on = nullptr;
  world.LoadScene("S", [&](engine::Scene&) { on = GameObject::New("on"); });
  world.Step();
  bool ended = false;
  Corvale::Tools::CoroutineHolder::HoldCoroutine(
      Tween::EasyOut(Vector3{0}, Vector3{1}, on, 1.0f, [&] { ended = true; }));
  engine::DestroyImmediate(on);
  world.Step(100);
  EXPECT_FALSE(ended);
  EXPECT_TRUE(world.Errors().empty());
}
