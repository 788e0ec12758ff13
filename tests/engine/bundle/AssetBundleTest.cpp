// AssetBundle: our zip-based bundle format, read from bytes and files, its
// assets resolving among themselves, unloading with the objects made from it,
// and hostile archives refused with one line.
#include "engine/bundle/AssetBundle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/bundle/AssetBundleWriter.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/testing/World.h"
#include "engine/ui/Image.h"
#include "tests/engine/bundle/BundleTestKit.h"

using engine::AssetBundle;
using engine::AssetBundleWriter;
using namespace bundletest;

namespace {

// Packs the template together with the image and sound it refers to, plus a material it does not
// use. The entry names have to match the ones written in kCellTemplate, and the order of the Add
// calls is the order in which the tests expect GetAllAssetNames to list them.
AssetBundleWriter CellBundle() {
  AssetBundleWriter w;
  w.Add("cell.prefab", kCellTemplate);
  w.Add("textures/logo.png", Png());
  w.Add("sounds/pop.wav", Wav());
  w.Add("green.material.json", kMaterial);
  return w;
}

}  // namespace

TEST(AssetBundle, TemplatesUseTheBundlesOwnTexturesAndSounds) {
  engine::testing::World world;
  world.LoadScene("Bundle", [](engine::Scene&) {});
  auto b = AssetBundle::LoadFromMemory(CellBundle().Bytes(), "cells");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->GetAllAssetNames(),
            (std::vector<std::string>{"cell.prefab", "textures/logo.png", "sounds/pop.wav",
                                      "green.material.json"}));
  engine::GameObject* cell = b->Instantiate("cell.prefab");
  ASSERT_TRUE(cell);
  auto* image = cell->GetComponent<engine::Image>();
  ASSERT_TRUE(image && image->sprite());
  // Width 4 and, below, 800 samples are the defaults of Png and Wav, which shows that the
  // template's references were resolved to the entries of this bundle.
  EXPECT_EQ(image->sprite()->texture()->width(), 4);
  auto* audio = cell->GetComponent<engine::AudioSource>();
  ASSERT_TRUE(audio && audio->clip());
  EXPECT_EQ(audio->clip()->samples(), 800);
  auto mat = b->LoadAsset<engine::Material>("green.material.json");
  ASSERT_TRUE(mat);
  // The message after << is evaluated only when the check fails, so front() is reached only when
  // the list has an element.
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

TEST(AssetBundle, UnloadDestroysEveryObjectMadeFromIt) {
  engine::testing::World world;
  world.LoadScene("Bundle", [](engine::Scene&) {});
  auto b = AssetBundle::LoadFromMemory(CellBundle().Bytes(), "cells");
  ASSERT_TRUE(b);
  b->Instantiate("cell.prefab");
  b->Instantiate("cell.prefab");
  engine::GameObject* keep = engine::GameObject::New("Other");
  world.Step();
  // Each cell also has a Label child, yet the count is 2: only the instantiated roots are counted.
  EXPECT_EQ(b->LoadedObjects().size(), 2u);
  b->Unload(true);
  // The check for the missing cells comes after a step, which lets destruction at the end of a
  // frame take effect.
  world.Step();
  EXPECT_EQ(world.Find("Cell"), nullptr);
  EXPECT_EQ(world.Find("Other"), keep);
  // Cleared so that the count below covers only the load attempted after Unload.
  world.ClearLog();
  EXPECT_EQ(b->LoadAsset<engine::Template>("cell.prefab"), nullptr);
  EXPECT_EQ(world.Errors().size(), 1u);
}

TEST(AssetBundle, UnloadKeepingObjectsLeavesThemAlive) {
  engine::testing::World world;
  world.LoadScene("Bundle", [](engine::Scene&) {});
  auto b = AssetBundle::LoadFromMemory(CellBundle().Bytes(), "cells");
  ASSERT_TRUE(b);
  b->Instantiate("cell.prefab");
  // With false the bundle is closed, but the cell made from it stays in the scene.
  b->Unload(false);
  world.Step();
  EXPECT_NE(world.Find("Cell"), nullptr);
}

TEST(AssetBundle, LoadsFromAFile) {
  engine::testing::World world;
  auto file = world.dataPath() / "cells.bundle";
  ASSERT_TRUE(CellBundle().Write(file));
  auto b = AssetBundle::LoadFromFile(file);
  ASSERT_TRUE(b);
  EXPECT_TRUE(b->Contains("cell.prefab"));
  EXPECT_FALSE(b->Contains("nothing.prefab"));
}

