#include "src/input/SharedTextSize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/World.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using Corvale::Tools::SharedTextSize;
using engine::GameObject;
using engine::testing::World;

namespace {

struct Row {
  SharedTextSize* fit = nullptr;
  std::vector<engine::Text*> labels;
};

/// Three 200 x 60 labels side by side under one SharedTextSize (sizes 16 to 40).
Row MakeRow(World& world, const std::vector<std::string>& words) {
  Row r;
  world.LoadScene("Prompt", [&](engine::Scene&) {
    GameObject* canvas = uitest::NewCanvas("Canvas");
    GameObject* row = uitest::NewElement("Row", canvas, 0, 0, 700, 60);
    for (std::size_t i = 0; i < words.size(); ++i) {
      GameObject* go = uitest::NewElement("Label", row, 220.0f * i, 0, 200, 60);
      auto* t = go->AddComponent<engine::Text>();
      t->text(words[i]);
      t->fontSize(40);
      t->resizeTextForBestFit(true);  // its own size is given up for the row's
      r.labels.push_back(t);
    }
    r.fit = row->AddComponent<SharedTextSize>();
    r.fit->minSize = 16;
    r.fit->maxSize = 40;
  });
  return r;
}

std::vector<int> Sizes(const Row& r) {
  std::vector<int> out;
  for (engine::Text* t : r.labels) out.push_back(t->fontSize());
  return out;
}

}  // namespace

// The longest label sets the size of all three; each then fits on one line.
TEST(SharedTextSize, TheLongestLabelSetsOneSizeForTheRow) {
  World world;
  Row r = MakeRow(world, {"Yes", "Not really, thanks", "Later"});
  world.Step(2);
  const int size = r.fit->size();
  EXPECT_LT(size, 40);
  EXPECT_GT(size, 16);
  EXPECT_EQ(Sizes(r), std::vector<int>(3, size));
  for (engine::Text* t : r.labels) {
    EXPECT_FALSE(t->resizeTextForBestFit());
    EXPECT_LE(t->preferredWidth(), 200.5f) << t->text();
  }
  // One size larger would not fit the longest.
  r.labels[1]->fontSize(size + 1);
  EXPECT_GT(r.labels[1]->preferredWidth(), 200) << "the largest size that fits";
}

// A new language writes new texts: the row fits again, larger or smaller,
// never below minSize.
TEST(SharedTextSize, NewTextsFitTheRowAgainDownToItsLeast) {
  World world;
  Row r = MakeRow(world, {"Oui", "Pas vraiment du tout", "Plus tard"});
  world.Step(2);
  const int before = r.fit->size();
  r.labels[1]->text("Non");
  world.Step();
  EXPECT_GT(r.fit->size(), before);
  EXPECT_EQ(Sizes(r), std::vector<int>(3, r.fit->size()));
  r.labels[0]->text("A label far too long to fit its box on one line at any size");
  world.Step();
  EXPECT_EQ(Sizes(r), std::vector<int>(3, 16));
}
