/*
 * Runs text replacers through whole frames of a test world: each test authors labels while a scene
 * loads, steps the world, then compares the shown text and, in some, the logged errors. The
 * helpers add and configure components inside the load callback, so everything is set before the
 * first step. The expected texts only come out if each frame starts again from the authored text,
 * not from the last result.
 */
#include "src/localisation/TextReplacer.h"

#include <gtest/gtest.h>

#include "engine/BuildSettings.h"
#include "engine/testing/World.h"
#include "engine/ui/Text.h"
#include "src/localisation/TextReplacer_Version.h"

using Corvale::Tools::TextReplacer;
using engine::GameObject;
using engine::Ref;
using engine::testing::World;

namespace {

engine::Text* Label(GameObject* go, const std::string& authored) {
  auto* t = go->AddComponent<engine::Text>();
  t->text(authored);
  return t;
}

TextReplacer* Replacer(GameObject* go, std::string token, std::string value) {
  // The token and value are set after the component is added, so a replacer that read them during
  // the add would miss them.
  auto* r = go->AddComponent<TextReplacer>();
  r->toReplace = std::move(token);
  r->replaceBy = std::move(value);
  return r;
}

}  // namespace

TEST(TextReplacer, VersionShowsFromTheFirstFrame) {
  World world;
  Ref<engine::Text> text;
  world.LoadScene("Menu", [&](engine::Scene&) {
    auto* go = GameObject::New("version");
    text = Label(go, "Version {0}");
    // No token or value is given here, so the component itself must supply both "{0}" and the
    // version.
    go->AddComponent<TextReplacer_Version>();
  });
  world.Step();
  EXPECT_EQ(text->text(), "Version " + std::string(engine::build::kVersion));
  EXPECT_TRUE(world.Errors().empty());
}

TEST(TextReplacer, TheOwnerAppliesEveryReplacerEveryFrame) {
  World world;
  Ref<engine::Text> text;
  Ref<TextReplacer> second;
  world.LoadScene("Menu", [&](engine::Scene&) {
    auto* go = GameObject::New("label");
    text = Label(go, "{0} and {1}, {1}!");
    Replacer(go, "{0}", "A");
    second = Replacer(go, "{1}", "B");
  });
  world.Step();
  EXPECT_EQ(text->text(), "A and B, B!");
  second->replaceBy = "D";
  // The tokens are already gone from the label by now. "A and D, D!" can only appear if the
  // authored text was kept and overwrites this change.
  text->text("changed by someone else");
  world.Step();
  EXPECT_EQ(text->text(), "A and D, D!");
  // An empty value is valid and removes the token, unlike an empty token, which is reported as an
  // error.
  second->replaceBy = "";
  world.Step();
  EXPECT_EQ(text->text(), "A and , !");
}

TEST(TextReplacer, TheFirstToStartOwnsTheTextsOfItsSubtree) {
  World world;
  Ref<engine::Text> parentText, childText;
  world.LoadScene("Menu", [&](engine::Scene&) {
    auto* parent = GameObject::New("parent");
    parentText = Label(parent, "{0}-{1}");
    Replacer(parent, "{0}", "P");
    auto* child = GameObject::New("child");
    child->transform()->SetParent(parent->transform(), false);
    childText = Label(child, "{1}/{0}");
    Replacer(child, "{1}", "C");
  });
  world.Step();
  // The parent's owner applies the child's replacer to its own text; the
  // child, alone in its subtree, owns its own text and knows only itself.
  EXPECT_EQ(parentText->text(), "P-C");
  EXPECT_EQ(childText->text(), "C/{0}");
}

TEST(TextReplacer, BadSetUpsGiveOneErrorAndNoCrash) {
  World world;
  Ref<engine::Text> text;
  world.LoadScene("Menu", [&](engine::Scene&) {
    auto* noText = GameObject::New("noText");
    Replacer(noText, "{0}", "x");
    auto* go = GameObject::New("label");
    text = Label(go, "a{0}b");
    Replacer(go, "", "x");
  });
  // Three frames with two faulty objects must still give two errors, so a fault is reported once
  // and not on every frame.
  world.Step(3);
  EXPECT_EQ(text->text(), "a{0}b");
  EXPECT_EQ(world.Errors().size(), 2u);
  EXPECT_TRUE(world.LogContains("\"noText\": no Text"));
  EXPECT_TRUE(world.LogContains("\"label\": empty token"));
}

TEST(TextReplacer, ADestroyedReplacerLeavesItsTokenShowing) {
  World world;
  Ref<engine::Text> text;
  Ref<TextReplacer> second;
  world.LoadScene("Menu", [&](engine::Scene&) {
    auto* go = GameObject::New("label");
    text = Label(go, "{0}{1}");
    Replacer(go, "{0}", "A");
    second = Replacer(go, "{1}", "B");
  });
  world.Step();
  // The first replacer still owns the text. It rebuilds from the authored "{0}{1}" without the
  // second, so "{1}" comes back instead of the last "B" staying on screen.
  engine::Destroy(second.get());
  world.Step(2);
  EXPECT_EQ(text->text(), "A{1}");
}
