// Every level's taps answered as a child hears them: a blop for a colour, a
// paint swish for a fill, a boop (and a wobble, no fill) where nothing mixes,
// the fanfare and sparkles when the last object is done, a tap for a mode and
// a click for the shutter; and a music loop of its own under the ambience.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/testing/World.h"
#include "engine/ui/Button.h"
#include "src/Registration.h"
#include "src/game/album/Galerie.h"
#include "src/game/colouring/ColorButton.h"
#include "src/game/colouring/ObjectColor.h"
#include "src/game/colouring/PaintEnd.h"
#include "src/game/colouring/Painter.h"
#include "src/game/colouring/PartTouch.h"
#include "src/game/flow/Coordinator.h"
#include "src/game/flow/GameMode.h"
#include "src/game/reactions/ReactionButton.h"
#include "src/game/reactions/Reactions.h"
#include "tests/src/game/levels/LevelTestKit.h"

using Corvale::Fablewick::ColorButton;
using Corvale::Fablewick::Coordinator;
using Corvale::Fablewick::GameMode;
using Corvale::Fablewick::ObjectColor;
using Corvale::Fablewick::Painter;
using Corvale::Fablewick::PartTouch;
using Corvale::Fablewick::ReactionButton;
using Corvale::Fablewick::Reactions;
using engine::GameObject;
using engine::Vector2;
using engine::testing::World;
using Phase = GameMode::States;

namespace {

class LevelSounds : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    Corvale::RegisterAllTypes();
    engine::Scene& scene = world.LoadScene(GetParam(), nullptr);
    GameMode::Instance()->EventsTransition(nullptr, 1);
    ASSERT_TRUE(engine::SceneLoader::LoadFile("scenes/" + GetParam() + ".scene.json", scene));
    ASSERT_TRUE(world.Errors().empty()) << world.Errors().front();
  }

  // The one-shot sources now playing a clip whose name holds what.
  int Playing(const std::string& what) {
    int n = 0;
    world.engine().ForEachObject([&](GameObject* go) {
      auto* s = go->GetComponent<engine::AudioSource>();
      if (s && s->isPlaying() && !s->loop && s->clip() &&
          s->clip()->name().find(what) != std::string::npos)
        ++n;
    });
    return n;
  }

  // Taps at a point and lets the answer start (a source counts from the next frame).
  void Tap(Vector2 at) {
    leveltest::Tap(world, at);
    world.Step();
  }

  Vector2 ButtonOf(const std::string& colour) {
    Vector2 at(-1);
    world.engine().ForEachObject([&](GameObject* go) {
      if (auto* b = go->GetComponent<ColorButton>(); b && b->colorToUse == colour)
        at = leveltest::UiMiddle(go);
    });
    return at;
  }

  Vector2 ModeButton(Reactions::Actions action) {
    Vector2 at(-1);
    world.engine().ForEachObject([&](GameObject* go) {
      if (auto* b = go->GetComponent<ReactionButton>(); b && b->action == action)
        at = leveltest::UiMiddle(go);
    });
    return at;
  }

  World world;
};

// The level's own music loops quietly beside its ambience.
TEST_P(LevelSounds, AMusicLoopOfItsOwnPlaysUnderTheAmbience) {
  world.Step();
  GameObject* music = world.Find("Music");
  GameObject* ambience = world.Find("Ambience");
  ASSERT_TRUE(music && ambience);
  auto* m = music->GetComponent<engine::AudioSource>();
  auto* a = ambience->GetComponent<engine::AudioSource>();
  ASSERT_TRUE(m && a && m->clip() && a->clip());
  EXPECT_TRUE(m->loop && m->isPlaying());
  EXPECT_TRUE(a->loop && a->isPlaying());
  std::string level = GetParam();
  std::transform(level.begin(), level.end(), level.begin(), ::tolower);
  EXPECT_NE(m->clip()->name().find(level + "_music"), std::string::npos) << m->clip()->name();
  EXPECT_LT(m->volume, 0.3f) << "quiet";
  EXPECT_GT(m->clip()->length(), 4.0f) << "a tune, not a jingle";
}

