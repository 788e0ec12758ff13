/*
 * Checks which colour a ParticleColor gives to the particle system beside it when its object is
 * switched on. MakePainter supplies the palette and the single mixing rule, the test selects and
 * perhaps mixes, and MakeParticle then builds the particle, so the painter's state must be in
 * place before the particle is enabled.
 */
#include "src/game/colouring/ParticleColor.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/testing/World.h"
#include "src/game/colouring/Painter.h"

using Corvale::Fablewick::Painter;
using Corvale::Fablewick::ParticleColor;
using engine::Color;
using engine::GameObject;
using engine::testing::World;

namespace {

const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kPurple{0.5f, 0, 0.5f, 1}, kWhite{1, 1, 1, 1};

Painter* MakePainter() {
  auto* p = GameObject::New("Painter")->AddComponent<Painter>();
  p->bColor = "white";
  p->enumeration = {{kWhite, "white"}, {kRed, "red"}, {kBlue, "blue"}, {kPurple, "purple"}};
  // The one rule: red and blue give purple.
  p->result = {{"purple", "red", "blue"}};
  return p;
}

// A paint particle as the painter makes it: built switched off, then enabled.
ParticleColor* MakeParticle(ParticleColor::ColorType type) {
  GameObject* go = GameObject::New("Paint particle");
  go->SetActive(false);
  // Green is not in the palette, so a start colour that is still green proves the component left
  // it alone.
  go->AddComponent<engine::ParticleSystem>()->main().startColor = Color(0, 1, 0, 1);
  auto* pc = go->AddComponent<ParticleColor>();
  // Set while the object is inactive, because the colour is chosen on activation and a later
  // change of type would miss it.
  pc->typeColor = type;
  go->SetActive(true);
  return pc;
}

Color StartColor(ParticleColor* pc) {
  return pc->gameObject()->GetComponent<engine::ParticleSystem>()->main().startColor.colorMax;
}

}  // namespace

// The particle takes the selected colour, or the result of the latest mix.
TEST(ParticleColor, TakesTheSelectedOrTheLatestMixedColour) {
  using Type = ParticleColor::ColorType;
  struct Case {
    const char* name;
    Type type;
    bool mixFirst;
    Color expected;
  };
  const Case cases[] = {
      {"selected, no mix", Type::SelectedColor, false, kRed},
      {"selected after a mix", Type::SelectedColor, true, kRed},
      {"mix after a mix", Type::MixColor, true, kPurple},
      {"mix before any: base colour", Type::MixColor, false, kWhite},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each row keeps the mix of one case from leaking into "mix before any".
    World world;
    Painter* painter = nullptr;
    world.LoadScene("Level", [&](engine::Scene&) { painter = MakePainter(); });
    painter->SelectColor("red");
    // Red stays the selected colour after this mix, which is what tells the two types apart: red
    // for SelectedColor, purple for MixColor.
    if (c.mixFirst) EXPECT_EQ(painter->MixColor("blue"), "purple");  // a fill was launched
    EXPECT_EQ(StartColor(MakeParticle(c.type)), c.expected);
  }
}

// Without a painter, or without a particle system, nothing changes.
TEST(ParticleColor, NoPainterOrNoSystemChangesNothing) {
  World world;
  // No builder, so the scene holds no painter.
  world.LoadScene("Level", nullptr);
  EXPECT_EQ(StartColor(MakeParticle(ParticleColor::ColorType::SelectedColor)), Color(0, 1, 0, 1));
  GameObject::New("Bare")->AddComponent<ParticleColor>();
  EXPECT_TRUE(world.Errors().empty());
}
