// The menu's grown-ups panel and rating prompt follow the device language, as
// the parental gate behind them does.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Transform.h"
#include "engine/testing/World.h"
#include "engine/ui/Text.h"
#include "src/Registration.h"
#include "src/localisation/Translation.h"

using Corvale::Tools::Translation;
using engine::GameObject;
using engine::testing::World;

namespace {

// The text of the object at path (names joined by '/') under root.
std::string Shown(GameObject* root, const std::string& path) {
  // A missing object or text gives a marker instead of a crash, so the failed comparison prints
  // which path was not found.
  engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
  if (!t) return "<missing " + path + ">";
  auto* text = t->gameObject()->GetComponent<engine::Text>();
  return text ? text->text() : "<no text>";
}

// One language per row: locale sets the device language and also names the test, and the other
// fields are the texts expected on screen.
struct MenuCase {
  const char* locale;
  const char* title;
  const char* support;
  const char* rate;
  const char* store;
  const char* enjoy;
  const char* later;
  const char* feedback;
};

class MenuLanguage : public ::testing::TestWithParam<MenuCase> {
 protected:
  // The translation is static and would outlive a test. Clearing it beforehand lets each case pick
  // up its own language, and clearing it afterwards keeps that language from reaching other tests.
  void SetUp() override { Translation::tr.reset(); }
  void TearDown() override { Translation::tr.reset(); }
};

}  // namespace

TEST_P(MenuLanguage, TheGrownUpsPanelAndTheRatingPromptAreTranslated) {
  const MenuCase& c = GetParam();
  Corvale::RegisterAllTypes();
  World world;
  // Set before the scene is loaded, so that its texts start up with this language.
  world.DeviceLanguage(c.locale);
  engine::Scene& scene = world.LoadScene("Menu", nullptr);
  ASSERT_TRUE(engine::SceneLoader::LoadFile("scenes/Menu.scene.json", scene));
  world.Step();
  GameObject* panel = world.Find("Grown-ups Panel");
  GameObject* prompt = world.Find("Rate Prompt");
  ASSERT_TRUE(panel && prompt);
  panel->SetActive(true);
  prompt->SetActive(true);
  // Both pages are switched on together, so that the single step below brings the texts of both up
  // to date.
  for (const char* page : {"Enjoy", "Feedback"})
    prompt->transform()->Find(page)->gameObject()->SetActive(true);
  world.Step();

  EXPECT_EQ(Shown(panel, "Card/Title"), c.title);
  EXPECT_EQ(Shown(panel, "Card/Support/Label"), c.support);
  EXPECT_EQ(Shown(panel, "Card/Rate/Label"), c.rate);
  EXPECT_EQ(Shown(panel, "Card/Store/Label"), c.store);
  EXPECT_EQ(Shown(prompt, "Enjoy/Question"), c.enjoy);
  EXPECT_EQ(Shown(prompt, "Enjoy/Later/Label"), c.later);
  EXPECT_EQ(Shown(prompt, "Feedback/Question"), c.feedback);
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    Localisation, MenuLanguage,
    ::testing::Values(MenuCase{"en", "For grown-ups", "Contact us", "Rate us", "Store page",
                               "Do you like Fablewick?", "Maybe later", "How can we do better?"},
                      MenuCase{"fr", "Espace parents", "Nous contacter", "Noter le jeu",
                               "Page de la boutique", "Vous aimez Fablewick\u00a0?", "Plus tard",
                               "Comment pouvons-nous faire mieux\u00a0?"}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.locale); });
