// The reaction service: modes and panels, the reaction buttons, the throw,
// the ball's contacts and the touch reactions of free play.
#include "src/game/reactions/Reactions.h"

#include <gtest/gtest.h>

#include "engine/physics/Collision.h"
#include "engine/ui/Button.h"
#include "src/game/colouring/PaintEnd.h"
#include "src/game/reactions/ReactionButton.h"
#include "tests/src/game/reactions/ReactionsFixture.h"

using namespace reactiontest;
using Corvale::Fablewick::ReactionButton;

namespace {

TEST(Reactions, EachModeShowsItsOwnPanelOnly) {
  struct Case {
    Actions from, to;
    bool camera, viewer;
  } cases[] = {
      {Actions::None, Actions::Camera, true, false},
      {Actions::Camera, Actions::Touch, false, false},
      {Actions::Camera, Actions::Viewer, false, true},
      {Actions::Viewer, Actions::Camera, true, false},
      {Actions::Viewer, Actions::Throw, false, false},
      {Actions::Touch, Actions::None, false, false},
  };
  for (const Case& c : cases) {
    World world;
    FreePlay f;
    world.LoadScene("Level", [&](engine::Scene&) { f = MakeFreePlay(); });
    EnterFreePlay(world);
    f.reactions->CurrentAction(c.from);
    world.ClearLog();
    f.reactions->CurrentAction(c.to);
    const std::string label = std::string(Reactions::Name(c.from)) + " to " + Reactions::Name(c.to);
    EXPECT_EQ(f.camera->activeSelf(), c.camera) << label;
    EXPECT_EQ(f.viewer->activeSelf(), c.viewer) << label;
    EXPECT_TRUE(world.LogContains(std::string("Selected : ") + Reactions::Name(c.to))) << label;
    // The same mode again changes nothing, not even a line.
    world.ClearLog();
    f.reactions->CurrentAction(c.to);
    EXPECT_EQ(world.LogCount("Selected : "), 0) << label;
  }
}

TEST(Reactions, TheServiceIsOnInTheLastPhaseOnlyAndPlaysItsRecords) {
  World world;
  FreePlay f;
  GameObject* row = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    f = MakeFreePlay();
    row = GameObject::New("Reaction Row");
    row->SetActive(false);
    f.reactions->onShow.item = row;
    f.reactions->onShow.trigger = "enable";
    f.reactions->onHide.item = row;
    f.reactions->onHide.trigger = "disable";
  });
  EnterPaint(world);
  EXPECT_FALSE(f.reactions->enabled());
  EXPECT_FALSE(row->activeSelf());
  GameMode::Instance()->ChangeState(GameMode::States::EndStatic);
  EXPECT_TRUE(f.reactions->enabled());
  EXPECT_TRUE(row->activeSelf());
  GameMode::Instance()->ChangeState(GameMode::States::Paint);
  EXPECT_FALSE(row->activeSelf());
}

TEST(ReactionButton, TheDefaultSelectsItsModeAndADeselectPlaysOnceAnotherIsChosen) {
  World world;
  FreePlay f;
  ReactionButton *hand = nullptr, *ball = nullptr;
  GameObject* handRing = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    f = MakeFreePlay();
    handRing = GameObject::New("Hand Ring");
    hand = GameObject::New("Hand")->AddComponent<ReactionButton>();
    hand->action = Actions::Touch;
    hand->defaultButton = true;
    hand->onClick = {};
    hand->onClick.item = handRing;
    hand->onClick.trigger = "enable";
    hand->onDeselect.item = handRing;
    hand->onDeselect.trigger = "disable";
    GameObject* go = GameObject::New("Ball");
    ball = go->AddComponent<ReactionButton>();
    ball->button = go->AddComponent<engine::Button>();
    ball->action = Actions::Throw;
  });
  EnterFreePlay(world);
  EXPECT_EQ(f.reactions->CurrentAction(), Actions::Touch);
  EXPECT_TRUE(handRing->activeSelf());
  // The button's click reaches OnClick.
  ball->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
  world.Step(2);
  EXPECT_EQ(f.reactions->CurrentAction(), Actions::Throw);
  EXPECT_FALSE(handRing->activeSelf());
}

