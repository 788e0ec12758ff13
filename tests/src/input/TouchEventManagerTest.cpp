/*
 * Drives TouchEventManager through simulated frames and checks which events come out, in what
 * order and for whom. A test loads a level into a World, sets pointer input and calls Step; all
 * input set between two steps is handled together in the next frame. Results are seen from two
 * sides: a ListenerLog attached to the manager keeps each event's kind, pointer id and position,
 * while spies on scene objects write "name:Kind:id" lines into a shared Journal. The log never
 * holds a press, because presses go straight to the touchables under the pointer, and a pressed
 * spy then subscribes itself to the later events. Table-driven tests build a new World per case,
 * so no pointer or subscription carries over.
 */
#include "src/input/TouchEventManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/src/input/TouchFixture.h"

using namespace touchtest;
using engine::testing::World;
using Range = TouchEventManager::TouchRange;
using Strings = std::vector<std::string>;

namespace {

/// Reads the frame's record late in the frame, as the steered camera does.
class LateReader : public engine::Behaviour {
 public:
  // Declaring the copy constructor suppresses the implicit default one, so it has to be asked for
  // by name.
  LateReader() = default;
  LateReader(const LateReader&) = default;
  std::vector<std::string> seen;
  void OnLateUpdate() override {
    TouchEventManager* m = TouchEventManager::Instance();
    // A quiet frame still pushes an empty string, so seen has one entry per late update and its
    // index tells the frame. A frame with several kinds would give their letters in the fixed
    // order D, G, U.
    std::string s;
    if (m->IsInputDown()) s += "D";
    if (m->IsInputDrag()) s += "G";
    if (m->IsInputUp()) s += "U";
    seen.push_back(s);
  }
};

/// A level holding only the main camera and a manager, which it answers.
TouchEventManager* LoadLevel(World& world) {
  // Filled in by the loading callback, which has to run before LoadScene returns. The scene owns
  // the manager; callers only borrow the pointer and must drop it once another scene replaces this
  // one.
  TouchEventManager* m = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    MakeCamera();
    m = MakeManager();
  });
  return m;
}

}  // namespace

TEST(TouchEventManager, MovesUpToTheDeadZoneStayAndLargerOnesDrag) {
  struct Case {
    const char* fault;
    std::vector<float> steps;  // x offsets per frame after the press
    std::vector<Kind> expected;
  };
  const std::vector<Case> cases = {
      {"exactly the dead zone must stay", {20}, {Kind::Stay}},
      {"one pixel past it drags", {21}, {Kind::Drag}},
      {"distance is per frame, not since the press",
       {20, 40, 60, 80},
       {Kind::Stay, Kind::Stay, Kind::Stay, Kind::Stay}},
      {"a big step after small ones drags", {10, 40}, {Kind::Stay, Kind::Drag}},
  };
  for (const Case& c : cases) {
    World world;
    TouchEventManager* m = LoadLevel(world);
    ListenerLog log;
    log.Attach(m);
    // The press gets a frame of its own, which gives the first move a previous position to be
    // measured from. It leaves no entry in the log.
    world.TouchDown(3, {100, 100});
    world.Step();
    for (float x : c.steps) {
      // Offsets count from the press point, so the distance judged is the difference between
      // neighbours: {20, 40, 60, 80} moves 20 each frame and stays, while {10, 40} moves 10 and
      // then 30, which is past the dead zone of 20.
      world.TouchMove(3, {100 + x, 100});
      world.Step();
    }
    EXPECT_EQ(log.kinds, c.expected) << c.fault;
  }
}

// The first finger shares its record with the mouse; a mouse resting
// elsewhere must not turn its small moves into drags.
TEST(TouchEventManager, TheFirstFingersSmallMovesStayWhereverTheMouseIs) {
  World world;
  TouchEventManager* m = LoadLevel(world);
  ListenerLog log;
  log.Attach(m);
  // Parks the mouse more than 900 pixels from the finger. Measuring the finger against this
  // position instead of its own last one would turn any small move into a drag.
  world.MouseMove({900, 600});
  world.Step();
  world.TouchDown(0, {100, 100});
  world.Step();
  // Three across and four up is a move of 5 pixels, well inside the dead zone; the next one covers
  // 27 and leaves it.
  world.TouchMove(0, {103, 104});
  world.Step();
  world.TouchMove(0, {130, 104});
  world.Step();
  EXPECT_EQ(log.kinds, (std::vector<Kind>{Kind::Stay, Kind::Drag}));
}

