/*
 * Drives a Slider with a range of 10 to 20 by simulated touches and by its setters, then compares
 * its value, the fill's anchor and the list of announced values. A new SliderScene per test loads
 * the scene and steps once, so no state carries over. A touch takes effect in the Step after it,
 * while setters are checked straight away.
 */
#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "tests/engine/ui/UiFixture.h"

using engine::RectTransform;
using engine::Slider;
using namespace uitest;

namespace {

struct SliderScene {
  engine::testing::World world;
  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  std::vector<float> changes;
  SliderScene() {
    world.LoadScene("Ui", [&](engine::Scene&) {
      NewEventSystem();
      GameObject* canvas = NewCanvas("Canvas");
      GameObject* go = NewElement("Slider", canvas, 100, 100, 400, 40);
      go->AddComponent<engine::Image>();
      GameObject* area = NewElement("FillArea", go, 0, 0, 400, 40);
      GameObject* f = NewElement("Fill", area, 0, 0, 0, 0);
      f->AddComponent<engine::Image>()->raycastTarget(false);
      fill = f->GetComponent<RectTransform>();
      area->AddComponent<engine::Image>()->raycastTarget(false);
      slider = go->AddComponent<Slider>();
      slider->fillRect = engine::Ref<RectTransform>(fill);
      slider->minValue(10);
      slider->maxValue(20);
      // The listener goes in after the range is set, so the list starts with what the test itself
      // causes. It captures this, so the scene object must stay where it was built.
      slider->onValueChanged.Add([this](float v) { changes.push_back(v); });
    });
    world.Step();
  }
};

}  // namespace

TEST(Slider, APressSetsTheValueAlongTheTrackAndADragFollows) {
  SliderScene s;
  // The track spans x 100 to 500, so 400 gives (400 - 100) / 400 = 0.75, and 10 + 0.75 * 10 =
  // 17.5.
  s.world.TouchDown(0, {400, 120});  // 3/4 along
  s.world.Step();
  EXPECT_FLOAT_EQ(s.slider->value(), 17.5f);
  EXPECT_FLOAT_EQ(s.fill->anchorMax().x, 0.75f);
  s.world.TouchMove(0, {0, 120});  // past the start: clamped
  s.world.Step();
  EXPECT_FLOAT_EQ(s.slider->value(), 10);
  s.world.TouchUp(0, {0, 120});
  s.world.Step();
  EXPECT_EQ(s.changes, (std::vector<float>{17.5f, 10}));
}

TEST(Slider, ValuesFromCodeAreClampedAndNotifiedOnlyOnChange) {
  SliderScene s;
  s.slider->value(50);
  EXPECT_FLOAT_EQ(s.slider->value(), 20);
  s.slider->value(20);  // no change, no call
  // The 12 must stay out of the list checked at the end.
  s.slider->SetValueWithoutNotify(12);
  EXPECT_FLOAT_EQ(s.slider->value(), 12);
  s.slider->wholeNumbers(true);
  s.slider->value(13.6f);
  EXPECT_FLOAT_EQ(s.slider->value(), 14);
  // Not a number falls back to the minimum, and that counts as a change.
  s.slider->value(std::nanf(""));
  EXPECT_FLOAT_EQ(s.slider->value(), 10);
  EXPECT_EQ(s.changes, (std::vector<float>{20, 14, 10}));
}

TEST(Slider, NotInteractableIgnoresPointers) {
  SliderScene s;
  s.slider->interactable(false);
  // The same point gives 17.5 in the first test, so an empty list is due to the flag alone.
  Tap(s.world, {400, 120});
  EXPECT_TRUE(s.changes.empty());
}
