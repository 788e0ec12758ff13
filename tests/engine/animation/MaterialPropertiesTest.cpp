/*
 * Checks that animation curves on material properties end up in the renderer's property block,
 * while the Material that several renderers may share keeps its values.
 */
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Json.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshRenderer.h"
#include "engine/testing/World.h"

using namespace engine;

TEST(MaterialProperties, ClipsKeyARenderersBlockAndLeaveTheSharedMaterial) {
  engine::testing::World world;
  auto controller = AnimatorController::FromJson(Json::parse(R"({"layers": [{"states": [
      {"name": "Fill", "clip": {"curves": [
        {"type": "MeshRenderer", "property": "material._Color.g",
         "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
        {"type": "MeshRenderer", "property": "material._FillAmount",
         "keys": [{"time": 0, "value": 2}, {"time": 1, "value": 4}]}]}}]}]})"),
                                                 "fill");
  // Red with no green: the curve raises only green, so red in the block shows where the unkeyed
  // channels come from.
  auto shared = std::make_shared<Material>(Shader::Find("Unlit"));
  shared->color(Color(1, 0, 0, 1));
  MeshRenderer* renderer = nullptr;
  world.LoadScene("Fill", [&](Scene&) {
    auto* go = GameObject::New("Part");
    renderer = go->AddComponent<MeshRenderer>();
    renderer->sharedMaterial(shared);
    go->AddComponent<Animator>()->runtimeAnimatorController(controller);
  });
  // Halfway through the clip green is 0.5 of the way from 0 to 1, and the fill amount is halfway
  // from 2 to 4, at 3.
  world.StepSeconds(0.5f);
  MaterialPropertyBlock block;
  renderer->GetPropertyBlock(block, 0);
  EXPECT_NEAR(block.GetColor("_Color").g, 0.5f, 0.03f);
  EXPECT_NEAR(block.GetColor("_Color").r, 1.f, 1e-5f);  // other channels from the material
  EXPECT_NEAR(block.GetFloat("_FillAmount"), 3.f, 0.05f);
  // Writing to the material instead of the block would have turned this colour towards yellow.
  EXPECT_EQ(shared->color(), Color(1, 0, 0, 1));
  EXPECT_TRUE(world.Errors().empty());
}