TEST(TouchEventManager, HeldMouseStaysEachFrameAndNoButtonGivesNothing) {
  World world;
  TouchEventManager* m = LoadLevel(world);
  ListenerLog log;
  log.Attach(m);
  world.MouseMove({50, 50});
  // Moving the mouse with no button held yields no event, not even a Stay.
  world.Step(2);
  EXPECT_TRUE(log.kinds.empty());
  world.MouseDown({50, 50});
  // Of these four frames the first carries the press, which the log does not hear, and the other
  // three give one Stay each.
  world.Step(4);
  // A step of 30 pixels is past the dead zone, so this frame gives a Drag in place of the Stay.
  world.MouseMove({80, 50});
  world.Step();
  world.MouseUp({80, 50});
  // The second frame shows that nothing follows the Release.
  world.Step(2);
  EXPECT_EQ(log.kinds,
            (std::vector<Kind>{Kind::Stay, Kind::Stay, Kind::Stay, Kind::Drag, Kind::Release}));
  EXPECT_EQ(log.ids, (std::vector<int>{0, 0, 0, 0, 0}));
}

TEST(TouchEventManager, FingerZeroSuppressesTheMousePassOtherFingersDoNot) {
  struct Case {
    const char* fault;
    std::vector<int> fingers;
    bool mouseExpected;
  };
  const std::vector<Case> cases = {
      {"fingers 1 and 2 leave the mouse pass running", {1, 2}, true},
      {"finger 0 stands in for the mouse", {0, 2}, false},
  };
  for (const Case& c : cases) {
    World world;
    TouchEventManager* m = LoadLevel(world);
    // The mouse is held far from all the fingers, so that its events can be told from theirs by
    // position.
    world.MouseDown({900, 600});
    for (int f : c.fingers) world.TouchDown(f, {100.0f + 10 * f, 100});
    // Lets the presses pass before the log is attached, so the frame counted below holds nothing
    // but Stays.
    world.Step(2);
    ListenerLog log;
    log.Attach(m);
    world.Step();  // everything held: one Stay per pointer
    bool mouseSeen = false;
    // The mouse and finger 0 both report id 0, so the id alone cannot say whose event this is; the
    // position can, as finger 0 is at (100, 100) and the mouse at (900, 600).
    for (std::size_t i = 0; i < log.ids.size(); ++i)
      if (log.ids[i] == 0 && log.positions[i] == Vector2(900, 600)) mouseSeen = true;
    EXPECT_EQ(mouseSeen, c.mouseExpected) << c.fault;
    // With fingers 1 and 2 the mouse adds a third event; with 0 and 2 there are just the two.
    EXPECT_EQ(log.kinds.size(), c.fingers.size() + (c.mouseExpected ? 1 : 0)) << c.fault;
  }
}

TEST(TouchEventManager, AFingerWhoseIdExceedsTheTouchCountKeepsItsOwnPosition) {
  World world;
  TouchEventManager* m = LoadLevel(world);
  world.MouseMove({900, 600});
  world.TouchDown(0, {100, 100});
  world.TouchDown(1, {200, 100});
  world.TouchDown(2, {300, 100});
  world.Step();
  // Lifting 0 and 1 leaves a single touch whose id, 2, is larger than the number of touches. Code
  // that used the id as an index into the current touches would go wrong here.
  world.TouchUp(0, {100, 100});
  world.TouchUp(1, {200, 100});
  // The two releases are dispatched in this frame, before the log is attached, so it sees only
  // finger 2's Stay.
  world.Step();
  ListenerLog log;
  log.Attach(m);
  world.Step();
  // The public lookup clamps 2 to the touch count (1), finds no finger 1 and
  // answers with the mouse; the sampled event still carries finger 2's place.
  EXPECT_EQ(TouchEventManager::GetInputPosition(2), Vector3(900, 600, 0));
  // Finger 0 has lifted as well, so its lookup also falls back to the mouse.
  EXPECT_EQ(TouchEventManager::GetInputPosition(0), Vector3(900, 600, 0));
  ASSERT_EQ(log.ids, (std::vector<int>{2}));
  EXPECT_EQ(log.positions[0], Vector2(300, 100));
}

