// The Farm's own scene behaviours; its objects are checked with every level's.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/assets/SceneLoader.h"
#include "engine/testing/World.h"
#include "src/Registration.h"
#include "src/game/GameMode.h"
#include "src/game/RandomStartAnimation.h"
#include "src/game/ShadowFollow.h"

using engine::GameObject;
using engine::Transform;
using engine::testing::World;

namespace {

class FarmScene : public ::testing::Test {
 protected:
  // Types are registered before the scene file is read, since the file names its components by
  // type. The file goes into the scene LoadScene returned, after the game mode has had its
  // transition. A failed ASSERT here keeps the test body from running, so the body may use
  // colourables unchecked.
  void SetUp() override {
    Corvale::RegisterAllTypes();
    engine::Scene& scene = world.LoadScene("Farm", nullptr);
    Corvale::Fablewick::GameMode::Instance()->EventsTransition(nullptr, 1);
    ASSERT_TRUE(engine::SceneLoader::LoadFile("scenes/Farm.scene.json", scene));
    ASSERT_TRUE(world.Errors().empty()) << world.Errors().front();
    colourables = world.Find("Colourables");
    ASSERT_NE(colourables, nullptr);
  }

  World world;
  // Points into the world's scene and owns nothing.
  GameObject* colourables = nullptr;
};

// The animals idle out of step on their own controller and every object's
// shadow stays on the ground under it while it hops.
TEST_F(FarmScene, AnimalsIdleAndShadowsFollowOnTheGround) {
  for (const char* name : {"Cow", "Pig", "Chicken"}) {
    GameObject* animal = colourables->transform()->Find(name)->gameObject();
    auto* animator = animal->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr) << name;
    ASSERT_NE(animator->runtimeAnimatorController(), nullptr) << name;
    EXPECT_NE(animal->GetComponent<Corvale::Tools::RandomStartAnimation>(), nullptr) << name;
  }
  world.StepSeconds(1.0f);
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
  for (Transform* t : colourables->transform()->children()) {
    GameObject* shadow = t->Find("Shadow") ? t->Find("Shadow")->gameObject() : nullptr;
    ASSERT_NE(shadow, nullptr) << t->gameObject()->name();
    ASSERT_NE(shadow->GetComponent<Corvale::Fablewick::ShadowFollow>(), nullptr);
    // The shadow sits under the object it belongs to, so it is lifted too unless ShadowFollow puts
    // it back during the next step.
    t->localPosition(t->localPosition() + engine::Vector3(0, 0.6f, 0));  // a hop
    world.Step();
    EXPECT_NEAR(shadow->transform()->position().y, 0.02f, 1e-3f) << t->gameObject()->name();
    EXPECT_NEAR(shadow->transform()->position().x, t->position().x, 1e-3f);
    // Takes the hop off the present position rather than restoring a saved one, so movement made
    // during the step is kept.
    t->localPosition(t->localPosition() - engine::Vector3(0, 0.6f, 0));
  }
  // The windmill's sails turn.
  GameObject* sails = world.Find("Sails");
  ASSERT_NE(sails, nullptr);
  ASSERT_NE(sails->GetComponent<engine::Animation>(), nullptr);
  const float before = sails->transform()->localEulerAngles().z;
  world.StepSeconds(0.5f);
  // More than 5 degrees in half a second, so a mean above 10 degrees a second; abs accepts either
  // direction.
  EXPECT_GT(std::abs(sails->transform()->localEulerAngles().z - before), 5.0f);
}

}  // namespace
