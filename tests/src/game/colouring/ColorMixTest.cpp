/*
 * Checks the recipe panel and the colour menu. The panel turns the painter's recipe list into rows
 * copied from one authored row, and holds the touch manager paused for as long as it is active.
 * The menu is tested by itself, with neither painter nor camera in its scene.
 */
#include "src/game/colouring/ColorMix.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "src/game/colouring/ColorsMenu.h"
#include "src/game/colouring/Mixture.h"
#include "tests/src/game/colouring/ColouringFixture.h"

using namespace colourtest;
using Corvale::Fablewick::ColorMix;
using Corvale::Fablewick::ColorsMenu;
using Corvale::Fablewick::Mixture;

namespace {

// The result comes first in each entry, then the two colours mixed: the first one reads red +
// yellow = orange.
const std::vector<ColorResult> kFive = {{"orange", "red", "yellow"},
                                        {"green", "blue", "yellow"},
                                        {"purple", "red", "blue"},
                                        {"brown", "red", "green"},
                                        {"white", "white", "white"}};

struct Panel {
  ColorMix* mix = nullptr;
  GameObject* row = nullptr;
};

// The row is parented and its three image slots are filled before ColorMix is given it as the
// template, so the copies have swatches to tint.
Panel MakePanel(int instances) {
  Panel p;
  GameObject* go = GameObject::New("Recipes");
  p.row = GameObject::New("Row");
  p.row->transform()->SetParent(go->transform(), false);
  auto* m = p.row->AddComponent<Mixture>();
  for (auto* slot : {&m->color1, &m->color2, &m->result}) {
    GameObject* swatch = GameObject::New("Swatch");
    swatch->transform()->SetParent(p.row->transform(), false);
    *slot = swatch->AddComponent<engine::Image>();
  }
  p.mix = go->AddComponent<ColorMix>();
  p.mix->toCopy = p.row;
  p.mix->instances = instances;
  return p;
}

// Children are read in sibling order, so an index here matches an index in the recipe list.
std::vector<std::string> RowNames(const ColorMix* mix) {
  std::vector<std::string> out;
  for (auto* t : mix->transform()->children()) out.push_back(t->gameObject()->name());
  return out;
}

}  // namespace

TEST(ColorMix, ShowsOneRowPerRecipeUpToInstancesInThePaintersOrder) {
  struct Case {
    int instances;
    std::size_t rows;
  };
  // With five recipes, 3 shows the first three, 0 means no limit and gives five, and 9 stops at
  // the five there are. The authored row does not come on top of these counts; with -1 it is the
  // one child left.
  for (const Case& c : std::vector<Case>{{3, 3}, {0, 5}, {9, 5}, {-1, 1}}) {
    World world;
    Panel panel;
    world.LoadScene("Level", [&](engine::Scene&) {
      MakePainter(kFive);
      panel = MakePanel(c.instances);
    });
    world.Step();
    // A negative count makes no row: the authored one stays as it was.
    const auto names = RowNames(panel.mix);
    EXPECT_EQ(names.size(), c.rows) << c.instances;
    if (c.instances < 0) {
      EXPECT_EQ(names[0], "Row");
      continue;
    }
    EXPECT_EQ(names[0], "Mixture(red + yellow = orange)");
    if (names.size() > 2) EXPECT_EQ(names[2], "Mixture(red + blue = purple)");
    // Child 1 belongs to the second recipe, green from blue and yellow, so this checks the order
    // of the swatches within a row as well as the order of rows.
    auto* second = panel.mix->transform()->children()[1]->gameObject()->GetComponent<Mixture>();
    EXPECT_TRUE(Near(second->color1->color(), kBlue));
    EXPECT_TRUE(Near(second->color2->color(), kYellow));
    EXPECT_TRUE(Near(second->result->color(), kGreen));
  }
}

TEST(ColorMix, WhileShownTouchesReachNothing) {
  World world;
  Panel panel;
  ObjectColor* object = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    MakeLevel();
    object = MakeObject("Mushroom", 0);
    panel = MakePanel(0);
  });
  EnterPaint(world);
  PartTouch* part = object->Touches()[0].get();
  EXPECT_TRUE(TouchEventManager::Instance()->paused());
  // The quad is centred on the camera's axis, so a tap at the screen's centre lies over it. The
  // same tap is repeated once the panel is hidden, which proves that the pause stopped the first
  // one and not a miss.
  Tap(world, kCentre);
  EXPECT_FALSE(part->Running());
  panel.mix->gameObject()->SetActive(false);
  Tap(world, kCentre);
  EXPECT_TRUE(part->Running());
}

TEST(ColorsMenu, GivesItsColoursAtRandomAndMagentaWithoutAny) {
  World world;
  ColorsMenu* menu = nullptr;
  world.LoadScene(
      "Level", [&](engine::Scene&) { menu = GameObject::New("Menu")->AddComponent<ColorsMenu>(); });
  EXPECT_TRUE(Near(menu->GetColor(), Color(1, 0, 1, 1)));
  menu->colors = {kRed, kBlue};
  // Ten draws check that each colour comes from the list; they do not require both to turn up,
  // which chance could deny.
  for (int i = 0; i < 10; ++i) {
    const Color c = menu->GetColor();
    EXPECT_TRUE(Near(c, kRed) || Near(c, kBlue));
  }
  menu->PaintHere(Vector3(0));  // no feedback component: silent
  EXPECT_TRUE(world.Errors().empty());
}