// Two separate checks can drop a press: the event system's own answer, and a ray cast against the
// graphics when the scene has no event system. The cases switch the event system, the image's
// raycastTarget and UIBlockRaycast to reach each check by itself.
TEST(TouchEventManager, APressOnUIReachesNoTouchable) {
  struct Case {
    const char* fault;
    bool sceneEventSystem;  // the event system reports the pointer over UI
    bool imageCatches;      // the image is a ray cast target
    bool uiBlockRaycast;
    bool expectPress;
  };
  const std::vector<Case> cases = {
      {"the event system's over-UI answer must drop the press", true, true, true, false},
      {"a graphic under the point must drop it with no event system in the scene", false, true,
       true, false},
      {"without UIBlockRaycast and no event system the press goes through", false, true, false,
       true},
      {"an image that catches nothing blocks nothing", true, false, true, true},
  };
  for (const Case& c : cases) {
    World world;
    Journal journal = NewJournal();
    TouchEventManager* m = nullptr;
    world.LoadScene("Level", [&](engine::Scene&) {
      MakeCamera();
      m = MakeManager();
      m->UIBlockRaycast = c.uiBlockRaycast;
      AddSpy(MakeBox("box", {0, 0, 0}), journal);
      if (c.sceneEventSystem) GameObject::New("EventSystem")->AddComponent<engine::EventSystem>();
      GameObject* canvas = GameObject::New("Canvas");
      canvas->layer(engine::kUILayer);
      canvas->AddComponent<engine::Canvas>();
      // The panel lies over the screen centre, where the press lands, and the box is behind it at
      // the same point; whether the box hears the press depends only on what the UI blocks.
      auto* rt = engine::RectTransform::NewUIObject("Panel", canvas->transform());
      rt->sizeDelta({400, 400});
      rt->gameObject()->AddComponent<engine::Image>()->raycastTarget(c.imageCatches);
    });
    world.Step();
    world.TouchDown(0, kCentre);
    world.Step();
    EXPECT_EQ(journal->size(), c.expectPress ? 1u : 0u) << c.fault;
    // A spy subscribes to OnRelease when it is pressed, so this count confirms that a blocked
    // press left no subscription behind.
    EXPECT_EQ(m->OnRelease.Count(), c.expectPress ? 1u : 0u) << c.fault;
  }
}

// Hits are tried in order of distance. Without multipleTouch the first touchable that takes the
// press ends the search; with it the press goes on to the boxes behind.
TEST(TouchEventManager, NearestOnlyUnlessMultipleTouch) {
  for (bool multiple : {false, true}) {
    World world;
    Journal journal = NewJournal();
    world.LoadScene("Level", [&](engine::Scene&) {
      MakeCamera();
      MakeManager()->multipleTouch = multiple;
      // Made far first, so creation order is not distance order.
      AddSpy(MakeBox("far", {0, 0, 5}), journal);
      AddSpy(MakeBox("near", {0, 0, 0}), journal);
    });
    world.TouchDown(1, kCentre);
    world.Step();
    EXPECT_EQ(*journal,
              multiple ? (Strings{"near:Press:1", "far:Press:1"}) : (Strings{"near:Press:1"}))
        << "multipleTouch " << multiple;
  }
}

// multipleTouch keeps its default here, yet both objects are pressed: the limit of one touchable
// holds within each hit test, not across the 2D and 3D ones. The 2D test goes first, which fixes
// the order in the journal.
TEST(TouchEventManager, BothHitTestsRunWithD2D3EvenWhenTwoDHandledIt) {
  World world;
  Journal journal = NewJournal();
  world.LoadScene("Level", [&](engine::Scene&) {
    MakeCamera();
    MakeManager(Range::D2_D3);
    AddSpy(MakeBox2D("flat", {0, 0}), journal);
    AddSpy(MakeBox("solid", {0, 0, 5}), journal);
  });
  world.TouchDown(1, kCentre);
  world.Step();
  EXPECT_EQ(*journal, (Strings{"flat:Press:1", "solid:Press:1"}));
}