TEST(AssetBundle, BrokenArchivesAreNoBundleAndOneLine) {
  auto good = CellBundle().Bytes();
  // Builds a well-formed archive around a given bundle.json, so that the manifest text is the only
  // thing wrong with it.
  auto withManifest = [](std::string text) {
    AssetBundleWriter w;
    w.Add("cell.prefab", kCellTemplate);
    w.Manifest(std::move(text));
    return w.Bytes();
  };
  AssetBundleWriter noManifest;
  noManifest.AddRaw("assets/cell.prefab", kCellTemplate);
  noManifest.Manifest(" ");
  // The cases go from bytes that are no whole archive to archives with a bad manifest: text that
  // does not parse, another format name, version 2, and a number where the asset list belongs.
  // Each of the last three breaks one field and keeps the others valid, so its refusal can be
  // traced to that field.
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"not an archive", {'h', 'e', 'l', 'l', 'o'}},
      {"truncated", std::vector<std::uint8_t>(good.begin(), good.begin() + good.size() / 2)},
      {"bundle.json not JSON", withManifest("{not json")},
      {"bundle.json not ours", withManifest(R"({"format": "other", "version": 1, "assets": []})")},
      {"newer version",
       withManifest(R"({"format": "fablewick.bundle", "version": 2, "assets": []})")},
      {"assets not a list",
       withManifest(R"({"format": "fablewick.bundle", "version": 1, "assets": 3})")},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case keeps the errors of earlier cases out of the count.
    engine::testing::World world;
    EXPECT_EQ(AssetBundle::LoadFromMemory(c.bytes, "bad"), nullptr);
    EXPECT_EQ(world.Errors().size(), 1u);
  }
}

TEST(AssetBundle, UnsafeOrUnknownEntriesAreLeftOutAndTheRestStands) {
  engine::testing::World world;
  AssetBundleWriter w;
  w.Add("cell.prefab", kCellTemplate);
  w.Add("textures/logo.png", Png());
  w.Add("sounds/pop.wav", Wav());
  w.Add("../escape.prefab", kCellTemplate);
  w.Add("/abs.png", Png());
  w.Add("a\\b.png", Png());
  w.Add("c:evil.png", Png());
  w.Add("run.sh", "#!/bin/sh\necho hi\n");
  // The literal is split because E is a hexadecimal digit: written together, the escape would run
  // on past 7f.
  w.Add("lib.so",
        "\x7f"
        "ELF");
  // This hand-written list also names an entry that was never added, holds a number in place of a
  // name, and repeats cell.prefab.
  w.Manifest(
      R"({"format": "fablewick.bundle", "version": 1, "assets": ["cell.prefab", "textures/logo.png",
    "sounds/pop.wav", "../escape.prefab", "/abs.png", "a\\b.png", "c:evil.png", "run.sh", "lib.so",
    "missing.png", 7, "cell.prefab"]})");
  auto b = AssetBundle::LoadFromMemory(w.Bytes(), "mixed");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->GetAllAssetNames(),
            (std::vector<std::string>{"cell.prefab", "textures/logo.png", "sounds/pop.wav"}));
  // Twelve items are listed and three kept. The nine errors are four bad paths, two unsupported
  // file types, the missing entry, the number and the duplicate, one line each.
  EXPECT_EQ(world.Errors().size(), 9u);
  // A kind mismatch is refused too.
  world.ClearLog();
  EXPECT_EQ(b->LoadAsset<engine::Template>("textures/logo.png"), nullptr);
  EXPECT_EQ(world.Errors().size(), 1u);
}

TEST(AssetBundle, TheToolPacksAContentFolder) {
  engine::testing::World world;
  auto src = world.dataPath() / "advert";
  std::filesystem::create_directories(src / "textures");
  std::ofstream(src / "cell.prefab") << kCellTemplate;
  {
    std::string png = Png();
    // Opened in binary mode, since the encoded bytes must reach the file unchanged.
    std::ofstream(src / "textures/logo.png", std::ios::binary).write(png.data(), png.size());
    std::string wav = Wav();
    std::filesystem::create_directories(src / "sounds");
    std::ofstream(src / "sounds/pop.wav", std::ios::binary).write(wav.data(), wav.size());
  }
  // This file lies in the packed folder but must not appear among the asset names below.
  std::ofstream(src / "notes.txt") << "not packed";
  auto out = world.dataPath() / "advert.bundle";
  std::string tool = std::string(FABLEWICK_TEST_DATA) + "/../../tools/pack_bundle.py";
  std::string cmd = "/usr/bin/python3 " + tool + " " + src.string() + " " + out.string() +
                    " --first cell.prefab > /dev/null";
  // The script has to exit with 0, or there is no output file for the rest of the test to load.
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  world.LoadScene("Bundle", [](engine::Scene&) {});
  auto b = AssetBundle::LoadFromFile(out);
  ASSERT_TRUE(b);
  // The template comes first, as --first asks, and the other two follow in name order.
  EXPECT_EQ(b->GetAllAssetNames(),
            (std::vector<std::string>{"cell.prefab", "sounds/pop.wav", "textures/logo.png"}));
  EXPECT_TRUE(b->Instantiate("cell.prefab"));
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}
