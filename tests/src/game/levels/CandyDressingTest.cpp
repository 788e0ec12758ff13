// The Candy level's living dressing as the level runs it: the gumball a finger
// sends rolling with its shadow under it, the lollipops swaying out of step, and
// the sprinkles of light each starting in their own time.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/testing/World.h"
#include "src/Registration.h"
#include "src/game/flow/GameMode.h"

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using engine::testing::World;

namespace {

// Loads the real Candy scene file for each test, so positions, names and timings below are those
// of the level and change with it.
class CandyDressing : public ::testing::Test {
 protected:
  void SetUp() override {
    Corvale::RegisterAllTypes();
    engine::Scene& scene = world.LoadScene("Candy", nullptr);
    // Reports a closing transition before the file is loaded, so the level's objects come to life
    // in the Transition phase instead of MainMenu.
    Corvale::Fablewick::GameMode::Instance()->EventsTransition(nullptr, 1);
    ASSERT_TRUE(engine::SceneLoader::LoadFile("scenes/Candy.scene.json", scene));
    ASSERT_TRUE(world.Errors().empty()) << world.Errors().front();
  }

  World world;
};

TEST_F(CandyDressing, APokedGumballRollsAwayWithItsShadowUnderIt) {
  world.Step();
  GameObject* ball = world.Find("Gumball");
  GameObject* shadow = world.Find("Gumball Shadow");
  ASSERT_NE(ball, nullptr);
  ASSERT_NE(shadow, nullptr);
  world.StepSeconds(0.5f);  // it settles on the icing
  const Vector3 before = ball->transform()->position();
  // The finger has to land on the ball as the main camera shows it, so the touch point is taken
  // from the ball's settled position.
  const Vector3 p = engine::Camera::main()->WorldToScreenPoint(before);
  world.TouchDown(0, {p.x, p.y});
  // One frame passes between touch and release; without it the input would go down and up within
  // the same frame.
  world.Step();
  world.TouchUp(0, {p.x, p.y});
  world.StepSeconds(1.0f);
  const Vector3 after = ball->transform()->position();
  EXPECT_GT(after.z - before.z, 0.3f) << "the gumball rolls away from the finger";
  EXPECT_GT(after.y, 0.2f) << "it stays on the icing";
  const Vector3 under = shadow->transform()->position();
  EXPECT_NEAR(under.x, after.x, 1e-3f);
  EXPECT_NEAR(under.z, after.z, 1e-3f);
  // A height of its own, not the ball's: the ball rests above 0.2 while the shadow stays at 0.03.
  EXPECT_NEAR(under.y, 0.03f, 1e-3f) << "the shadow stays on the ground";
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

TEST_F(CandyDressing, TheLollipopsSwayGentlyAndOutOfStep) {
  world.StepSeconds(1.0f);
  GameObject* group = world.Find("Swaying Lollipops");
  ASSERT_NE(group, nullptr);
  ASSERT_GE(group->transform()->childCount(), 4);
  std::set<int> angles;
  for (Transform* t : group->transform()->children()) {
    float z = t->localEulerAngles().z;
    // Angles may be reported from 0 to 360, so a lean of -3 can arrive as 357 and must be made
    // signed before it is compared with the limit.
    if (z > 180) z -= 360;
    EXPECT_LE(std::abs(z), 5.5f) << t->gameObject()->name();
    // Rounded to tenths of a degree, 2.34 becoming 23. The set drops equal values, so its size
    // counts the lollipops that lean visibly differently at this moment.
    angles.insert(static_cast<int>(std::lround(z * 10)));
  }
  EXPECT_GE(angles.size(), 3u) << "the lollipops would sway in step";
}

TEST_F(CandyDressing, EachSprinkleCloudStartsInItsOwnTime) {
  std::vector<engine::ParticleSystem*> sprinkles;
  for (const char* name : {"Sprinkles Pink", "Sprinkles Mint", "Sprinkles Lemon"}) {
    GameObject* go = world.Find(name);
    ASSERT_NE(go, nullptr) << name;
    sprinkles.push_back(go->GetComponent<engine::ParticleSystem>());
    ASSERT_NE(sprinkles.back(), nullptr) << name;
  }
  world.Step();
  // The last cloud starts two seconds in at the earliest.
  EXPECT_FALSE(sprinkles.back()->isPlaying());
  // Long enough for the latest start, and each cloud must have emitted as well as begun playing.
  world.StepSeconds(4.5f);
  for (auto* s : sprinkles) {
    EXPECT_TRUE(s->isPlaying()) << s->gameObject()->name();
    EXPECT_GT(s->particleCount(), 0) << s->gameObject()->name();
  }
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

}  // namespace