TEST(TouchEventManager, HitFieldsHoldTheHitBeingDelivered) {
  World world;
  SpyTouchable* near = nullptr;
  SpyTouchable* far = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    MakeCamera();
    MakeManager()->multipleTouch = true;
    // Without a journal the spies are read directly. Each keeps the pointer to the press record
    // and its own copy of the hit fields as they were during OnPress; the copies are needed
    // because the next hit overwrites the record.
    near = AddSpy(MakeBox("near", {0, 0, 0}), nullptr);
    far = AddSpy(MakeBox("far", {0, 0, 5}), nullptr);
  });
  world.TouchDown(1, kCentre);
  world.Step();
  ASSERT_EQ(near->presses.size(), 1u);
  ASSERT_EQ(far->presses.size(), 1u);
  // One shared record, whose hit fields held each touchable's own hit while it
  // was pressed: the near box's front face at z = -0.5, then the far one's at 4.5.
  EXPECT_EQ(near->presses[0], far->presses[0]);
  EXPECT_NEAR(near->hitPositions[0].z, -0.5f, 1e-4f);
  EXPECT_NEAR(near->hitPositions[0].x, 0.0f, 1e-4f);
  // The normal points back towards the camera, against the ray, which runs along +z.
  EXPECT_NEAR(near->hitNormals[0].z, -1.0f, 1e-4f);
  EXPECT_NEAR(far->hitPositions[0].z, 4.5f, 1e-4f);
  EXPECT_NEAR(far->hitPositions[0].x, 0.0f, 1e-4f);
  EXPECT_NEAR(far->hitNormals[0].z, -1.0f, 1e-4f);
  EXPECT_NEAR(far->presses[0]->HitPosition.z, 4.5f, 1e-4f) << "it ends with the last hit's";
  EXPECT_NEAR(far->presses[0]->Ray.direction.z, 1.0f, 1e-4f);
}

TEST(TouchEventManager, BubblingPassesThePressToTheParent) {
  struct Case {
    const char* fault;
    Range range;
    bool bubble;
    bool expectParent;
  };
  const std::vector<Case> cases = {
      {"3D child without touchable bubbles up", Range::D3, true, true},
      {"3D without bubbleTouch the parent gets nothing", Range::D3, false, false},
      {"2D child without touchable bubbles up", Range::D2, true, true},
      {"2D without bubbleTouch the parent gets nothing", Range::D2, false, false},
  };
  for (const Case& c : cases) {
    World world;
    Journal journal = NewJournal();
    world.LoadScene("Level", [&](engine::Scene&) {
      MakeCamera();
      MakeManager(c.range)->bubbleTouch = c.bubble;
      GameObject* parent = GameObject::New("parent");
      parent->transform()->position(Vector3(0, 0, 20));
      // The parent is given no collider, so a press can only reach it by climbing from the child.
      // It climbs past "middle", which has no touchable either, so bubbling has to go up more than
      // one level.
      AddSpy(parent, journal);
      GameObject* grand = GameObject::New("middle");
      grand->transform()->SetParent(parent->transform(), false);
      if (c.range == Range::D3)
        MakeBox("child", {0, 0, 0}, grand);
      else
        MakeBox2D("child", {0, 0}, grand);
    });
    world.TouchDown(1, kCentre);
    world.Step();
    EXPECT_EQ(*journal, c.expectParent ? Strings{"parent:Press:1"} : Strings{}) << c.fault;
  }
}

TEST(TouchEventManager, AHierarchyWithoutTouchableEndsTheTwoDPassButNotTheThreeDOne) {
  // Off-centre, the 2D ray runs along +x through the plane, so the two 2D
  // colliders lie at different distances.
  const Vector2 right{1000, 360};
  for (Range range : {Range::D2, Range::D3}) {
    World world;
    Journal journal = NewJournal();
    world.LoadScene("Level", [&](engine::Scene&) {
      auto* cam = MakeCamera();
      (void)cam;
      // With bubbleTouch on, the press on "bare" climbs to the root and finds no touchable. The 2D
      // pass takes that hit as handled and stops; the 3D pass goes on to "behind". Code shared
      // between the two passes has to keep this difference.
      MakeManager(range)->bubbleTouch = true;
      if (range == Range::D2) {
        MakeBox2D("bare", {2, 0});
        AddSpy(MakeBox2D("behind", {5, 0}), journal);
      } else {
        MakeBox("bare", {0, 0, 0});
        AddSpy(MakeBox("behind", {0, 0, 5}), journal);
      }
    });
    world.TouchDown(1, range == Range::D2 ? right : kCentre);
    world.Step();
    if (range == Range::D2)
      EXPECT_TRUE(journal->empty()) << "a 2D hit that bubbles to its root counts as handled";
    else
      EXPECT_EQ(*journal, Strings{"behind:Press:1"}) << "in 3D the next hit is tried";
  }
}

