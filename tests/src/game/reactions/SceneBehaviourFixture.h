#pragma once
// Scenes for the small scene behaviours' tests: every game type registered,
// objects authored as scene JSON, as content authors them.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/testing/World.h"
#include "src/Registration.h"

namespace scenetest {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::testing::World;

/// Loads {"objects": [objects]} and fails the test on any error line.
inline void Load(World& world, const std::string& objects) {
  Corvale::RegisterAllTypes();
  world.LoadSceneJson("Behaviours", "{\"objects\": [" + objects + "]}");
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

template <class T>
T* Get(World& world, const std::string& object) {
  GameObject* go = world.Find(object);
  EXPECT_NE(go, nullptr) << object;
  return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace scenetest
