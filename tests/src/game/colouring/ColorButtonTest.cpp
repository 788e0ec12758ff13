/*
 * Exercises palette buttons by clicking them and then reading the painter's current colour, two
 * marker objects per button and the engine's count of running tasks. Each case builds a painter
 * and its buttons and steps one frame before the first click. A click that selects a new colour
 * starts a wait, and that wait plays the deselect record once the painter's colour has moved on.
 * The waits advance only with the world, so a change of colour shows in the markers after further
 * steps.
 */
#include "src/game/colouring/ColorButton.h"

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "tests/src/game/colouring/ColouringFixture.h"

using namespace colourtest;
using Corvale::Fablewick::ColorButton;

namespace {

/// A palette button whose two animation records switch marker objects on.
struct PaletteButton {
  ColorButton* button = nullptr;
  GameObject* clicked = nullptr;
  GameObject* deselected = nullptr;
};

// Both markers start inactive, so an active one proves that its record has played. They are
// separate root objects, not children of the button, and so can still be read after the button is
// destroyed.
PaletteButton MakeButton(const std::string& colour, bool isDefault = false) {
  PaletteButton b;
  GameObject* go = GameObject::New("Button " + colour);
  go->AddComponent<engine::Image>();
  go->AddComponent<engine::Button>();
  b.clicked = GameObject::New(colour + " clicked");
  b.deselected = GameObject::New(colour + " deselected");
  b.clicked->SetActive(false);
  b.deselected->SetActive(false);
  b.button = go->AddComponent<ColorButton>();
  b.button->colorToUse = colour;
  b.button->defaultButton = isDefault;
  b.button->onClick.item = b.clicked;
  b.button->onClick.trigger = "enable";
  b.button->onDeselect.item = b.deselected;
  b.button->onDeselect.trigger = "enable";
  return b;
}

// A marker stays on once enabled, so a second play can be seen only after it is switched off
// again.
void Reset(PaletteButton& b) {
  b.clicked->SetActive(false);
  b.deselected->SetActive(false);
}

}  // namespace

TEST(ColorButton, TintsItsImageAndSelectsThroughTheButton) {
  World world;
  PaletteButton red;
  world.LoadScene("Level", [&](engine::Scene&) {
    MakePainter();
    GameObject::New("Canvas")->AddComponent<engine::Canvas>();
    red = MakeButton("red");
  });
  world.Step();
  EXPECT_TRUE(Near(red.button->gameObject()->GetComponent<engine::Image>()->color(), kRed));
  // Invoking the Button's own event, not ColorButton::OnClick, also proves that the component has
  // hooked itself to the button.
  red.button->gameObject()->GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_EQ(Painter::Instance()->CurrentColorRaw(), "red");
  EXPECT_TRUE(red.clicked->activeSelf());
}

TEST(ColorButton, DeselectPlaysOnceWhenAnotherColourIsChosen) {
  World world;
  PaletteButton a, b;
  world.LoadScene("Level", [&](engine::Scene&) {
    MakePainter();
    a = MakeButton("red");
    b = MakeButton("blue");
  });
  world.Step();
  a.button->OnClick();
  world.Step(3);
  EXPECT_FALSE(a.deselected->activeSelf()) << "still selected";
  b.button->OnClick();
  world.Step(2);
  EXPECT_TRUE(a.deselected->activeSelf());
  Reset(a);
  a.button->OnClick();  // a new wait for red
  world.Step(2);
  EXPECT_FALSE(a.deselected->activeSelf()) << "the first wait has ended and fires no more";
  // Blue's wait has seen red come back, so its marker is on by the same rule.
  EXPECT_TRUE(b.deselected->activeSelf());
  // Red's marker has been off since Reset, so finding it on after this click can only be the work
  // of red's second wait.
  b.button->OnClick();
  world.Step(2);
  EXPECT_TRUE(a.deselected->activeSelf()) << "the second wait fires";
}

TEST(ColorButton, ClickOnTheSelectedColourOnlyCancelsPresses) {
  World world;
  PaletteButton white, red;
  world.LoadScene("Level", [&](engine::Scene&) {
    MakePainter();
    MakeManager();
    white = MakeButton("white", /*isDefault=*/true);
    red = MakeButton("red");
  });
  world.Step();
  EXPECT_FALSE(white.clicked->activeSelf()) << "a default base colour does nothing";
  int cancels = 0;
  TouchEventManager::Instance()->OnRelease += [&](Corvale::Tools::PointerData::Ptr pe) {
    if (pe->Type() == Corvale::Tools::PointerData::TypeEvent::Cancel) ++cancels;
  };
  // Waits are frame tasks on the holder: count them around each click.
  auto tasks = [&] { return world.engine().runningTaskCount(); };
  // The baseline is taken after the first frame, so tasks already running then do not distort the
  // later comparisons.
  const std::size_t idle = tasks();
  white.button->OnClick();
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(white.clicked->activeSelf());
  EXPECT_EQ(tasks(), idle) << "no wait for the colour already selected";
  red.button->OnClick();
  EXPECT_EQ(tasks(), idle + 1) << "a wait for red";
  // Red's first click switched this marker on; it is cleared so that a replay by the second click
  // would show.
  red.clicked->SetActive(false);
  red.button->OnClick();
  // White, red and red again make three clicks and three cancels: a click that selects a new
  // colour cancels presses too.
  EXPECT_EQ(cancels, 3);
  EXPECT_EQ(tasks(), idle + 1) << "the second click on red starts no second wait";
  EXPECT_FALSE(red.clicked->activeSelf()) << "and plays no animation";
  world.Step(2);
  EXPECT_FALSE(red.deselected->activeSelf());
  EXPECT_EQ(tasks(), idle + 1);
}

TEST(ColorButton, AWaitEndsQuietlyWhenItsButtonIsGone) {
  World world;
  PaletteButton red, blue;
  world.LoadScene("Level", [&](engine::Scene&) {
    MakePainter();
    red = MakeButton("red");
    blue = MakeButton("blue");
  });
  world.Step();
  red.button->OnClick();
  // The button goes while its wait is still pending. The steps let the wait meet the missing
  // button, and the blue click then makes the very change of colour that would have fired it.
  engine::Destroy(red.button->gameObject());
  world.Step(2);
  blue.button->OnClick();
  world.Step(2);
  EXPECT_FALSE(red.deselected->activeSelf());
  EXPECT_TRUE(world.Errors().empty());
}