TEST(TouchEventManager, DisabledTouchablesTriggersAndDisabledCollidersDoNotStopThePress) {
  struct Case {
    const char* fault;
    bool triggerTouchable;
    // A plain function pointer is enough because the lambdas in the table capture nothing. It
    // changes the front box after both boxes are built, while the scene is still loading.
    void (*setup)(GameObject* front, SpyTouchable* spy);
    Strings expected;
  };
  // The back box is the same in all the cases: a press on it means that the front one was passed
  // over. The disabled collider is tested with triggerTouchable on, to show that this setting does
  // not bring it back.
  const std::vector<Case> cases = {
      {"a disabled touchable lets the next hit have it",
       false,
       [](GameObject*, SpyTouchable* s) { s->accepts = false; },
       {"back:Press:1"}},
      {"a trigger is skipped",
       false,
       [](GameObject* f, SpyTouchable*) {
         f->GetComponent<engine::BoxCollider>()->isTrigger(true);
       },
       {"back:Press:1"}},
      {"a trigger is hit with triggerTouchable",
       true,
       [](GameObject* f, SpyTouchable*) {
         f->GetComponent<engine::BoxCollider>()->isTrigger(true);
       },
       {"front:Press:1"}},
      {"a disabled collider is never hit",
       true,
       [](GameObject* f, SpyTouchable*) { f->GetComponent<engine::BoxCollider>()->enabled(false); },
       {"back:Press:1"}},
  };
  for (const Case& c : cases) {
    World world;
    Journal journal = NewJournal();
    world.LoadScene("Level", [&](engine::Scene&) {
      MakeCamera();
      MakeManager()->triggerTouchable = c.triggerTouchable;
      GameObject* front = MakeBox("front", {0, 0, 0});
      SpyTouchable* spy = AddSpy(front, journal);
      AddSpy(MakeBox("back", {0, 0, 5}), journal);
      c.setup(front, spy);
    });
    world.TouchDown(1, kCentre);
    world.Step();
    EXPECT_EQ(*journal, c.expected) << c.fault;
  }
}

// Boxes "a" and "b" have no touchable, so both hits bubble up to the same parent. Each hit is
// delivered separately and nothing removes duplicates: the parent gets two presses and subscribes
// twice.
TEST(TouchEventManager, OneTouchableReachedTwiceIsSubscribedAndPressedTwice) {
  World world;
  Journal journal = NewJournal();
  TouchEventManager* m = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    MakeCamera();
    m = MakeManager();
    m->multipleTouch = true;
    m->bubbleTouch = true;
    GameObject* parent = GameObject::New("parent");
    AddSpy(parent, journal);
    MakeBox("a", {0, 0, 0}, parent);
    MakeBox("b", {0, 0, 5}, parent);
  });
  world.TouchDown(1, kCentre);
  world.Step();
  EXPECT_EQ(*journal, (Strings{"parent:Press:1", "parent:Press:1"}));
  EXPECT_EQ(m->OnRelease.Count(), 2u);
  EXPECT_EQ(m->OnDrag.Count(), 2u);
  // A single release event now calls both subscriptions, which takes the journal from two lines to
  // four.
  world.TouchUp(1, kCentre);
  world.Step();
  EXPECT_EQ(journal->size(), 4u);
}