// Clicking the button of the current mode changes nothing, but a press in
// progress is cancelled: the armed throw throws nothing.
TEST(ReactionButton, TheCurrentModesButtonOnlyCancelsPointers) {
  World world;
  FreePlay f;
  ReactionButton* ball = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    f = MakeFreePlay();
    ball = GameObject::New("Ball")->AddComponent<ReactionButton>();
    ball->action = Actions::Throw;
  });
  EnterFreePlay(world);
  ball->OnClick();
  world.TouchDown(0, kCentre);
  world.Step();
  ASSERT_TRUE(f.reactions->Processed());
  world.ClearLog();
  ball->OnClick();
  EXPECT_FALSE(f.reactions->Processed());
  EXPECT_EQ(world.LogCount("Selected : "), 0);
  world.TouchUp(0, kCentre);
  world.Step(2);
  EXPECT_EQ(Balls(world), 0);
  EXPECT_EQ(f.reactions->CurrentAction(), Actions::Throw);
}

TEST(Reactions, AHeldFingerArmsOneThrowAndTheBallFliesOnRelease) {
  World world;
  FreePlay f;
  world.LoadScene("Level", [&](engine::Scene&) { f = MakeFreePlay(); });
  EnterFreePlay(world);
  f.reactions->CurrentAction(Actions::Throw);
  world.TouchDown(0, kCentre);
  world.Step();
  EXPECT_TRUE(f.reactions->Processed());
  for (int i = 0; i < 5; ++i) {
    world.TouchMove(0, kCentre);
    world.Step();
  }
  EXPECT_EQ(Balls(world), 0) << "nothing on press";
  world.TouchUp(0, kCentre);
  world.Step(2);
  EXPECT_EQ(Balls(world), 1);
  EXPECT_FALSE(f.reactions->Processed());
  // A new press arms again.
  world.TouchDown(0, kCentre);
  world.Step();
  world.TouchUp(0, kCentre);
  world.Step(2);
  EXPECT_EQ(Balls(world), 2);
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

TEST(Reactions, NoBallIsThrownByACancelWithoutATemplateOrOutsideTheLastPhase) {
  struct Case {
    const char* name;
    bool withBall;
    bool freePlay;
    bool cancel;
  } cases[] = {
      {"a cancel", true, true, true},
      {"no template", false, true, false},
      {"in Paint", true, false, false},
  };
  for (const Case& c : cases) {
    World world;
    FreePlay f;
    world.LoadScene(
        "Level", [&](engine::Scene&) { f = MakeFreePlay(c.withBall ? BallTemplate() : nullptr); });
    if (c.freePlay)
      EnterFreePlay(world);
    else
      EnterPaint(world);
    f.reactions->CurrentAction(Actions::Throw);
    world.TouchDown(0, kCentre);
    world.Step();
    if (c.cancel)
      world.TouchCancel(0, kCentre);
    else
      world.TouchUp(0, kCentre);
    world.Step(2);
    EXPECT_EQ(Balls(world), 0) << c.name;
    EXPECT_FALSE(f.reactions->Processed()) << c.name << ": re-armed";
  }
}

TEST(Reactions, ABallIsNeverSmallerThanItsTemplateNorMoreThanTwiceItsSize) {
  World world;
  FreePlay f;
  world.LoadScene("Level", [&](engine::Scene&) { f = MakeFreePlay(BallTemplate(0.5f)); });
  EnterFreePlay(world);
  f.reactions->CurrentAction(Actions::Throw);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 40; ++i) {
    world.TouchDown(0, kCentre);
    world.Step();
    world.TouchUp(0, kCentre);
    world.Step();
  }
  // Once they have left the camera, where they are kept small.
  world.Step(120);
  world.engine().ForEachObject([&](GameObject* go) {
    auto* paper = go->GetComponent<PushPaper>();
    if (!paper || !go->activeInHierarchy()) return;
    EXPECT_FALSE(paper->Near());
    const float s = go->transform()->localScale().x;
    lo = std::min(lo, s);
    hi = std::max(hi, s);
    EXPECT_FLOAT_EQ(go->transform()->localScale().y, s);
  });
  EXPECT_GE(lo, 0.5f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_GT(hi - lo, 0.2f) << "sizes are drawn, not fixed";
}

// A ball starts where the throw starts (the camera and the offset), and the
// first frame it is drawn it is a ball on its way, not a wall at the bottom of
// the screen: at most a fifth of the view's height across, for the smallest
// and the largest size and an off-centre throw; it grows to its size as it goes.
TEST(Reactions, AThrownBallStartsAtTheThrowAndCoversAFifthOfTheViewAtMost) {
  for (const float scale : {0.5f, 2.0f}) {
    for (const Vector2 at : {kCentre, Vector2(1100, 150)}) {
      World world;
      FreePlay f;
      world.LoadScene("Level", [&](engine::Scene&) { f = MakeFreePlay(BallTemplate(scale)); });
      EnterFreePlay(world);
      f.reactions->scaleBall.min = f.reactions->scaleBall.max = 1;
      f.reactions->CurrentAction(Actions::Throw);
      world.TouchDown(0, at);
      world.Step();
      world.TouchUp(0, at);
      GameObject* ball = nullptr;
      for (int i = 0; i < 3 && !ball; ++i) {
        world.Step();
        world.engine().ForEachObject([&](GameObject* go) {
          if (go->GetComponent<PushPaper>() && go->activeInHierarchy()) ball = go;
        });
      }
      ASSERT_NE(ball, nullptr);
      engine::Camera* cam = engine::Camera::main();
      const Vector3 start = cam->transform()->position() + f.reactions->ballOffset;
      EXPECT_LT(glm::length(ball->transform()->position() - start), 1.0f)
          << "at most a frame's flight from where the throw starts";
      for (int frame = 0; frame < 30; ++frame) {
        const Vector3 d = ball->transform()->position() - cam->transform()->position();
        const float ahead = glm::dot(d, cam->transform()->forward());
        if (ahead > cam->nearClipPlane) {
          const float view = 2 * ahead * std::tan(glm::radians(cam->fieldOfView) / 2);
          EXPECT_LE(ball->transform()->localScale().x / view, 0.201f)
              << "scale " << scale << " at " << at.x << "," << at.y << ", frame " << frame;
        }
        if (frame == 0)  // Still low, where a hand lets it go.
          EXPECT_LT(cam->WorldToScreenPoint(ball->transform()->position()).y, at.y);
        world.Step();
      }
      for (int i = 0; i < 120 && ball->GetComponent<PushPaper>()->Near(); ++i) world.Step();
      EXPECT_FLOAT_EQ(ball->transform()->localScale().x, scale) << "grown to its size";
    }
  }
}

// A ball starts at the camera, so something just in front of it is hit too.
TEST(PushPaper, ABallThrownAtSomethingNearTheCameraHitsIt) {
  World world;
  GameObject* marker = nullptr;
  FreePlay f;
  world.LoadScene("Level", [&](engine::Scene&) {
    f = MakeFreePlay();
    // Its front 0.5 m ahead of the camera, well short of where a ball's full size
    // would cover a fifth of the view.
    MakeReactive("Toy", Vector3(0, -1, -8), &marker);
  });
  EnterFreePlay(world);
  f.reactions->CurrentAction(Actions::Throw);
  const engine::Vector3 toy = engine::Camera::main()->WorldToScreenPoint({0, -1, -8});
  world.TouchDown(0, Vector2(toy.x, toy.y));
  world.Step();
  world.TouchUp(0, Vector2(toy.x, toy.y));
  for (int i = 0; i < 60 && !marker->activeSelf(); ++i) world.Step();
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// A thrown ball flies at what was touched; meeting a child part, it makes the
// object on top of the hierarchy react.
TEST(PushPaper, ABallThatHitsAChildPartMakesTheObjectReact) {
  World world;
  GameObject* marker = nullptr;
  FreePlay f;
  world.LoadScene("Level", [&](engine::Scene&) {
    f = MakeFreePlay();
    MakeReactive("Toy", Vector3(0, -1, 0), &marker);
  });
  EnterFreePlay(world);
  f.reactions->CurrentAction(Actions::Throw);
  world.TouchDown(0, kCentre);
  world.Step();
  world.TouchUp(0, kCentre);
  for (int i = 0; i < 60 && !marker->activeSelf(); ++i) world.Step();
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// With onlyOnce the first reactive contact counts alone; without it every
// contact with a reactive object makes it react again. Contacts with an
// object that does not react are ignored either way.
TEST(PushPaper, OnlyOnceLetsTheFirstReactiveContactCountAlone) {
  for (bool onlyOnce : {true, false}) {
    World world;
    GameObject *ma = nullptr, *mb = nullptr;
    ReactionTouch *a = nullptr, *b = nullptr;
    GameObject* plain = nullptr;
    PushPaper* ball = nullptr;
    world.LoadScene("Level", [&](engine::Scene&) {
      MakeFreePlay();
      a = MakeReactive("A", Vector3(-5, 0, 0), &ma);
      b = MakeReactive("B", Vector3(5, 0, 0), &mb);
      plain = GameObject::New("Stone");
      plain->AddComponent<engine::BoxCollider>();
      ball = GameObject::New("Ball")->AddComponent<PushPaper>();
      ball->onlyOnce = onlyOnce;
    });
    EnterFreePlay(world);
    auto contact = [&](GameObject* with) {
      engine::Collision c;
      c.collider = with->GetComponentInChildren<engine::Collider>();
      ball->OnCollisionEnter(c);
    };
    contact(plain);
    EXPECT_FALSE(ball->Done());
    contact(a->transform()->GetChild(0)->gameObject());
    EXPECT_TRUE(ma->activeSelf());
    contact(b->transform()->GetChild(0)->gameObject());
    EXPECT_EQ(mb->activeSelf(), !onlyOnce) << "onlyOnce " << onlyOnce;
  }
}

// In the last phase a touch on a reactive object reacts on release, and only
// in Touch mode; a cancel of the pressing pointer counts as its release.
TEST(ReactionTouch, ATouchReactsOnReleaseInTouchModeOnly) {
  struct Case {
    Actions mode;
    bool cancel;
    bool reacts;
  } cases[] = {
      {Actions::Touch, false, true},   {Actions::Touch, true, true},
      {Actions::None, false, false},   {Actions::Throw, false, false},
      {Actions::Camera, false, false}, {Actions::Viewer, false, false},
  };
  for (const Case& c : cases) {
    World world;
    FreePlay f;
    ReactionTouch* toy = nullptr;
    GameObject* marker = nullptr;
    world.LoadScene("Level", [&](engine::Scene&) {
      f = MakeFreePlay(nullptr);
      toy = MakeReactive("Toy", Vector3(0, 0, 0), &marker);
    });
    EnterFreePlay(world);
    f.reactions->CurrentAction(c.mode);
    world.TouchDown(0, kCentre);
    world.Step();
    EXPECT_EQ(toy->IdInterraction(), 0);
    if (c.cancel)
      world.TouchCancel(0, kCentre);
    else
      world.TouchUp(0, kCentre);
    world.Step(2);
    const std::string label = std::string(Reactions::Name(c.mode)) + (c.cancel ? " cancel" : "");
    EXPECT_EQ(toy->IdInterraction(), -1) << label;
    EXPECT_EQ(world.LogCount("Reaction : Touch On Toy"), c.reacts ? 1 : 0) << label;
    auto* feedback = toy->gameObject()->GetComponent<Corvale::Tools::TouchCovfefe>();
    EXPECT_EQ(feedback->Running(Corvale::Tools::TouchCovfefe::EMovement::scale), c.reacts) << label;
  }
}

TEST(ReactionTouch, OutsideTheLastPhaseNothingIsDelivered) {
  World world;
  ReactionTouch* toy = nullptr;
  GameObject* marker = nullptr;
  FreePlay f;
  world.LoadScene("Level", [&](engine::Scene&) {
    f = MakeFreePlay(nullptr);
    toy = MakeReactive("Toy", Vector3(0, 0, 0), &marker);
  });
  EnterPaint(world);
  f.reactions->CurrentAction(Actions::Touch);
  EXPECT_FALSE(toy->Enabled());
  Tap(world, kCentre);
  EXPECT_EQ(world.LogCount("Reaction : "), 0);
}

// The colourable objects react in free play too: particles at the object
// plus its offset, under the object.
TEST(ObjectColorReaction, AFinishedObjectReactsToATouchAndAHit) {
  World world;
  ObjectColor* toy = nullptr;
  FreePlay f;
  GameObject* marker = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    f = MakeFreePlay(nullptr);
    toy = MakeObject("Toy", 0);
    auto* feedback = toy->gameObject()->AddComponent<Corvale::Tools::TouchCovfefe>();
    feedback->effects.push_back(
        {Corvale::Tools::TouchCovfefe::EMovement::scale, {1.2f, 0.8f, 1}, 0.3f, 1});
    toy->onTouchEffect = {0};
    marker = GameObject::New("Hop");
    marker->SetActive(false);
    toy->onHit.item = marker;
    toy->onHit.trigger = "enable";
  });
  EnterPaint(world);
  GameObject::New("Done")->AddComponent<Corvale::Fablewick::PaintEnd>()->SwitchToCamera();
  world.Step();
  Coordinator::Instance()->SwitchToStatic();
  world.Step();
  f.reactions->CurrentAction(Actions::Touch);
  Tap(world, kCentre);
  world.Step();
  EXPECT_EQ(world.LogCount("Reaction : Touch On Toy"), 1);
  EXPECT_TRUE(toy->gameObject()->GetComponent<Corvale::Tools::TouchCovfefe>()->Running(
      Corvale::Tools::TouchCovfefe::EMovement::scale));
  toy->Hit();
  EXPECT_TRUE(marker->activeSelf());
}

}  // namespace
