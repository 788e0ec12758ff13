// The way in as the GL renderer draws it: the start-up curtain, the menu on
// two of its groups, the transition closing and closed, the grown-ups panel
// and the parental gate over it. With FABLEWICK_MENU_SNAPSHOT_DIR set, the
// pictures are written there as PNG at 1280 x 720 (else a small screen keeps
// the test quick).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/World.h"
#include "src/Registration.h"
#include "src/navigation/Transition.h"
#include "tests/engine/render/RenderTestScene.h"
#include "tests/src/navigation/FromTheStart.h"

using Corvale::Tools::Transition;
using Corvale::Tools::TransitionEvent;
using Corvale::Tools::TransitionState;
using engine::Color;

namespace {

const char* SnapshotDir() {
  return std::getenv("FABLEWICK_MENU_SNAPSHOT_DIR");
}

class MenuScreenshots : public ::testing::Test {
 protected:
  MenuScreenshots() : world(Opts()) {}

  static engine::testing::World::Options Opts() {
    auto o = SnapshotDir() ? rendertest::GLOptions(1280, 720) : rendertest::GLOptions(320, 180);
    o.deltaTime = 1.0f / 15.0f;
    return o;
  }
  int W() const { return SnapshotDir() ? 1280 : 320; }
  int H() const { return SnapshotDir() ? 720 : 180; }

  engine::Texture2D Shot(const std::string& name) {
    engine::Texture2D shot = rendertest::ReadScreen(W(), H());
    if (const char* dir = SnapshotDir()) {
      auto png = shot.EncodeToPNG();
      std::ofstream(std::filesystem::path(dir) / (name + ".png"), std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()),
                 static_cast<std::streamsize>(png.size()));
    }
    return shot;
  }
  // The pixel at a fraction of the screen (origin bottom-left).
  static Color At(const engine::Texture2D& shot, float fx, float fy) {
    return shot.GetPixel(static_cast<int>(fx * static_cast<float>(shot.width())),
                         static_cast<int>(fy * static_cast<float>(shot.height())));
  }

  bool StepUntil(const std::function<bool()>& done, float seconds) {
    const int frames = static_cast<int>(seconds * 15);
    for (int i = 0; i < frames && !done(); ++i) {
      world.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the loader's worker
    }
    return done();
  }
  std::string Active() { return world.engine().activeScene()->name(); }

  void Tap(const std::string& name) { navtest::TapMiddle(world, name); }

  engine::testing::World world;
};

bool Reddish(Color c) {
  return c.r > 0.7f && c.g < 0.6f && c.b < 0.6f;
}

}  // namespace

TEST_F(MenuScreenshots, CurtainMenuTransitionAndGrownUpsCorner) {
  if (!world.hasGL()) GTEST_SKIP() << "no offscreen GL here";
  Corvale::RegisterAllTypes();
  engine::Scene& scene = world.LoadScene("Start", nullptr);
  ASSERT_TRUE(engine::SceneLoader::LoadFile("scenes/Start.scene.json", scene));

  // The curtain: the painted banner over a soft sky.
  world.StepSeconds(0.75f);
  engine::Texture2D curtain = Shot("start_curtain");
  EXPECT_TRUE(Reddish(At(curtain, 0.5f, 0.62f))) << "the banner across the middle";
  EXPECT_GT(At(curtain, 0.5f, 0.97f).b, 0.8f) << "sky at the top";

  // The menu, on the Forest and then on the next group.
  ASSERT_TRUE(StepUntil([&] { return world.Find("Start Curtain") == nullptr; }, 4));
  world.StepSeconds(1.0f);
  engine::Texture2D forest = Shot("menu_forest");
  // Beside the white triangle, on the button's disc.
  const Color play = At(forest, 0.5f - 55.0f / 1280.0f, 120.0f / 720.0f);
  EXPECT_GT(play.g, play.r + 0.2f) << "the green play button";
  Tap("Turn Right");
  world.StepSeconds(1.6f);
  engine::Texture2D underwater = Shot("menu_underwater");
  int changed = 0;
  for (int i = 1; i < 10; ++i)
    for (int j = 3; j < 8; ++j) {
      Color a = At(forest, i / 10.0f, j / 10.0f), b = At(underwater, i / 10.0f, j / 10.0f);
      changed += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.2f;
    }
  EXPECT_GT(changed, 5) << "another group of scenery";

  // The grown-ups corner, and the gate in front of its support mail.
  Tap("Grown-ups");
  world.Step(2);
  Shot("menu_grownups");
  Tap("Support");
  world.Step(3);
  engine::Texture2D gate = Shot("menu_grownups_gate");
  EXPECT_LT(At(gate, 0.02f, 0.5f).g, 0.5f) << "the menu is dimmed below the gate";
  world.PressKey(engine::KeyCode::Escape);
  world.Step(2);
  world.PressKey(engine::KeyCode::Escape);
  world.Step(2);
  ASSERT_FALSE(world.Find("Grown-ups Panel")->activeSelf());

  // Back to the Forest group and into the level: the curtains close over the menu.
  Tap("Turn Left");
  world.StepSeconds(1.6f);
  bool closed = false;
  Transition::Instance()->transitionEvent += Transition::Listener::Keyed(
      &closed, [&closed](const engine::Object*, const TransitionEvent& e) {
        if (e.state() == TransitionState::Closed) closed = true;
      });
  Tap("Play Forest");
  world.StepSeconds(0.3f);
  engine::Texture2D closing = Shot("transition_closing");
  EXPECT_TRUE(Reddish(At(closing, 0.5f, 0.5f)) == false) << "the middle is still open";
  ASSERT_TRUE(StepUntil([&] { return closed; }, 2));
  engine::Texture2D shut = Shot("transition_closed");
  for (float fx : {0.1f, 0.45f, 0.55f, 0.9f}) {
    Color c = At(shut, fx, 0.5f);
    EXPECT_GT(c.r, c.g + 0.15f) << "curtain at " << fx;
  }
  ASSERT_TRUE(
      StepUntil([&] { return Active() == "Forest" && !Transition::Instance()->loading; }, 8));
  world.Step();
  Shot("forest_home_button");
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}