TEST(TouchEventManager, ReleasesReachThePressedTouchableWhereverTheyHappenUntilItUnsubscribes) {
  World world;
  Journal journal = NewJournal();
  SpyTouchable* spy = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    MakeCamera();
    MakeManager();
    spy = AddSpy(MakeBox("box", {0, 0, 0}), journal);
    // A subscription is not tied to the finger that caused it. Without this flag the spy would
    // remain subscribed and also hear finger 5's release below, though that finger never touched
    // the box.
    spy->unsubscribeOnRelease = true;
  });
  world.TouchDown(4, kCentre);
  world.Step();
  // The Drag and the Release are delivered by subscription, without another hit test, so they
  // arrive even though the finger has left the box.
  world.TouchMove(4, {10, 10});  // far off the box
  world.Step();
  world.TouchUp(4, {10, 10});
  world.Step();
  world.TouchDown(5, {10, 10});  // misses
  world.Step();
  world.TouchUp(5, {10, 10});
  world.Step();
  EXPECT_EQ(*journal, (Strings{"box:Press:4", "box:Drag:4", "box:Release:4"}));
}

TEST(TouchEventManager, PauseHidesEventsAndAFingerFirstSeenInThePauseOnlyStays) {
  World world;
  TouchEventManager* m = nullptr;
  Journal journal = NewJournal();
  world.LoadScene("Level", [&](engine::Scene&) {
    MakeCamera();
    m = MakeManager();
    AddSpy(MakeBox("box", {0, 0, 0}), journal);
  });
  ListenerLog log;
  log.Attach(m);
  world.Step();
  m->Pause();
  // The finger goes down while events are hidden, so its press is lost for good; Resume does not
  // deliver it later.
  world.TouchDown(7, kCentre);
  world.Step(2);
  world.TouchMove(7, {kCentre.x + 200, kCentre.y});
  world.Step();
  EXPECT_TRUE(log.kinds.empty());
  EXPECT_TRUE(journal->empty());
  m->Resume();
  // From the last place held in the pause this is a jump of 200 pixels, yet it counts as a Stay.
  // The next step of 100 pixels is measured from here and drags.
  world.TouchMove(7, {kCentre.x + 400, kCentre.y});
  world.Step();
  world.TouchMove(7, {kCentre.x + 500, kCentre.y});
  world.Step();
  world.TouchUp(7, {kCentre.x + 500, kCentre.y});
  world.Step();
  // No previous position to measure the first move against: Stay. Then the
  // tracked finger drags and releases; its press never happened.
  EXPECT_EQ(log.kinds, (std::vector<Kind>{Kind::Stay, Kind::Drag, Kind::Release}));
  // The box was under the finger when it went down, but as it was never pressed it never
  // subscribed, so it hears neither the drag nor the release.
  EXPECT_TRUE(journal->empty());
}

TEST(TouchEventManager, KindsDispatchInTheOrderFirstRecorded) {
  World world;
  Journal journal = NewJournal();
  world.LoadScene("Level", [&](engine::Scene&) {
    MakeCamera();
    MakeManager();
    AddSpy(MakeBox("box", {0, 0, 0}), journal);
  });
  world.TouchDown(1, kCentre);
  world.Step();
  // Recorded as finger 1's release, then finger 2's press; Press was the
  // first kind ever recorded, so it goes first.
  world.TouchUp(1, kCentre);
  world.TouchDown(2, kCentre);
  world.Step();
  // Finger 1's release appears twice because finger 2's press is dispatched before it and gives
  // the box a second subscription. One release event then finds two subscriptions to call.
  EXPECT_EQ(*journal, (Strings{"box:Press:1", "box:Press:2", "box:Release:1", "box:Release:1"}));
}

TEST(TouchEventManager, AThrowingListenerLosesOneSubscriptionAndTheOthersStillHear) {
  World world;
  TouchEventManager* m = LoadLevel(world);
  int bad = 0, good = 0;
  // The exception is caught during dispatch: it is logged, costs the listener one subscription and
  // does not leave Step.
  TouchEventManager::Listener thrower([&](PointerData::Ptr) {
    ++bad;
    throw std::runtime_error("listener broke");
  });
  m->OnRelease += thrower;
  // Subscribing the same listener again adds a second, equal entry, and removing it takes away one
  // entry at a time.
  m->OnRelease += thrower;
  // Subscribed last, so it is only reached if the dispatch goes on after both failures.
  m->OnRelease += TouchEventManager::Listener([&](PointerData::Ptr) { ++good; });
  world.TouchDown(1, {5, 5});
  world.Step();
  world.TouchUp(1, {5, 5});
  world.Step();
  // Both subscriptions were called once and each removed one: none is left.
  EXPECT_EQ(bad, 2);
  EXPECT_EQ(good, 1);
  EXPECT_EQ(m->OnRelease.Count(), 1u);
  EXPECT_EQ(world.Errors().size(), 2u);
}

