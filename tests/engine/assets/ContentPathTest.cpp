// The content path rule holds for every loader that takes a path content names,
// and a relative content folder resolves every path from one root.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/BuildSettings.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/services/Application.h"
#include "engine/testing/World.h"
#include "engine/ui/Font.h"

using namespace engine;

namespace {

TEST(ContentPath, EveryLoaderRefusesAPathLeavingTheContentFolder) {
  // Each lambda reduces its loader's own return type to a bool, so one loop can drive them all.
  const std::pair<const char*, std::function<bool(const std::string&)>> loaders[] = {
      {"font", [](const std::string& p) { return Font::Load(p) != nullptr; }},
      {"sound", [](const std::string& p) { return AudioClip::Load(p) != nullptr; }},
      {"texture", [](const std::string& p) { return Texture2D::Load(p) != nullptr; }},
      {"material", [](const std::string& p) { return Material::Load(p) != nullptr; }},
      {"mesh", [](const std::string& p) { return Mesh::Load(p) != nullptr; }},
      {"clip", [](const std::string& p) { return AnimationClip::Load(p) != nullptr; }},
      {"controller", [](const std::string& p) { return AnimatorController::Load(p) != nullptr; }},
  };
  // The second path looks harmless at its start: it enters sprites, returns to the root, then
  // climbs one level above it. The third uses a backslash as separator.
  for (const char* path : {"../../../../etc/passwd", "sprites/../../secret.png", "a\\b.png"}) {
    for (const auto& [what, load] : loaders) {
      SCOPED_TRACE(std::string(what) + " " + path);
      // A new world for each loader and path means the one expected error comes from this call
      // alone.
      engine::testing::World world;
      EXPECT_FALSE(load(path));
      // Stops the test here if no error was logged, since the next line reads the first entry.
      ASSERT_EQ(world.Errors().size(), 1u);
      EXPECT_NE(world.Errors()[0].find("unsafe content path"), std::string::npos)
          << world.Errors()[0];
    }
  }
}

TEST(ContentPath, ARelativeContentFolderLoadsSpritesFromTheSameRoot) {
  struct Restore {
    // The destructor also runs when an ASSERT leaves the test early, so later tests get the usual
    // content folder back.
    ~Restore() { Application::contentPath(build::kContentDir); }
  } restore;
  auto relative = std::filesystem::relative(build::kContentDir, std::filesystem::current_path());
  ASSERT_TRUE(relative.is_relative());
  // Set before the world is built, so the engine starts with the relative folder.
  Application::contentPath(relative);
  engine::testing::World world;
  EXPECT_TRUE(AssetDatabase::Current().Load<Sprite>("sprites/forest/DoneTick.png"));
  // The message is evaluated only on failure, when the list has a first entry to print.
  EXPECT_TRUE(world.Errors().empty()) << world.Errors()[0];
}

}  // namespace
