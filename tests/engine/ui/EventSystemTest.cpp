/*
 * Checks how the event system turns touches and mouse input into enter, exit, press and click
 * calls on UI elements. Input queued on the World is handled when a frame runs, so a press and its
 * release are usually put in separate frames. Most tests start from ButtonScene, whose counter
 * rises with each click, while others build their own canvases to check which element is on top.
 * Several tests change or destroy objects from within a click, when the event system is still in
 * the middle of its pass.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/engine/ui/UiFixture.h"

using engine::Button;
using engine::EventSystem;
using engine::Image;
using engine::PointerEventData;
using engine::RaycastResult;
using engine::Vector2;
using namespace uitest;

namespace {

// A widget extending Button through the handler interfaces, recording what it got.
class SpyButton : public Button {
 public:
  // Belongs to the test and must be set before the first pointer event, since the handlers use it
  // without a check.
  std::vector<std::string>* calls = nullptr;
  // Runs Button's own handling first, as the other overrides do, so the widget keeps working as a
  // button while it is being recorded.
  void OnPointerDown(PointerEventData& e) override {
    Button::OnPointerDown(e);
    calls->push_back("down");
  }
  void OnPointerUp(PointerEventData& e) override {
    Button::OnPointerUp(e);
    calls->push_back("up");
  }
  void OnPointerEnter(PointerEventData& e) override {
    Button::OnPointerEnter(e);
    calls->push_back("enter");
  }
  void OnPointerExit(PointerEventData& e) override {
    Button::OnPointerExit(e);
    calls->push_back("exit");
  }
};

// One button covering x 100 to 300 and y 100 to 180, so (150, 130) is a point on it. The button
// holds a pointer to the clicks member, so the struct has to stay where it was built.
struct ButtonScene {
  engine::testing::World world;
  Button* button = nullptr;
  int clicks = 0;
  ButtonScene() {
    world.LoadScene("Ui", [&](engine::Scene&) {
      NewEventSystem();
      GameObject* canvas = NewCanvas("Canvas");
      button = NewButton("Button", canvas, 100, 100, 200, 80, &clicks);
    });
    // Runs one frame so that the scene is laid out before a test sends input.
    world.Step();
  }
};

}  // namespace

TEST(EventSystem, ATapOnAButtonCallsItsListenersOnce) {
  ButtonScene s;
  Tap(s.world, {150, 130});
  EXPECT_EQ(s.clicks, 1);
  // Idle frames after the lift would reveal a click that is delivered again.
  s.world.Step(3);
  EXPECT_EQ(s.clicks, 1);
}

TEST(EventSystem, AMouseClickOnAButtonCallsItsListenersOnce) {
  ButtonScene s;
  s.world.MouseMove({150, 130});
  s.world.MouseDown({150, 130});
  s.world.Step();
  s.world.MouseUp({150, 130});
  s.world.Step(2);
  EXPECT_EQ(s.clicks, 1);
}

TEST(EventSystem, ClicksThatMustNotHappen) {
  struct Case {
    const char* name;
    // The lambdas capture nothing, so they convert to plain function pointers, and each gets
    // everything it needs from the scene passed in.
    void (*act)(ButtonScene&);
  };
  const Case cases[] = {
      {"not interactable",
       [](ButtonScene& s) {
         s.button->interactable(false);
         Tap(s.world, {150, 130});
       }},
      {"button disabled",
       [](ButtonScene& s) {
         s.button->enabled(false);
         Tap(s.world, {150, 130});
       }},
      {"released off the button",
       [](ButtonScene& s) {
         // Press and release are both complete, but the finger has moved to (600, 500), outside
         // the button, before it lifts.
         s.world.TouchDown(0, {150, 130});
         s.world.Step();
         s.world.TouchMove(0, {600, 500});
         s.world.Step();
         s.world.TouchUp(0, {600, 500});
         s.world.Step();
       }},
      {"pressed elsewhere, released on it",
       [](ButtonScene& s) {
         // The mirror case: the lift is on the button, but the press that belongs to it was not.
         s.world.TouchDown(0, {600, 500});
         s.world.Step();
         s.world.TouchMove(0, {150, 130});
         s.world.Step();
         s.world.TouchUp(0, {150, 130});
         s.world.Step();
       }},
      {"touch canceled by the system",
       [](ButtonScene& s) {
         s.world.TouchDown(0, {150, 130});
         s.world.Step();
         // The same position and timing as a tap, with a cancel in place of the lift.
         s.world.TouchCancel(0, {150, 130});
         s.world.Step();
       }},
      {"canvas deactivated",
       [](ButtonScene& s) {
         s.button->transform()->parent()->gameObject()->SetActive(false);
         Tap(s.world, {150, 130});
       }},
      {"finger already down when the event system appears",
       [](ButtonScene& s) {
         // The finger lands while the event system is disabled, so no press was recorded for it,
         // and the later move and lift on the button must not be taken for the end of one.
         EventSystem::current()->enabled(false);
         s.world.TouchDown(0, {150, 130});
         s.world.Step();
         engine::FindObjectOfType<EventSystem>(true)->enabled(true);
         s.world.TouchMove(0, {151, 130});
         s.world.Step();
         s.world.TouchUp(0, {151, 130});
         s.world.Step();
       }},
      {"event system disabled",
       [](ButtonScene& s) {
         EventSystem::current()->enabled(false);
         Tap(s.world, {150, 130});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh scene for each case keeps disabled objects and held fingers from reaching the next
    // one.
    ButtonScene s;
    c.act(s);
    // One more frame gives a late click the chance to show up in the count.
    s.world.Step();
    EXPECT_EQ(s.clicks, 0);
  }
}

TEST(EventSystem, AnImageThatCatchesNoPointerPassesThePressToTheElementBelow) {
  engine::testing::World world;
  int clicks = 0;
  Image* cover = nullptr;
  world.LoadScene("Ui", [&](engine::Scene&) {
    NewEventSystem();
    GameObject* canvas = NewCanvas("Canvas");
    NewButton("Button", canvas, 100, 100, 200, 80, &clicks);
    // Made after the button in the same canvas, so it is drawn on top; it spans 50 to 450 both
    // ways and hides the whole button.
    cover = NewElement("Cover", canvas, 50, 50, 400, 400)->AddComponent<Image>();
  });
  world.Step();
  Tap(world, {150, 130});
  EXPECT_EQ(clicks, 0) << "the cover on top catches the press";
  cover->raycastTarget(false);
  Tap(world, {150, 130});
  EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, RaycastAllListsTopmostFirstByCanvasOrderThenDrawingOrder) {
  engine::testing::World world;
  GameObject *low = nullptr, *high = nullptr;
  world.LoadScene("Ui", [&](engine::Scene&) {
    NewEventSystem();
    // Created first but sorted above.
    high = NewCanvas("High", 5);
    NewElement("HighBack", high, 0, 0, 500, 500)->AddComponent<Image>();
    NewElement("HighFront", high, 0, 0, 500, 500)->AddComponent<Image>();
    low = NewCanvas("Low", 1);
    NewElement("LowImage", low, 0, 0, 500, 500)->AddComponent<Image>();
  });
  world.Step();
  PointerEventData data;
  data.position = {100, 100};
  std::vector<RaycastResult> hits{RaycastResult{}};  // stale content is cleared
  EventSystem::current()->RaycastAll(data, hits);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject->name(), "HighFront");
  EXPECT_EQ(hits[1].gameObject->name(), "HighBack");
  EXPECT_EQ(hits[2].gameObject->name(), "LowImage");

  // No frame runs between this change and the next raycast, so the new order has to count at once:
  // 10 now beats High's 5.
  low->GetComponent<engine::Canvas>()->sortingOrder(10);
  EventSystem::current()->RaycastAll(data, hits);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].gameObject->name(), "LowImage");

  // Outside all of the 500 x 500 images, so the previous hits have to be cleared and nothing
  // added.
  data.position = {600, 600};
  EventSystem::current()->RaycastAll(data, hits);
  EXPECT_TRUE(hits.empty());
}

TEST(EventSystem, PointerOverUiFollowsTheTopmostCanvas) {
  engine::testing::World world;
  GameObject *popup = nullptr, *back = nullptr;
  Image* blocker = nullptr;
  world.LoadScene("Ui", [&](engine::Scene&) {
    NewEventSystem();
    back = NewCanvas("Back", 0);
    NewElement("Panel", back, 0, 0, 400, 400)->AddComponent<Image>();
    popup = NewCanvas("Popup", 100);
    blocker = NewElement("Blocker", popup, 0, 0, 1280, 720)->AddComponent<Image>();
  });
  // Inside the 1280 x 720 blocker but outside the 400 x 400 panel, so the popup alone decides the
  // answer.
  world.MouseMove({800, 600});
  world.Step();
  EventSystem* es = EventSystem::current();
  EXPECT_TRUE(es->IsPointerOverGameObject()) << "the full-screen popup is on top";
  // The query is repeated without a frame in between, so the answer has to follow the current
  // state of the scene and not a result stored by the last Step(). Deactivating the back canvas
  // below relies on the same.
  blocker->raycastTarget(false);
  EXPECT_FALSE(es->IsPointerOverGameObject()) << "nothing else is under (800, 600)";
  world.MouseMove({100, 100});
  world.Step();
  EXPECT_TRUE(es->IsPointerOverGameObject());
  back->SetActive(false);
  EXPECT_FALSE(es->IsPointerOverGameObject()) << "an inactive canvas takes no pointer";

  // Fingers by id; an id without a touch asks about the mouse.
  back->SetActive(true);
  // The mouse goes to an empty spot while finger 2 touches the panel, so true can come only from
  // that finger. Ids 0 and -1 have no touch and give the mouse's answer, false.
  world.MouseMove({900, 650});
  world.TouchDown(2, {100, 100});
  world.Step();
  EXPECT_TRUE(es->IsPointerOverGameObject(2));
  EXPECT_FALSE(es->IsPointerOverGameObject(0));
  EXPECT_FALSE(es->IsPointerOverGameObject(-1));
}

TEST(EventSystem, EnterAndExitFollowAFingerSlidingAcrossAButton) {
  engine::testing::World world;
  std::vector<std::string> calls;
  int clicks = 0;
  world.LoadScene("Ui", [&](engine::Scene&) {
    NewEventSystem();
    GameObject* canvas = NewCanvas("Canvas");
    GameObject* go = NewElement("Spy", canvas, 300, 300, 100, 100);
    go->AddComponent<Image>();
    auto* b = go->AddComponent<SpyButton>();
    b->calls = &calls;
    b->onClick.AddListener([&] { ++clicks; });
  });
  world.Step();
  // The element spans 300 to 400 both ways, so this press lands to its left.
  world.TouchDown(0, {250, 350});
  world.Step();
  EXPECT_TRUE(calls.empty());
  world.TouchMove(0, {350, 350});
  world.Step();
  world.TouchMove(0, {360, 340});  // moving inside stays entered
  world.Step();
  world.TouchMove(0, {450, 350});
  world.Step();
  world.TouchMove(0, {350, 350});
  world.Step();
  world.TouchUp(0, {350, 350});
  world.Step();
  // One pair for each visit: the finger enters at x 350 and leaves at 450, then enters again at
  // 350 and leaves by lifting. There is no "down" or "up" because the press did not start on this
  // element.
  EXPECT_EQ(calls, (std::vector<std::string>{"enter", "exit", "enter", "exit"}));
  EXPECT_EQ(clicks, 0) << "the press began elsewhere";

  calls.clear();
  Tap(world, {350, 350});
  EXPECT_EQ(calls, (std::vector<std::string>{"enter", "down", "up", "exit"}));
  EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, PressesAreTrackedPerFinger) {
  ButtonScene s;
  int other = 0;
  engine::Button* second = nullptr;
  // Covers x 600 to 700 and y 100 to 200 on the same canvas, clear of the first button.
  second = NewButton("Second", s.button->transform()->parent()->gameObject(), 600, 100, 100, 100,
                     &other);
  s.world.TouchDown(0, {150, 130});
  s.world.TouchDown(1, {650, 150});
  s.world.Step();
  // Finger 1 lifts first, so its click must go to its own target and leave finger 0's press
  // waiting for its own lift.
  s.world.TouchUp(1, {650, 150});
  s.world.Step();
  EXPECT_EQ(other, 1);
  EXPECT_EQ(s.clicks, 0);
  s.world.TouchUp(0, {150, 130});
  s.world.Step();
  EXPECT_EQ(s.clicks, 1);
  (void)second;
}

TEST(EventSystem, AFailingListenerIsLoggedAndTheUiGoesOn) {
  ButtonScene s;
  s.button->onClick.AddListener([] { throw std::runtime_error("boom"); });
  Tap(s.world, {150, 130});
  // The counting listener from NewButton still runs although another listener throws, and the
  // second tap shows that neither the button nor the event system stops working after the error.
  EXPECT_EQ(s.clicks, 1);
  ASSERT_EQ(s.world.Errors().size(), 1u);
  EXPECT_NE(s.world.Errors()[0].find("boom"), std::string::npos);
  Tap(s.world, {150, 130});
  EXPECT_EQ(s.clicks, 2);
}

TEST(EventSystem, AButtonThatDestroysItselfOnClickLeavesNoDanglingPointer) {
  ButtonScene s;
  // Taken before the click because s.button must not be used once the object is gone. The counter
  // lives in ButtonScene, so it can still be read.
  GameObject* go = s.button->gameObject();
  s.button->onClick.AddListener([go] { engine::DestroyImmediate(go); });
  Tap(s.world, {150, 130});
  EXPECT_EQ(s.clicks, 1);
  // The target of the last press no longer exists, so a second tap at the same place shows that no
  // pointer to it is used again.
  Tap(s.world, {150, 130});
  s.world.Step(2);
  EXPECT_EQ(s.clicks, 1);
  EXPECT_TRUE(s.world.Errors().empty());
}

TEST(EventSystem, ColourTintFollowsTheButtonState) {
  ButtonScene s;
  // Waits before reading because the tint changes gradually; a read right after the input would
  // give a mix of two state colours.
  auto tint = [&] {
    s.world.Step(12);  // past the fade
    return s.button->targetGraphic->tint();
  };
  EXPECT_EQ(tint(), s.button->colors.normalColor);
  s.world.TouchDown(0, {150, 130});
  EXPECT_EQ(tint(), s.button->colors.pressedColor);
  s.world.TouchUp(0, {150, 130});
  EXPECT_EQ(tint(), s.button->colors.normalColor) << "a lifted finger leaves the button";
  s.world.MouseMove({150, 130});
  EXPECT_EQ(tint(), s.button->colors.highlightedColor);
  // The mouse still rests on the button here, so this also shows that the disabled colour goes
  // before the highlighted one.
  s.button->interactable(false);
  EXPECT_EQ(tint(), s.button->colors.disabledColor);
}

TEST(EventSystem, AnInstantiatedButtonDoesNotCallTheOriginalsListeners) {
  ButtonScene s;
  engine::Button* copy = engine::Instantiate(s.button, s.button->transform()->parent());
  // Moves the copy off the original, which it would otherwise cover, so that the tap at (750, 130)
  // can reach the copy alone.
  copy->GetComponent<engine::RectTransform>()->anchoredPosition({700, 100});
  int copyClicks = 0;
  copy->onClick.AddListener([&] { ++copyClicks; });
  s.world.Step();
  Tap(s.world, {750, 130});
  EXPECT_EQ(copyClicks, 1);
  EXPECT_EQ(s.clicks, 0);
}

TEST(EventSystem, AClickThatDestroysTheEventSystemAtOnceEndsThePassSafely) {
  ButtonScene s;
  // Destroys the event system from inside the click it is delivering, so the rest of its pass has
  // to cope with its own object being gone.
  s.button->onClick.AddListener(
      [] { engine::DestroyImmediate(engine::EventSystem::current()->gameObject()); });
  Tap(s.world, {150, 130});
  s.world.Step(2);
  EXPECT_EQ(s.clicks, 1);
  EXPECT_EQ(EventSystem::current(), nullptr);
  // A click that still got through would make the listener call gameObject() on the null
  // current(), so this tap has to reach nothing.
  Tap(s.world, {150, 130});
  EXPECT_EQ(s.clicks, 1);
}
