/*
 * Checks the painter's colour tables, its visibility in the different game states, and the sounds
 * and particles it sets off at a touch. The tables are filled in inside the scene callback, before
 * the world is stepped, and are then queried by colour name. Mixing combines the selected colour
 * with that of the surface, so a selection comes before each mix. Log lines and errors are checked
 * along with the results, since they are how repeated or missing entries are reported.
 */
#include "src/game/colouring/Painter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/Json.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "src/Registration.h"
#include "src/input/TouchCovfefe.h"
#include "tests/src/game/colouring/ColouringFixture.h"

using namespace colourtest;

namespace {

Painter* LoadPainter(World& world, std::vector<ColorResult> recipes,
                     std::vector<ColorVariation> variations = {}) {
  Painter* p = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) { p = MakePainter(recipes, variations); });
  world.Step();
  return p;
}

}  // namespace

TEST(Painter, MixingFollowsTheRecipeTable) {
  // In a recipe the result comes first and its two ingredients follow. The first member names the
  // rule under test and is printed when the case fails.
  struct Case {
    const char* fault;
    std::vector<ColorResult> recipes;
    const char* selected;
    const char* surface;
    const char* expected;
  };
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
  for (const Case& c : cases) {
    World world;
    Painter* p = LoadPainter(world, c.recipes);
    // MixColor is given only the surface's colour and takes the other ingredient from this
    // selection. With blue selected on a red surface, the recipe {purple, red, blue} gives purple
    // and logs "Mix : purple = blue + red".
    p->SelectColor(c.selected);
    EXPECT_EQ(p->MixColor(c.surface), c.expected) << c.fault;
    // The last mixed colour is updated even when no recipe applies: yellow on red without a recipe
    // keeps red, and red is what must be reported here.
    EXPECT_TRUE(Near(p->LastMixedColor(), p->GetColor(c.expected))) << c.fault;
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
  // Any name can be selected and is logged as given. It is only when the colour is looked up that
  // an unknown name turns into the base colour.
  p->SelectColor("anything");
  EXPECT_TRUE(world.LogContains("Selected : anything"));
  EXPECT_TRUE(Near(p->CurrentColor(), kWhite));
}

TEST(Painter, VariantsComeFromTheFirstListOnly) {
  World world;
  Painter* p = LoadPainter(
      world, {},
      {{"red", {"orange", "brown"}}, {"red", {"blue"}}, {"red", {"green"}}, {"yellow", {}}});
  // Red has three lists, so the second and the third are each reported once.
  EXPECT_EQ(world.LogCount("red Color present multiple time : refresh from editor"), 2);
  EXPECT_EQ(p->GetVariantColor("yellow"), "yellow");  // empty list: itself
  EXPECT_EQ(p->GetVariantColor("blue"), "blue");      // no list: itself
  EXPECT_TRUE(world.LogContains("blue Color has no variation"));
  EXPECT_FALSE(world.LogContains("red Color has no variation"));
  // Twenty draws give blue or green from the later lists plenty of chances to show up if the lists
  // had been merged.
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
    // Two mistakes are authored here: a second entry named red, and a base colour name that isn't
    // in the table. Two errors are expected in all.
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
  // The instance has to be available while the painter is still disabled, because other code
  // reaches it through this call before Paint begins.
  ASSERT_EQ(Painter::Instance(), p);
  EXPECT_FALSE(p->enabled());
  GameMode::Instance()->ChangeState(GameMode::States::Paint);
  EXPECT_TRUE(p->enabled());
  GameMode::Instance()->ChangeState(GameMode::States::Camera);
  EXPECT_FALSE(p->enabled());
}

// The paint feedback of a touch: every sound case at the painter's position,
// then every particle case at the touched point less the offset turned to look
// along the touch ray with its up opposite to the camera's up; the particle
// copies have no parent and the identity rotation.
TEST(Painter, PaintHerePlaysEachSoundAndParticleAtTheTouch) {
  struct Case {
    const char* name;
    float cameraRoll;  // degrees about the camera's forward axis
    Vector3 rayDirection;
    Vector3 particleAt;  // for a touch at (1, 1, 1) and offsetParticle (0.3, 0.5, 1)
  };
  const Case cases[] = {
      // Looking along +z with up -y: the offset's x and y turn round, z stays.
      {"camera upright, ray along z", 0, {0, 0, 1}, {1.3f, 1.5f, 0}},
      // Camera up is -x, so the particle's up is +x.
      {"camera rolled, ray along z", 90, {0, 0, 1}, {0.5f, 1.3f, 0}},
      {"camera upright, ray along x", 0, {1, 0, 0}, {0, 1.5f, 0.7f}},
  };
  // The types must be registered before the scene is built, since SetField below looks up the
  // component's fields by name.
  Corvale::RegisterAllTypes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    Painter* p = nullptr;
    world.LoadScene("Level", [&](engine::Scene&) {
      MakeCamera()->transform()->rotation(engine::Euler(0, 0, c.cameraRoll));
      p = MakePainter();
      p->transform()->position(Vector3(2, 3, 4));
      auto* fx = p->gameObject()->AddComponent<Corvale::Tools::TouchCovfefe>();
      auto& reg = engine::TypeRegistry::Instance();
      ASSERT_TRUE(reg.SetField(*fx, "play", engine::Json::parse(R"([
        {"play": {"item": "audio/Feedback.json", "trigger": "pop", "index": 0}},
        {"play": {"item": "audio/Feedback.json", "trigger": "boing", "index": 2}}])")));
      ASSERT_TRUE(
          reg.SetField(*fx, "particle",
                       engine::Json::parse(R"(["templates/particles/Sparkle.template.json"])")));
      // The numbers are positions in the lists set just above. The sounds are named in reverse
      // order and both must play, while the repeated 0 asks for the same particle twice and must
      // give two separate copies.
      p->onPaintSound = {1, 0};
      p->onPaintParticle = {0, 0};
      p->offsetParticle = Vector3(0.3f, 0.5f, 1);
    });
    world.Step();
    ASSERT_TRUE(world.Errors().empty()) << world.Errors().front();
    p->PaintHere(Vector3(1, 1, 1), engine::Ray(Vector3(1, 1, -5), c.rayDirection));

    std::vector<std::string> heard;
    for (auto* a : engine::FindObjectsOfType<engine::AudioSource>()) {
      if (!a->isPlaying()) continue;
      heard.push_back(a->clip() ? a->clip()->name() : "<none>");
      // The painter stands away from the touched point (1, 1, 1), so a sound wrongly played at the
      // touch would be noticed.
      EXPECT_EQ(a->transform()->position(), Vector3(2, 3, 4)) << "at the painter";
    }
    // Sorting makes the check independent of the order in which the sources are found.
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (std::vector<std::string>{"boing", "pop"}));

    const auto bursts = engine::FindObjectsOfType<engine::ParticleSystem>();
    ASSERT_EQ(bursts.size(), 2u) << "one copy per particle case";
    for (auto* b : bursts) {
      const Vector3 at = b->transform()->position();
      EXPECT_NEAR(at.x, c.particleAt.x, 1e-4f);
      EXPECT_NEAR(at.y, c.particleAt.y, 1e-4f);
      EXPECT_NEAR(at.z, c.particleAt.z, 1e-4f);
      EXPECT_EQ(b->transform()->parent(), nullptr);
      EXPECT_EQ(b->transform()->rotation(), engine::Quaternion(1, 0, 0, 0));
    }
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
  }
}