TEST(TouchEventManager, AThrowingOnPressIsLoggedAndTheFrameTaskGoesOn) {
  World world;
  Journal journal = NewJournal();
  TouchEventManager* m = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    MakeCamera();
    m = MakeManager();
    m->multipleTouch = true;
    // The spy writes its journal line before it throws, so "near" still shows up in the expected
    // strings. A press that fails does not stop multipleTouch from going on to "far".
    AddSpy(MakeBox("near", {0, 0, 0}), journal)->throwOnPress = true;
    AddSpy(MakeBox("far", {0, 0, 5}), journal);
  });
  world.TouchDown(1, kCentre);
  world.Step();
  EXPECT_EQ(*journal, (Strings{"near:Press:1", "far:Press:1"}));
  EXPECT_TRUE(world.LogContains("TouchEventManager: OnPress of near failed: press broke"));
  world.TouchUp(1, kCentre);
  world.Step();
  // The exception has not ended the manager's frame task, and the release just sent can still be
  // dispatched.
  EXPECT_TRUE(m->started());
  // The thrower stayed subscribed: both hear the release.
  EXPECT_EQ(journal->size(), 4u);
}

TEST(TouchEventManager, ADestroyedTouchableThatNeverUnsubscribedIsDroppedNotCalled) {
  World world;
  TouchEventManager* m = nullptr;
  GameObject* box = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    MakeCamera();
    m = MakeManager();
    box = MakeBox("box", {0, 0, 0});
    // The journal is not kept, since this test reads only the subscription counts and the log.
    AddSpy(box, NewJournal());
  });
  world.TouchDown(1, kCentre);
  world.Step();
  // Finger 1 is still down in the next frame, and its Stay goes out through OnDrag. That dispatch
  // finds the touchable gone and drops the entry there; the release afterwards does the same on
  // OnRelease.
  engine::Destroy(box);
  world.Step();
  world.TouchUp(1, kCentre);
  world.Step();
  EXPECT_EQ(m->OnRelease.Count(), 0u);
  EXPECT_EQ(m->OnDrag.Count(), 0u);  // the held finger's stay found it gone first
  EXPECT_TRUE(world.LogContains("listener failed and was unsubscribed"));
}

TEST(TouchEventManager, ReleaseAllCancelsEveryHoldAndCatchesNothing) {
  World world;
  TouchEventManager* m = LoadLevel(world);
  m->ReleaseAll();  // no listener: nothing happens
  ListenerLog log;
  log.Attach(m);
  // No pointer is down, yet the listener gets a Cancel: ReleaseAll sends one event with id 0
  // rather than one for each finger held.
  m->ReleaseAll();
  ASSERT_EQ(log.kinds, std::vector<Kind>{Kind::Cancel});
  EXPECT_EQ(log.ids, std::vector<int>{0});
  EXPECT_EQ(m->OnRelease.Count(), 1u);
  m->OnRelease += TouchEventManager::Listener(
      [](PointerData::Ptr) { throw std::runtime_error("cancel broke"); });
  // Unlike the dispatch within a frame, ReleaseAll lets the exception through to its caller and
  // removes nobody, so both subscriptions are still there afterwards.
  EXPECT_THROW(m->ReleaseAll(), std::runtime_error);
  EXPECT_EQ(m->OnRelease.Count(), 2u);
}

TEST(TouchEventManager, LateCodeSeesTheFramesRecord) {
  World world;
  LateReader* reader = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    MakeCamera();
    MakeManager();
    reader = GameObject::New("reader")->AddComponent<LateReader>();
  });
  // Every Step adds one entry, so the five steps match the five strings below; this first one has
  // no input and records "".
  world.Step();
  world.TouchDown(1, {100, 100});
  world.Step();
  world.TouchMove(1, {200, 100});
  world.Step();
  // A cancelled touch reads as input up, just like a lifted finger.
  world.TouchCancel(1, {200, 100});
  world.Step();
  // The record lasts for one frame: with no new input, the "U" must be gone again.
  world.Step();
  EXPECT_EQ(reader->seen, (Strings{"", "D", "G", "U", ""}));
}

