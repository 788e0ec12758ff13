/*
 * Checks which picture ImageSwap puts into the Image on the same object for a given device
 * language. The language is set before the scene loads and the candidates are filled in while it
 * loads; the result is read without stepping a frame, so the choice must be made by the time
 * LoadScene returns. Sprites are compared by pointer, which is why empty ones are enough.
 */
#include "src/localisation/ImageSwap.h"

#include <gtest/gtest.h>

#include "engine/testing/World.h"
#include "engine/ui/Image.h"
#include "tests/src/localisation/CaseName.h"

using Corvale::Tools::ImageSwap;
using engine::GameObject;
using engine::testing::World;
using L = Corvale::Tools::LanguageId;

struct SwapCase {
  // Also becomes the test's name through CaseName, so it must stay unique after spaces turn into
  // underscores.
  const char* fault;
  const char* device;  // locale code
  std::vector<L> candidates;
  int shown;  // index of the candidate shown, -1 for the authored picture
};
// GoogleTest finds this by argument lookup and prints the fault in place of the struct's raw
// bytes.
void PrintTo(const SwapCase& c, std::ostream* os) {
  *os << c.fault;
}

class ImageSwapChoice : public ::testing::TestWithParam<SwapCase> {};

TEST_P(ImageSwapChoice, PicksTheDevicePictureElseEnglishElseTheFirst) {
  const auto& c = GetParam();
  World world;
  world.DeviceLanguage(c.device);
  auto authored = engine::Sprite::Create(nullptr);
  std::vector<std::shared_ptr<engine::Sprite>> sprites;
  engine::Image* image = nullptr;
  world.LoadScene("Menu", [&](engine::Scene&) {
    auto* go = GameObject::New("logo");
    image = go->AddComponent<engine::Image>();
    image->sprite(authored);
    auto* swap = go->AddComponent<ImageSwap>();
    for (auto l : c.candidates) {
      // Added in step with Traduction, so the index in shown picks the same candidate from
      // sprites.
      sprites.push_back(engine::Sprite::Create(nullptr));
      swap->Traduction.push_back({sprites.back(), l});
    }
  });
  EXPECT_EQ(image->sprite(), c.shown < 0 ? authored : sprites[c.shown]) << c.fault;
}

// Ties go opposite ways: of two device matches the first wins (index 0), of two English entries
// the last (index 2). Plain "zh" does not match ChineseSimplified, so that case ends at English,
// index 0.
INSTANTIATE_TEST_SUITE_P(
    Localisation, ImageSwapChoice,
    ::testing::Values(SwapCase{"device picture", "fr", {L::English, L::French}, 1},
                      SwapCase{"English when unlisted", "de", {L::English, L::French}, 0},
                      SwapCase{"the first without English", "de", {L::French, L::Spanish}, 0},
                      SwapCase{"no Chinese fallback", "zh", {L::English, L::ChineseSimplified}, 0},
                      SwapCase{"the last English", "de", {L::English, L::French, L::English}, 2},
                      SwapCase{
                          "the first device match", "fr", {L::French, L::English, L::French}, 0},
                      SwapCase{"an empty list keeps the picture", "fr", {}, -1}),
    localisationtest::CaseName());

TEST(ImageSwap, ChoosesAgainEachTimeItIsEnabled) {
  World world;
  world.DeviceLanguage("fr");
  auto en = engine::Sprite::Create(nullptr), fr = engine::Sprite::Create(nullptr);
  engine::Image* image = nullptr;
  ImageSwap* swap = nullptr;
  world.LoadScene("Menu", [&](engine::Scene&) {
    auto* go = GameObject::New("logo");
    image = go->AddComponent<engine::Image>();
    swap = go->AddComponent<ImageSwap>();
    swap->Traduction = {{en, L::English}, {fr, L::French}};
  });
  EXPECT_EQ(image->sprite(), fr);
  // Cleared so that the English picture below can come only from the second choice; "ko" has no
  // candidate and falls back to English.
  image->sprite(nullptr);
  world.DeviceLanguage("ko");
  swap->enabled(false);
  swap->enabled(true);
  EXPECT_EQ(image->sprite(), en);
}
