/*
 * Checks that Resources::Load finds a file under resources/ from a name without its extension and
 * returns a shared asset of the requested type. The fixture writes one file for each kind of asset
 * before a test asks for it. Loading through AssetDatabase with the full path yields the same
 * object, so both routes share what is already loaded. A name that finds nothing gives null and a
 * warning, not an error.
 */
#include "engine/assets/Resources.h"

#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/testing/World.h"

using engine::Resources;
using engine::TextAsset;

namespace {

struct Beep {
  std::string source;
};

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The content below names "Test.Palette" and "Test.Spy", so those types have to be registered
    // before it is loaded.
    fixture::RegisterFixtureTypes();
    content.Write("resources/version.txt", "1.2.3");
    content.Write("resources/TranslationsAsset.asset.json",
                  R"({"type": "Test.Palette", "fields": {"title": "words"}})");
    content.Write("resources/AudioPool.template.json",
                  R"({"name": "AudioPool", "components": [{"type": "Test.Spy"}]})");
    content.Write("resources/sub/beep.beep", "raw");
  }
  // Declared before world, so the folder exists first and is removed only after the world has
  // gone.
  fixture::ContentDir content;
  engine::testing::World world;
};

TEST_F(ResourcesTest, LoadsByNameOnceAndShares) {
  auto version = Resources::Load<TextAsset>("version");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->text(), "1.2.3");
  // This compares pointers, so equal text in a second copy would not pass.
  EXPECT_EQ(Resources::Load<TextAsset>("version"), version);

  auto words = Resources::Load<fixture::Palette>("TranslationsAsset");
  ASSERT_TRUE(words);
  EXPECT_EQ(words->title, "words");

  auto pool = Resources::Load<engine::Template>("AudioPool");
  ASSERT_TRUE(pool);
  engine::GameObject* copy = pool->Instantiate();
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->GetComponent<fixture::Spy>());
  EXPECT_TRUE(world.Errors().empty());
}

TEST_F(ResourcesTest, ALoaderRegisteredByASubsystemServesItsType) {
  int loads = 0;
  engine::AssetDatabase::RegisterLoader<Beep>({".beep"}, [&](const engine::AssetSource& s) {
    ++loads;
    auto b = std::make_shared<Beep>();
    // A null pointer is how a loader reports that it could not read its source.
    if (!s.ReadText(b->source)) return std::shared_ptr<Beep>();
    return b;
  });
  // The name resolves to resources/sub/beep.beep, the path loaded next. The second call must reuse
  // the first result, so the loader runs once.
  auto a = Resources::Load<Beep>("sub/beep");
  auto b = engine::AssetDatabase::Current().Load<Beep>("resources/sub/beep.beep");
  ASSERT_TRUE(a);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->source, "raw");
  EXPECT_EQ(loads, 1);
}

TEST_F(ResourcesTest, AMissingOrUnsafeNameIsAWarningAndNull) {
  EXPECT_FALSE(Resources::Load<TextAsset>("nothing"));
  // Followed literally, this leads back to version.txt, which exists. Null therefore shows that
  // the form of the name was refused.
  EXPECT_FALSE(Resources::Load<TextAsset>("../resources/version"));
  EXPECT_TRUE(world.LogContains("Resources: no resource \"nothing\" of type engine::TextAsset"));
  EXPECT_TRUE(world.Errors().empty());
}

}  // namespace