// Without a camera a press has no ray to cast, so the box under the finger stays silent, while
// releases still reach the listeners.
TEST(TouchEventManager, WithoutAMainCameraEventsFlowButPressesReachNothing) {
  World world;
  Journal journal = NewJournal();
  TouchEventManager* m = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    m = MakeManager();
    AddSpy(MakeBox("box", {0, 0, 0}), journal);
  });
  ListenerLog log;
  log.Attach(m);
  world.TouchDown(1, kCentre);
  world.Step();
  world.TouchUp(1, kCentre);
  world.TouchDown(2, kCentre);
  world.Step();
  EXPECT_TRUE(journal->empty());
  EXPECT_EQ(log.kinds, std::vector<Kind>{Kind::Release});
  // Two presses were made in two different frames, but the message is logged only once.
  EXPECT_EQ(world.LogCount("TouchEventManager: no main camera; presses reach no touchable"), 1);
}

TEST(TouchEventManager, ADestroyedManagerEndsItsTaskAndTheNextOneRuns) {
  World world;
  TouchEventManager* first = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    MakeCamera();
    first = MakeManager();
  });
  world.Step();
  EXPECT_EQ(TouchEventManager::Instance(), first);
  EXPECT_TRUE(first->started());
  Journal journal = NewJournal();
  // Loading the next scene destroys the first manager, so "first" must not be used below this
  // point.
  world.LoadScene("Next", [&](engine::Scene&) {
    MakeCamera();
    MakeManager();
    AddSpy(MakeBox("box", {0, 0, 0}), journal);
  });
  world.Step();
  world.TouchDown(1, kCentre);
  world.Step();
  EXPECT_EQ(*journal, Strings{"box:Press:1"});  // one manager, one press
  EXPECT_TRUE(world.Errors().empty());
}

TEST(TouchEventManager, ADuplicateManagerIsDiscardedAndDeliversNothing) {
  World world;
  Journal journal = NewJournal();
  world.LoadScene("Level", [&](engine::Scene&) {
    MakeCamera();
    MakeManager();
    // The second manager is thrown away while the scene loads. If it stayed alive, every press
    // would be delivered twice.
    MakeManager();
    AddSpy(MakeBox("box", {0, 0, 0}), journal);
  });
  world.TouchDown(1, kCentre);
  world.Step();
  // Press is dispatched ahead of Stay, so this press adds the box's second subscription before
  // finger 1's Stay goes out in the same frame.
  world.TouchDown(2, kCentre);
  world.Step();
  // Each press once; finger 1's stay reaches both of the spy's subscriptions.
  EXPECT_EQ(*journal, (Strings{"box:Press:1", "box:Press:2", "box:Stay:1", "box:Stay:1"}));
  EXPECT_EQ(engine::Object::FindObjectsOfType<TouchEventManager>().size(), 1u);
}

TEST(TouchEventManager, ListenersAddedDuringADispatchHearFromTheNextEventOn) {
  World world;
  TouchEventManager* m = LoadLevel(world);
  std::vector<int> late;
  // Kept in a variable outside the callback because it is subscribed later, in the middle of a
  // dispatch.
  TouchEventManager::Listener lateListener(
      [&](PointerData::Ptr pe) { late.push_back(pe->IdPointer()); });
  bool added = false;
  m->OnRelease += TouchEventManager::Listener([&](PointerData::Ptr) {
    // The flag limits this to the first release; without it finger 2's release would subscribe the
    // listener a second time.
    if (!added) m->OnRelease += lateListener;
    added = true;
  });
  world.TouchDown(1, {10, 10});
  world.TouchDown(2, {20, 10});
  world.Step();
  // Both fingers lift in one frame but are dispatched as two events, finger 1's first. The new
  // listener misses the event being dispatched and hears the one after it.
  world.TouchUp(1, {10, 10});
  world.TouchUp(2, {20, 10});
  world.Step();
  // Added while finger 1's release was being dispatched: it hears finger 2's.
  EXPECT_EQ(late, std::vector<int>{2});
}
