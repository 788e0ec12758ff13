#include <gtest/gtest.h>

#include "engine/testing/World.h"

namespace {

// Reparenting across scenes must not leave the object listed as a root of its new scene.
TEST(SceneReparent, AChildMovedIntoAnotherSceneIsNotAlsoARoot) {
  engine::testing::World world;
  world.LoadScene("Level", nullptr);
  auto* owner = engine::GameObject::New("Owner");
  auto* keeper = engine::GameObject::New("Keeper");
  engine::DontDestroyOnLoad(keeper);
  auto* child = engine::GameObject::New("Child");
  child->transform()->SetParent(keeper->transform());
  child->transform()->SetParent(owner->transform());
  EXPECT_EQ(child->scene(), owner->scene());
  EXPECT_EQ(owner->scene()->rootCount(), 1);
  engine::Destroy(owner);
  world.Step();
  EXPECT_EQ(world.engine().activeScene()->rootCount(), 0);
}

}  // namespace
