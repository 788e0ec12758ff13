// The album's bin: a stray tap never deletes. The first tap arms it (red,
// shaking, a sound); only a second tap on it deletes; a tap elsewhere, the
// time running out or the album closing disarms it.
#include "src/game/album/AlbumBin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/services/Application.h"
#include "engine/testing/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/Registration.h"
#include "src/game/album/Galerie.h"

namespace {

namespace fs = std::filesystem;
using Corvale::Fablewick::AlbumBin;
using Corvale::Fablewick::Galerie;
using engine::Vector2;

// Needs a loaded world, whose data path it writes under. The files differ in name alone, as they
// share the same bytes.
void WritePictures(int count) {
  const fs::path dir = fs::path(engine::Application::persistentDataPath()) / "album";
  fs::create_directories(dir);
  engine::Texture2D t(2, 2);
  const auto png = t.EncodeToPNG();
  // The stream is a temporary, closed at the end of the statement, so each file is complete before
  // a gallery can list it.
  for (int i = 0; i < count; ++i)
    std::ofstream(dir / ("photo" + std::to_string(i) + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// The album panel as the levels wire it: a photo, a next button, the bin.
constexpr const char* kScene = R"({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Sound", "components": [{"type": "Corvale.Tools.GlobalSoundEmmiter"}]},
  {"name": "Free Play UI", "id": "free_ui", "layer": 5, "components": [
    {"type": "RectTransform"},
    {"type": "Canvas", "fields": {"sortingOrder": 10}},
    {"type": "Corvale.Fablewick.Galerie", "fields": {
      "rawImage": {"ref": "album_photo"}, "GO_galerie": {"ref": "album_panel"}}}],
   "children": [
    {"name": "Album Panel", "id": "album_panel", "layer": 5, "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                           "sizeDelta": [0, 0]}},
      {"type": "Image", "fields": {"color": [0.1, 0.1, 0.2, 0.5]}}],
     "children": [
      {"name": "Photo", "layer": 5, "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [720, 405]}},
        {"type": "RawImage", "id": "album_photo", "fields": {"raycastTarget": false}}]},
      {"name": "Next", "layer": 5, "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [96, 96],
                                             "anchoredPosition": [450, 50]}},
        {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [{"target": {"ref": "free_ui",
          "component": "Corvale.Fablewick.Galerie"}, "method": "Next"}]}}]},
      {"name": "Bin", "layer": 5, "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [88, 88],
                                             "anchoredPosition": [420, 262]}},
        {"type": "Image", "fields": {"sprite": "sprites/forest/AlbumBin.png"}},
        {"type": "Button", "fields": {"onClick": [{"target": {"ref": "album_bin",
          "component": "Corvale.Fablewick.AlbumBin"}, "method": "Tap"}]}},
        {"type": "Corvale.Fablewick.AlbumBin", "id": "album_bin", "fields": {
          "galerie": {"ref": "free_ui", "component": "Corvale.Fablewick.Galerie"},
          "armedSprite": "sprites/forest/AlbumBinArmed.png", "armedTime": 3,
          "armSound": {"play": {"item": "audio/Feedback.json", "trigger": "boing", "index": 2}},
          "deleteSound": {"play": {"item": "audio/Feedback.json", "trigger": "thump",
                                   "index": 6}}}}]}]}]}]})";

// Borrowed pointers into the loaded scene; they stay null if the lookup finds nothing, which is
// why the first test asserts on the bin.
struct Album {
  Galerie* galerie = nullptr;
  AlbumBin* bin = nullptr;
};

// The order matters: types are registered before the JSON that names them is read, and the
// pictures are on disk before the scene with the gallery loads, because the gallery lists the
// folder when it starts. An empty scene is loaded first to write them from.
Album Load(engine::testing::World& world, int pictures) {
  Corvale::RegisterAllTypes();
  world.LoadScene("Empty", [&](engine::Scene&) { WritePictures(pictures); });
  world.LoadSceneJson("Album", kScene);
  world.Step();
  // The viewer mode opens the panel, as the reaction service does.
  world.Find("Album Panel")->SetActive(true);
  world.Step();
  // Lookup by type is unambiguous here, as kScene holds one Galerie and one AlbumBin.
  return {engine::FindObjectOfType<Galerie>(), engine::FindObjectOfType<AlbumBin>()};
}

