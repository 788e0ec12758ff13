// The test reef carries every small scene behaviour; loaded and run headless
// for a few seconds, with a key press and taps, it logs no error line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "src/Registration.h"
#include "tests/src/game/reactions/SceneBehaviourFixture.h"

using namespace scenetest;

TEST(SceneBehavioursScene, EveryBehaviourLoadsAndRunsWithoutAnErrorLine) {
  Corvale::RegisterAllTypes();
  World world;
  engine::Scene& scene = world.LoadScene("SceneBehaviours", nullptr);
  ASSERT_TRUE(engine::SceneLoader::LoadFile("scenes/tests/SceneBehaviours.scene.json", scene));
  ASSERT_TRUE(world.Errors().empty()) << world.Errors().front();

  // Every behaviour of the set is on some object of the scene.
  const std::vector<std::string> types = {"Corvale.Fablewick.AnimationLauncher",
                                          "Corvale.Fablewick.AudioLauncher",
                                          "Corvale.Fablewick.ParticleInstantiate",
                                          "Corvale.Fablewick.ParticleStartTimer",
                                          "Corvale.Fablewick.OnClick",
                                          "Corvale.Fablewick.ShadowFollow",
                                          "AnimateUV",
                                          "WaterEffect",
                                          "TestFishMovement",
                                          "CameraFacingBillboard",
                                          "animChildLancher",
                                          "enableAnimator",
                                          "LaunchAnim",
                                          "RandomTimeAnimation",
                                          "Corvale.Tools.RandomStartAnimation",
                                          "ParticleActivate",
                                          "bounceBall",
                                          "BurstParticleOnKeyPressed"};
  auto& reg = engine::TypeRegistry::Instance();
  for (const std::string& type : types) {
    bool found = false;
    for (GameObject* go : scene.AllObjects())
      for (const auto& c : go->components())
        if (const auto* info = reg.FindFor(*c); info && info->name() == type) found = true;
    EXPECT_TRUE(found) << type;
  }

  world.StepSeconds(1.0f);
  world.PressKey(engine::KeyCode::Space);
  // Tap the ball, the shell and the fish where the camera sees them.
  auto* cam = world.Find("Main Camera")->GetComponent<engine::Camera>();
  for (const char* name : {"Ball", "Shell", "Fish"}) {
    Vector3 p = cam->WorldToScreenPoint(world.Find(name)->transform()->position());
    world.TouchDown(0, {p.x, p.y});
    world.Step();
    world.TouchUp(0, {p.x, p.y});
    world.Step();
  }
  world.StepSeconds(3.0f);
  EXPECT_TRUE(world.Find("Lamp")->activeSelf());    // the shell's press ran its launcher
  EXPECT_TRUE(world.Find("School")->activeSelf());  // the reef's clip event
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}
