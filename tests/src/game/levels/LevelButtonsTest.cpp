#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"
#include "src/Registration.h"

using engine::GameObject;
using engine::Rect;
using engine::Vector3;
using engine::testing::World;

namespace {

struct ScreenCase {
  const char* name;
  int width, height;
  World::Options::Insets insets;
};

// A landscape phone with a notch and a home bar (844 x 390 at 2x), a 4:3
// tablet, a 5:4 screen (narrower still), and a wide phone with a notch on its
// other side.
const ScreenCase kScreens[] = {
    {"notched phone", 1688, 780, {94, 0, 94, 42}},
    {"4:3 tablet", 1024, 768, {0, 0, 0, 0}},
    {"5:4 screen", 1280, 1024, {0, 0, 0, 0}},
    {"wide notched phone", 2340, 1080, {0, 0, 120, 60}},
};

Rect OnScreen(GameObject* go) {
  Vector3 c[4];
  go->GetComponent<engine::RectTransform>()->GetWorldCorners(c);
  return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

bool Inside(const Rect& inner, const Rect& outer) {
  const float e = 0.5f;
  return inner.xMin() >= outer.xMin() - e && inner.yMin() >= outer.yMin() - e &&
         inner.xMax() <= outer.xMax() + e && inner.yMax() <= outer.yMax() + e;
}

// Loads a scene of the game at a screen size, then shows its UI panels as
// they are while the child paints and plays, laid out at once (a frame would
// hide again what the level's phase does not show).
void Open(World& world, const std::string& scene, const std::vector<std::string>& show) {
  engine::Scene& s = world.LoadScene(scene, nullptr);
  ASSERT_TRUE(engine::SceneLoader::LoadFile("scenes/" + scene + ".scene.json", s));
  world.Step();
  for (const std::string& name : show) {
    GameObject* go = world.Find(name);
    ASSERT_NE(go, nullptr) << name;
    go->SetActive(true);
  }
  engine::UIModule::Current()->Layout();
}

}  // namespace

TEST(LevelButtons, StayInTheSafeAreaAndThePaletteClearOfTheDoneButton) {
  Corvale::RegisterAllTypes();
  const std::vector<std::string> buttons = {"Home", "Palette",      "Recipes",
                                            "Done", "Reaction Row", "Shutter"};
  for (const char* level : {"Forest", "Underwater", "Candy", "Farm"}) {
    for (const ScreenCase& c : kScreens) {
      SCOPED_TRACE(std::string(level) + " on a " + c.name);
      World::Options o;
      o.screenWidth = c.width;
      o.screenHeight = c.height;
      o.safeInsets = c.insets;
      World world(o);
      Open(world, level, {"Paint UI", "Free Play UI", "Photo Panel"});
      const Rect safe = engine::Screen::safeArea();
      for (const std::string& name : buttons) {
        GameObject* go = world.Find(name);
        ASSERT_NE(go, nullptr) << name;
        EXPECT_TRUE(Inside(OnScreen(go), safe)) << name << " reaches out of the safe area";
      }
      const Rect palette = OnScreen(world.Find("Palette")), done = OnScreen(world.Find("Done"));
      EXPECT_LT(palette.xMax(), done.xMin()) << "the palette runs into the done button";
    }
  }
}

TEST(MenuButtons, StayInTheSafeArea) {
  Corvale::RegisterAllTypes();
  for (const ScreenCase& c : kScreens) {
    SCOPED_TRACE(c.name);
    World::Options o;
    o.screenWidth = c.width;
    o.screenHeight = c.height;
    o.safeInsets = c.insets;
    World world(o);
    Open(world, "Menu", {});
    const Rect safe = engine::Screen::safeArea();
    for (const char* name : {"Turn Left", "Turn Right", "Play Forest", "Grown-ups"}) {
      GameObject* go = world.Find(name);
      ASSERT_NE(go, nullptr) << name;
      EXPECT_TRUE(Inside(OnScreen(go), safe)) << name << " reaches out of the safe area";
    }
  }
}
