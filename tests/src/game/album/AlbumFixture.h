#pragma once
// Builders for album tests: picture files in the world's album folder, and
// an album (its panel, buttons and gallery) over them.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/Texture2D.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "src/game/album/Galerie.h"
#include "tests/src/game/reactions/ReactionsFixture.h"

namespace albumtest {

using Corvale::Fablewick::Galerie;
using Corvale::Fablewick::Reactions;
using engine::GameObject;
namespace fs = std::filesystem;

inline fs::path AlbumDir() {
  return fs::path(engine::Application::persistentDataPath()) / "album";
}

/// A 4 x 3 picture of one grey level, written as a file of the album.
inline fs::path WritePicture(const std::string& name, float grey) {
  fs::create_directories(AlbumDir());
  engine::Texture2D t(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) t.SetPixel(x, y, engine::Color(grey, grey, grey, 1));
  const auto png = t.EncodeToPNG();
  const fs::path p = AlbumDir() / name;
  std::ofstream(p, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return p;
}

struct Album {
  Galerie* galerie = nullptr;
  engine::Button *access = nullptr, *next = nullptr, *prev = nullptr;
  engine::RawImage* image = nullptr;
  GameObject* panel = nullptr;
  Reactions* reactions = nullptr;
};

/// The album's panel, buttons and gallery, after pictures files were written.
inline Album MakeAlbum(int pictures) {
  for (int i = 0; i < pictures; ++i)
    WritePicture("picture" + std::to_string(i) + ".png", static_cast<float>(i) / 10.0f);
  Album a;
  a.reactions = reactiontest::MakeFreePlay(nullptr).reactions;
  a.access = GameObject::New("Album Button")->AddComponent<engine::Button>();
  a.panel = GameObject::New("Album Panel");
  a.next = GameObject::New("Next")->AddComponent<engine::Button>();
  a.prev = GameObject::New("Prev")->AddComponent<engine::Button>();
  a.image = GameObject::New("Picture")->AddComponent<engine::RawImage>();
  a.galerie = GameObject::New("Galerie")->AddComponent<Galerie>();
  a.galerie->galerie_access = a.access;
  a.galerie->BT_next = a.next;
  a.galerie->BT_prev = a.prev;
  a.galerie->rawImage = a.image;
  a.galerie->GO_galerie = a.panel;
  return a;
}

}  // namespace albumtest