// Corners 0 and 2 are diagonal opposites, so their mean is the middle: (10, 20) and (98, 108) give
// (54, 64). The result is used directly as a touch position.
Vector2 CentreOf(engine::testing::World& world, const char* name) {
  engine::Vector3 c[4];
  engine::RectTransform::Of(world.Find(name))->GetWorldCorners(c);
  return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

// Press and release fall in separate frames at the same point, so the UI sees a finger go down and
// then a click. By the return, the frame that handles the release has run.
void Tap(engine::testing::World& world, Vector2 p) {
  world.TouchDown(0, p);
  world.Step();
  world.TouchUp(0, p);
  world.Step();
}

// Reads what the Image holds now, not what the bin believes, so a state change that forgets the
// picture shows up.
std::string SpriteShown(engine::testing::World& world) {
  auto* image = world.Find("Bin")->GetComponent<engine::Image>();
  return engine::AssetDatabase::Current().PathOf(image->sprite().get());
}

/// Content paths of the clips playing now.
std::vector<std::string> Playing() {
  // The order is that of the object search, so with several clips playing a test should look for
  // one rather than compare the whole list.
  std::vector<std::string> out;
  for (engine::AudioSource* s : engine::FindObjectsOfType<engine::AudioSource>(true))
    if (s->isPlaying() && s->clip())
      out.push_back(engine::AssetDatabase::Current().PathOf(s->clip().get()));
  return out;
}

TEST(AlbumBin, OneTapArmsAndKeepsThePhotoTheSecondDeletesIt) {
  engine::testing::World world;
  Album a = Load(world, 2);
  ASSERT_NE(a.bin, nullptr);
  ASSERT_EQ(a.galerie->Images().size(), 2u);
  // A copy, because the entry leaves the list with the second tap and the path is still needed to
  // look for the file.
  const std::string first = a.galerie->Images()[0].imgPath;
  EXPECT_EQ(SpriteShown(world), "sprites/forest/AlbumBin.png");

  Tap(world, CentreOf(world, "Bin"));
  EXPECT_TRUE(a.bin->Armed());
  EXPECT_EQ(a.galerie->Images().size(), 2u) << "one tap deletes nothing";
  EXPECT_TRUE(fs::exists(first));
  EXPECT_EQ(SpriteShown(world), "sprites/forest/AlbumBinArmed.png");
  // Comparing the whole list also rules out a second sound. The scene gives an item, a trigger and
  // an index; this is the clip they lead to.
  EXPECT_EQ(Playing(), std::vector<std::string>{"sounds/boing.wav"});
  world.Step(3);
  // Quaternion(1, 0, 0, 0) is no rotation, so any other value means the bin has been turned. The
  // three frames before give the shake time to move it.
  EXPECT_NE(a.bin->transform()->localRotation(), engine::Quaternion(1, 0, 0, 0)) << "it shakes";

  // Stays short of the armedTime of 3 seconds in kScene, so the next tap finds the bin still
  // armed.
  world.StepSeconds(1);
  Tap(world, CentreOf(world, "Bin"));
  EXPECT_FALSE(a.bin->Armed());
  ASSERT_EQ(a.galerie->Images().size(), 1u);
  EXPECT_FALSE(fs::exists(first));
  EXPECT_EQ(SpriteShown(world), "sprites/forest/AlbumBin.png");
  // Exact equality: deleting must put the bin upright, not just stop the shake at whatever angle
  // it had reached.
  EXPECT_EQ(a.bin->transform()->localRotation(), engine::Quaternion(1, 0, 0, 0));
  // Searched rather than compared whole, since the arming sound may not have ended yet.
  const auto sounds = Playing();
  EXPECT_NE(std::find(sounds.begin(), sounds.end(), "sounds/thump.wav"), sounds.end());

  // The next photo needs its own two taps.
  Tap(world, CentreOf(world, "Bin"));
  // Had the deletion left the bin armed, this tap would have taken the last photo and the count
  // would be 0.
  EXPECT_EQ(a.galerie->Images().size(), 1u);
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// Whatever comes between the two taps disarms the bin: the second tap only
// arms it again.
TEST(AlbumBin, ATapElsewhereTheTimeOrClosingTheAlbumDisarms) {
  // One way to interrupt: between runs after the tap that arms the bin and before the tap that
  // would otherwise delete.
  struct Case {
    const char* name;
    std::function<void(engine::testing::World&)> between;
  };
  const Case cases[] = {
      {"a tap on the next button", [](auto& w) { Tap(w, CentreOf(w, "Next")); }},
      {"a tap on the photo", [](auto& w) { Tap(w, CentreOf(w, "Photo")); }},
      {"a mouse click beside it",
       [](auto& w) {
         // The bin is 88 wide, so its edge is 44 from the centre and a point 120 to the left is 76
         // clear of it. This case also covers the mouse, where the others use touch.
         const Vector2 p = CentreOf(w, "Bin") + Vector2(-120, 0);
         w.MouseDown(p);
         w.Step();
         w.MouseUp(p);
         w.Step();
       }},
      {"four seconds", [](auto& w) { w.StepSeconds(4); }},
      {"the album closing",
       [](auto& w) {
         // The step while the panel is inactive lets a frame pass with the album closed before it
         // opens again.
         w.Find("Album Panel")->SetActive(false);
         w.Step();
         w.Find("Album Panel")->SetActive(true);
         w.Step();
       }},
  };
  // Each case loads its own world and three new pictures, so neither an armed bin nor a deleted
  // file carries over.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::testing::World world;
    Album a = Load(world, 3);
    Tap(world, CentreOf(world, "Bin"));
    ASSERT_TRUE(a.bin->Armed());
    c.between(world);
    EXPECT_FALSE(a.bin->Armed());
    EXPECT_EQ(SpriteShown(world), "sprites/forest/AlbumBin.png");
    // This shows the disarming is real and not just a change of sprite: a bin still armed inside
    // would delete here and leave 2 pictures.
    Tap(world, CentreOf(world, "Bin"));
    EXPECT_TRUE(a.bin->Armed());
    EXPECT_EQ(a.galerie->Images().size(), 3u) << "nothing deleted";
  }
}

}  // namespace
