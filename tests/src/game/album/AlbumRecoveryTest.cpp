// Photos a kill left half-saved beside the album: at the album's start a
// whole one is put in (never over a file), a broken one deleted, one line each.
#include "src/game/album/AlbumRecovery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/World.h"
#include "src/Registration.h"
#include "src/game/album/Galerie.h"

namespace fs = std::filesystem;
using Corvale::Fablewick::Galerie;

namespace {

// PNG keeps pixels exactly, so different greys give different bytes and a file can be recognised
// by its content whatever its name.
std::vector<std::uint8_t> Picture(float grey) {
  engine::Texture2D t(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) t.SetPixel(x, y, engine::Color(grey, grey, grey, 1));
  return t.EncodeToPNG();
}

void Write(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened reads as empty, so comparing it with a picture fails the check
// instead of throwing.
std::vector<std::uint8_t> Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Four names of the same 36-character form. The bare name "notes" used below lacks it, and that is
// what keeps its file out of the recovery.
const std::string kWhole = "0a1b2c3d-0000-4000-8000-000000000001";
const std::string kBroken = "0a1b2c3d-0000-4000-8000-000000000002";
const std::string kTaken = "0a1b2c3d-0000-4000-8000-000000000003";
const std::string kCopy = "0a1b2c3d-0000-4000-8000-000000000004";

}  // namespace

TEST(AlbumRecovery, WholePicturesGoIntoTheAlbumAndBrokenOnesAreDeleted) {
  Corvale::RegisterAllTypes();
  engine::testing::World world;
  const fs::path data = world.dataPath(), album = data / "album";
  const auto whole = Picture(0.2f), other = Picture(0.5f), mine = Picture(0.8f);
  Write(data / (kWhole + ".png.part"), whole);
  // The first half still begins like a PNG, so a look at the opening bytes would not tell it from
  // a whole picture.
  Write(data / (kBroken + ".png.part"),
        std::vector<std::uint8_t>(whole.begin(), whole.begin() + whole.size() / 2));
  Write(album / (kTaken + ".png"), other);  // a picture of that name is there
  Write(data / (kTaken + ".png.part"), mine);
  Write(album / (kCopy + ".png"), whole);  // renamed in, then killed before the part went
  Write(data / (kCopy + ".png.part"), whole);
  Write(data / "notes.png.part", whole);  // not the camera's: not touched

  Galerie* galerie = nullptr;
  world.LoadScene("Menu", [&](engine::Scene&) {
    galerie = engine::GameObject::New("Galerie")->AddComponent<Galerie>();
  });
  // The gallery starts within this step at the latest, so the files above have to be written
  // first.
  world.Step();

  std::set<std::string> parts;
  for (const auto& e : fs::directory_iterator(data))
    if (e.path().extension() == ".part") parts.insert(e.path().filename().string());
  // One comparison covers five files: the four named parts are gone and the notes remain.
  EXPECT_EQ(parts, std::set<std::string>{"notes.png.part"});
  EXPECT_EQ(Read(album / (kWhole + ".png")), whole);
  EXPECT_EQ(Read(album / (kTaken + ".png")), other);
  EXPECT_EQ(Read(album / (kCopy + ".png")), whole);
  EXPECT_FALSE(fs::exists(album / (kBroken + ".png")));
  // The picture whose name was taken came in under a new one.
  std::vector<fs::path> renamed;
  // Found by content, as the new name is not known beforehand.
  for (const auto& e : fs::directory_iterator(album))
    if (Read(e.path()) == mine) renamed.push_back(e.path());
  ASSERT_EQ(renamed.size(), 1u);
  // The new name has the usual length: 36 characters plus 4 for ".png" makes 40.
  EXPECT_EQ(renamed[0].filename().string().size(), kTaken.size() + 4);
  ASSERT_NE(galerie, nullptr);
  // The whole picture, the one already there, the renamed one and the copy, which counts once.
  EXPECT_EQ(galerie->Images().size(), 4u);

  ASSERT_EQ(world.Errors().size(), 1u);
  EXPECT_NE(world.Errors()[0].find(kBroken + ".png.part, is damaged"), std::string::npos)
      << world.Errors()[0];
  // The whole picture and the renamed one. With the copy's line and the error, that is one line
  // for each of the four parts, and none for the notes.
  EXPECT_EQ(world.LogCount("was put in the album as"), 2);
  EXPECT_EQ(world.LogCount("was already in the album"), 1);
}
