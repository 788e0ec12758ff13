/*
 * Checks how a painter mixes the selected colour with the one on a surface, looks colours up by
 * name, picks variants and follows the game's state. Most tests get their painter from
 * LoadPainter, which builds it into a new scene and steps once so that its start is over before
 * the first question. The selection is state kept in the painter: MixColor is given the surface
 * alone, so SelectColor has to come before it. Results are read from returned names, colours
 * compared with Near, and log lines.
 */
#include "src/game/Painter.h"

#include <gtest/gtest.h>

#include "tests/src/game/ColouringFixture.h"

using namespace colourtest;

namespace {

// The scene holds the painter, so the pointer is for use while the caller's world lives.
Painter* LoadPainter(World& world, std::vector<ColorResult> recipes,
                     std::vector<ColorVariation> variations = {}) {
  Painter* p = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) { p = MakePainter(recipes, variations); });
  world.Step();
  return p;
}

}  // namespace

TEST(Painter, MixingFollowsTheRecipeTable) {
  // A recipe lists its result first, then the two colours that make it. The text in fault is
  // printed when the row fails.
  struct Case {
    const char* fault;
    std::vector<ColorResult> recipes;
    const char* selected;
    const char* surface;
    const char* expected;
  };
  // In the last two rows both recipes match the pair red and yellow, one of them in swapped order,
  // and the later one answers: brown, not orange.
  const std::vector<Case> cases = {
      {"the base colour takes the selected colour", {}, "red", "white", "red"},
      {"a recipe mixes", {{"purple", "red", "blue"}}, "blue", "red", "purple"},
      {"a recipe answers for its other order",
       {{"purple", "blue", "red"}},
       "blue",
       "red",
       "purple"},
      {"no recipe for the pair keeps the colour",
       {{"purple", "red", "blue"}},
       "yellow",
       "red",
       "red"},
      {"a colour in no recipe keeps the colour",
       {{"orange", "red", "yellow"}},
       "green",
       "yellow",
       "yellow"},
      {"the base colour on a coloured part keeps it",
       {{"orange", "red", "yellow"}},
       "white",
       "red",
       "red"},
      {"a colour on itself keeps it", {{"orange", "red", "yellow"}}, "red", "red", "red"},
      {"the later recipe wins (red then yellow)",
       {{"orange", "red", "yellow"}, {"brown", "yellow", "red"}},
       "yellow",
       "red",
       "brown"},
      {"the later recipe wins (yellow then red)",
       {{"orange", "red", "yellow"}, {"brown", "yellow", "red"}},
       "red",
       "yellow",
       "brown"},
  };
  // A new world for each row, so a selection or log line left by one row cannot satisfy the next.
  for (const Case& c : cases) {
    World world;
    Painter* p = LoadPainter(world, c.recipes);
    p->SelectColor(c.selected);
    EXPECT_EQ(p->MixColor(c.surface), c.expected) << c.fault;
    // The last mixed colour follows the result even when nothing mixed: yellow on red without a
    // recipe leaves it red.
    EXPECT_TRUE(Near(p->LastMixedColor(), p->GetColor(c.expected))) << c.fault;
    // The line names the selected colour before the surface, whatever order the recipe has: "Mix :
    // purple = blue + red" for the second row.
    EXPECT_TRUE(world.LogContains(std::string("Mix : ") + c.expected + " = " + c.selected + " + " +
                                  c.surface))
        << c.fault;
  }
}

TEST(Painter, UnknownNamesDrawTheBaseColourAndSelectionStartsThere) {
  World world;
  Painter* p = LoadPainter(world, {});
  EXPECT_EQ(p->CurrentColorRaw(), "white");
  EXPECT_TRUE(Near(p->GetColor(""), kWhite));
  EXPECT_TRUE(Near(p->GetColor("no such colour"), kWhite));
  EXPECT_TRUE(Near(p->GetColor("red"), kRed));
  // An unknown name is still accepted and logged as given; it is the colour lookup that falls back
  // to white.
  p->SelectColor("anything");
  EXPECT_TRUE(world.LogContains("Selected : anything"));
  EXPECT_TRUE(Near(p->CurrentColor(), kWhite));
}

TEST(Painter, VariantsComeFromTheFirstListOnly) {
  World world;
  Painter* p = LoadPainter(
      world, {},
      {{"red", {"orange", "brown"}}, {"red", {"blue"}}, {"red", {"green"}}, {"yellow", {}}});
  // Three lists for red give two lines, one for each list after the first.
  EXPECT_EQ(world.LogCount("red Color present multiple time : refresh from editor"), 2);
  EXPECT_EQ(p->GetVariantColor("yellow"), "yellow");  // empty list: itself
  EXPECT_EQ(p->GetVariantColor("blue"), "blue");      // no list: itself
  EXPECT_TRUE(world.LogContains("blue Color has no variation"));
  EXPECT_FALSE(world.LogContains("red Color has no variation"));
  // The pick can differ from call to call. Were blue and green drawn with equal odds too, twenty
  // picks would miss both about once in a million runs.
  for (int i = 0; i < 20; ++i) {
    const std::string v = p->GetVariantColor("red");
    EXPECT_TRUE(v == "orange" || v == "brown") << v;
  }
}

TEST(Painter, RepeatedOrMissingNamesAreReportedAndTheFirstColourKept) {
  World world;
  Painter* p = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    p = MakePainter({}, {});
    // Both changes are made inside the builder, before the step, so the painter meets them when it
    // starts. Here the first entry wins, unlike recipes, where the last does.
    p->enumeration.push_back({kBlue, "red"});
    p->bColor = "paper";
  });
  world.Step();
  EXPECT_TRUE(Near(p->GetColor("red"), kRed));
  EXPECT_TRUE(Near(p->GetColor("nothing"), kWhite));  // no base colour: white
  EXPECT_EQ(world.Errors().size(), 2u);
}

TEST(Painter, ShowsInPaintOnly) {
  World world;
  Painter* p = LoadPainter(world, {});
  ASSERT_EQ(Painter::Instance(), p);
  EXPECT_FALSE(p->enabled());
  // No step follows ChangeState, so the painter has to switch within the call itself.
  GameMode::Instance()->ChangeState(GameMode::States::Paint);
  EXPECT_TRUE(p->enabled());
  GameMode::Instance()->ChangeState(GameMode::States::Camera);
  EXPECT_FALSE(p->enabled());
}