// Painting: each colour tap blops (the one already chosen too, and not the
// default choice at the start); a fill swishes; a touch that mixes nothing
// boops and wobbles the part, with no fill and no swish.
TEST_P(LevelSounds, ColourTapsAndTouchesThatMixNothingAreHeard) {
  ASSERT_TRUE(leveltest::StepUntil(
      world, [] { return GameMode::Instance()->currentState() == Phase::Paint; }, 900));
  world.Step(30);  // the steered camera settles on its target
  EXPECT_EQ(Playing("blop"), 0) << "the default colour is chosen silently";

  const std::string colour = "red";
  const Vector2 button = ButtonOf(colour);
  ASSERT_GE(button.x, 0);
  Tap(button);
  EXPECT_EQ(Playing("blop"), 1) << "a colour tap";
  ASSERT_EQ(Painter::Instance()->CurrentColorRaw(), colour);
  world.Step(20);
  Tap(button);
  EXPECT_EQ(Playing("blop"), 1) << "the colour already chosen is answered too";

  PartTouch* part = ObjectColor::Current()->Touches().at(0).get();
  engine::Camera* cam = engine::Camera::main();
  const int w = engine::Screen::width(), h = engine::Screen::height();
  Vector2 at(-1);
  const leveltest::DrawnBox box(part, cam);
  for (int j = 1; j < 12 && at.x < 0; ++j)
    for (int i = 1; i < 12 && at.x < 0; ++i)
      if (leveltest::Reaches(part, cam, box.Grid(i, j), w, h)) at = box.Grid(i, j);
  ASSERT_GE(at.x, 0) << "the part is somewhere to touch";
  world.Step(30);  // the blops end
  Tap(at);
  EXPECT_EQ(Playing("swish"), 1) << "a fill";
  EXPECT_EQ(Playing("boop"), 0);
  ASSERT_TRUE(leveltest::StepUntil(
      world, [&] { return leveltest::FillLanded(part, colour); }, 90));
  world.Step(30);

  const engine::Vector3 rest = part->transform()->localScale();
  Tap(at);  // red on red: no recipe changes it
  EXPECT_EQ(Playing("boop"), 1) << "nothing mixed";
  EXPECT_EQ(Playing("swish"), 0) << "and no paint sound";
  EXPECT_FALSE(part->Running()) << "no fill";
  EXPECT_EQ(part->CurrentColor(), colour);
  float most = 0;
  for (int i = 0; i < 20; ++i) {
    world.Step();
    most = std::max(most, std::abs(part->transform()->localScale().y - rest.y));
  }
  EXPECT_GT(most, 0.01f) << "the part wobbles";
  world.Step(30);
  EXPECT_NEAR(part->transform()->localScale().y, rest.y, 1e-4f) << "and comes to rest";
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// The last object done: the fanfare and a sparkle over each object done,
// one after another along the final flight. Free play: a tap for each mode
// and a click for the shutter.
TEST_P(LevelSounds, TheFinaleAndFreePlayTapsAreHeard) {
  ASSERT_TRUE(leveltest::StepUntil(
      world, [] { return GameMode::Instance()->currentState() == Phase::Paint; }, 900));
  ObjectColor* first = ObjectColor::Current();
  ASSERT_NE(first, nullptr);
  engine::FindObjectOfType<Corvale::Fablewick::PaintEnd>()->SwitchToCamera();
  ASSERT_TRUE(first->Finished());
  ASSERT_TRUE(leveltest::StepUntil(
      world, [] { return GameMode::Instance()->currentState() == Phase::Paint; }, 600));
  Coordinator::Instance()->SwitchToEnd();  // as if the first had been the last
  world.Step();
  EXPECT_EQ(Playing("fanfare"), 1);
  auto sparkles = [&] {
    int n = 0;
    world.engine().ForEachObject([&](GameObject* go) {
      if (go->name().find("Sparkle") == std::string::npos || go->transform()->parent()) return;
      if (auto* ps = go->GetComponent<engine::ParticleSystem>(); ps && ps->particleCount() > 0) ++n;
    });
    return n;
  };
  ASSERT_TRUE(leveltest::StepUntil(
      world, [&] { return sparkles() > 0; }, 30))
      << "a sparkle over the object done";
  world.Step(150);
  EXPECT_EQ(sparkles(), 0) << "only the objects done sparkle, once each";

  ASSERT_TRUE(leveltest::StepUntil(
      world, [] { return GameMode::Instance()->currentState() == Phase::EndStatic; }, 600))
      << "the final flight ends in free play";
  world.Step(2);
  ASSERT_EQ(Reactions::Instance()->CurrentAction(), Reactions::Actions::Touch);
  EXPECT_EQ(Playing("tap"), 0) << "the hand is chosen silently";
  for (auto mode :
       {Reactions::Actions::Throw, Reactions::Actions::Touch, Reactions::Actions::Camera}) {
    const Vector2 at = ModeButton(mode);
    ASSERT_GE(at.x, 0) << Reactions::Name(mode);
    world.Step(20);
    Tap(at);
    EXPECT_EQ(Reactions::Instance()->CurrentAction(), mode);

    EXPECT_EQ(Playing("tap"), 1) << Reactions::Name(mode);
  }
  GameObject* shutter = world.Find("Shutter");
  ASSERT_TRUE(shutter && shutter->activeInHierarchy());
  Tap(leveltest::UiMiddle(shutter));
  EXPECT_EQ(Playing("shutter"), 1);

  // The album's arrows answer too; the modes wait for the photos to be saved.
  ASSERT_TRUE(leveltest::WaitForPhotos(world, 1));
  Tap(leveltest::UiMiddle(shutter));  // a second photo, so both arrows have a page to go to
  ASSERT_TRUE(leveltest::WaitForPhotos(world, 2));
  const Vector2 viewer = ModeButton(Reactions::Actions::Viewer);
  ASSERT_GE(viewer.x, 0);
  world.Step(30);
  Tap(viewer);
  ASSERT_EQ(Reactions::Instance()->CurrentAction(), Reactions::Actions::Viewer);
  auto* galerie = engine::FindObjectOfType<Corvale::Fablewick::Galerie>();
  ASSERT_NE(galerie, nullptr);
  for (engine::Button* arrow : {galerie->BT_next.get(), galerie->BT_prev.get()}) {
    world.Step(60);
    ASSERT_TRUE(arrow && arrow->gameObject()->activeInHierarchy());
    Tap(leveltest::UiMiddle(arrow->gameObject()));
    EXPECT_EQ(Playing("tap"), 1) << arrow->gameObject()->name();
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSounds,
                         ::testing::Values("Forest", "Underwater", "Candy", "Farm"),
                         [](const auto& info) { return info.param; });

}  // namespace
