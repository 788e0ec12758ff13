// The Forest's steering feel, measured with injected touches at 60 frames a
// second on a 720p screen: a deliberate drag turns the view clearly but not
// past the object, and a tap with a little wobble still paints.
#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/SceneLoader.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/testing/World.h"
#include "src/Registration.h"
#include "src/game/colouring/ObjectColor.h"
#include "src/game/colouring/Painter.h"
#include "src/game/colouring/PartTouch.h"
#include "src/game/flow/GameMode.h"

using Corvale::Fablewick::GameMode;
using Corvale::Fablewick::ObjectColor;
using Corvale::Fablewick::Painter;
using Corvale::Fablewick::PartTouch;
using engine::Vector2;
using engine::Vector3;
using engine::testing::World;

namespace {

class ForestSteering : public ::testing::Test {
 protected:
  void SetUp() override {
    Corvale::RegisterAllTypes();
    engine::Scene& scene = world.LoadScene("Forest", nullptr);
    GameMode::Instance()->EventsTransition(nullptr, 1);
    ASSERT_TRUE(engine::SceneLoader::LoadFile("scenes/Forest.scene.json", scene));
    for (int i = 0; i < 60 * 12 && GameMode::Instance()->currentState() != GameMode::States::Paint;
         ++i)
      world.Step();
    ASSERT_EQ(GameMode::Instance()->currentState(), GameMode::States::Paint);
    world.Step(30);  // the steered camera settles on its target
    part = ObjectColor::Current()->Touches()[0].get();
  }

  engine::Camera* Cam() { return engine::Camera::main(); }

  // A point on the screen where a finger meets the part first.
  Vector2 OnPart() {
    const Vector3 c = Cam()->WorldToScreenPoint(part->transform()->position());
    for (int r = 0; r < 200; r += 8)
      for (int dx : {0, r, -r})
        for (int dy : {0, r, -r}) {
          Vector2 p(c.x + static_cast<float>(dx), c.y + static_cast<float>(dy));
          engine::RaycastHit hit;
          if (engine::Physics::Raycast(Cam()->ScreenPointToRay(p), hit) && hit.transform() &&
              hit.transform()->gameObject()->GetComponentInParent<PartTouch>() == part)
            return p;
        }
    ADD_FAILURE() << "the part is nowhere to be touched";
    return c;
  }

  World world;
  PartTouch* part = nullptr;
};

TEST_F(ForestSteering, AHalfSecondDragOf300PixelsTurnsTheViewClearlyButNotPastTheObject) {
  const engine::Quaternion before = Cam()->transform()->rotation();
  const std::string colour = part->CurrentColor();
  const Vector2 from = OnPart();
  world.TouchDown(0, from);
  world.Step();
  for (int i = 1; i <= 30; ++i) {  // 0.5 s at 60 frames a second
    world.TouchMove(0, from + Vector2(10.0f * static_cast<float>(i), 0));
    world.Step();
  }
  world.TouchUp(0, from + Vector2(300, 0));
  world.Step(60);  // the camera eases to the wanted pose
  const float turned = engine::Angle(before, Cam()->transform()->rotation());
  EXPECT_GT(turned, 15.0f) << "a deliberate drag turns the view";
  EXPECT_LT(turned, 60.0f) << "but not past the object";
  // The object is still well inside the view.
  const Vector3 s = Cam()->WorldToScreenPoint(ObjectColor::Current()->Target()->position());
  EXPECT_GT(s.x, 0.25f * 1280);
  EXPECT_LT(s.x, 0.75f * 1280);
  EXPECT_EQ(part->CurrentColor(), colour) << "a drag paints nothing";
}

TEST_F(ForestSteering, ATapWithFivePixelsOfWobbleStillPaints) {
  const engine::Quaternion before = Cam()->transform()->rotation();
  const Vector2 at = OnPart();
  world.TouchDown(0, at);
  world.Step();
  world.TouchMove(0, at + Vector2(3, 4));
  world.Step();
  world.TouchUp(0, at + Vector2(3, 4));
  world.Step();
  world.Step(90);  // the fill lands
  EXPECT_EQ(part->CurrentColor(), Painter::Instance()->CurrentColorRaw());
  EXPECT_LT(engine::Angle(before, Cam()->transform()->rotation()), 1.0f) << "a tap is no drag";
}

}  // namespace
