// UI colours are animatable: a clip fades a graphic's alpha (one channel) or
// its whole colour, on each graphic type.
#include <gtest/gtest.h>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/testing/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;

namespace {

// Builds a clip that lowers color.a in a straight line from 1 to 0 over one second and plays it on
// a graphic of type T. The name in the clip is passed separately because it need not be T's own:
// the last call animates an Image through "Graphic".
template <class T>
void FadesOnItsOwnType(const char* type) {
  SCOPED_TRACE(type);
  engine::testing::World world;  // registers the engine's types, as the game's start does
  const std::string json = std::string(R"({"layers": [{"states": [{"name": "Fade", "clip": {
      "curves": [{"path": "Flash", "type": ")") +
                           type + R"(", "property": "color.a",
         "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}]}}]}]})";
  auto controller = AnimatorController::FromJson(Json::parse(json), "fade");
  T* graphic = nullptr;
  world.LoadScene("UI", [&](Scene&) {
    GameObject* canvas = uitest::NewCanvas("Canvas");
    graphic = uitest::NewElement("Flash", canvas, 0, 0, 100, 100)->AddComponent<T>();
    graphic->color(Color(1, 0.5f, 0.25f, 1));
    // The animator sits on the canvas, so the clip's path "Flash" names the child below it.
    canvas->AddComponent<Animator>()->runtimeAnimatorController(controller);
  });
  world.StepSeconds(0.5f);
  EXPECT_NEAR(graphic->color().a, 0.5f, 0.05f);
  EXPECT_NEAR(graphic->color().g, 0.5f, 1e-5f) << "other channels untouched";
  // 0.95 seconds in total, just short of the last key, where alpha should be about 0.05.
  world.StepSeconds(0.45f);
  EXPECT_LT(graphic->color().a, 0.1f);
  // The message is built only if the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

TEST(GraphicColorAnimation, AClipFadesTheAlphaOfEveryGraphicType) {
  FadesOnItsOwnType<Image>("Image");
  FadesOnItsOwnType<RawImage>("RawImage");
  FadesOnItsOwnType<Text>("Text");
  FadesOnItsOwnType<Image>("Graphic");
}

}  // namespace
