// Every object of every level as the child first sees it, on the screen shapes
// the game meets (4:3, 16:9 and 19.5:9, all 720 high): each part is on the
// screen and clear of the paint UI (the house, the recipe card, the palette
// and the done button), each piece is at least a finger wide to touch, and the
// palette and the done button stand apart. With FABLEWICK_FRAMING_SNAPSHOT_DIR
// set, a second test draws each of those views with the GL renderer at
// 1280x720, 1024x768 and 2340x1080 and writes them there as PNG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/World.h"
#include "engine/ui/RectTransform.h"
#include "src/Registration.h"
#include "src/game/colouring/PartTouch.h"
#include "src/game/flow/GameMode.h"
#include "tests/engine/render/RenderTestScene.h"

using Corvale::Fablewick::PartTouch;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using engine::testing::World;

namespace {

const char* const kLevels[] = {"Forest", "Underwater", "Candy", "Farm"};

// A screen rectangle in pixels, origin at the bottom left.
struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  void Add(const Vector3& s) {
    x0 = std::min(x0, s.x), y0 = std::min(y0, s.y);
    x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
  }
  void Add(const Box& b) { Add(Vector3(b.x0, b.y0, 0)), Add(Vector3(b.x1, b.y1, 0)); }
  float W() const { return x1 - x0; }
  float H() const { return y1 - y0; }
  bool Overlaps(const Box& o) const { return x0 < o.x1 && x1 > o.x0 && y0 < o.y1 && y1 > o.y0; }
};

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "[" << b.x0 << ", " << b.y0 << " .. " << b.x1 << ", " << b.y1 << "]";
}

Box UiBox(World& world, const std::string& name) {
  Box b;
  GameObject* go = world.Find(name);
  if (!go) return b;
  Vector3 c[4];
  engine::RectTransform::Of(go->transform())->GetWorldCorners(c);
  for (const Vector3& v : c) b.Add(v);
  return b;
}

// What a piece draws: its mesh's vertices on the screen.
Box Drawn(engine::MeshRenderer* r, engine::Camera* cam) {
  Box b;
  auto* filter = r->gameObject()->GetComponent<engine::MeshFilter>();
  if (!filter || !filter->sharedMesh) return b;
  for (const Vector3& v : filter->sharedMesh->vertices())
    b.Add(cam->WorldToScreenPoint(r->transform()->TransformPoint(v)));
  return b;
}

// A piece's touch target while it is coloured: its drawn mesh (the part swaps
// its own collider for one of the mesh) and any collider below it that has no
// renderer of its own (a larger box where the piece is thin).
Box TouchTarget(engine::MeshRenderer* r, engine::Camera* cam) {
  Box b = Drawn(r, cam);
  for (auto* box : r->gameObject()->GetComponentsInChildren<engine::BoxCollider>()) {
    if (box->gameObject()->GetComponent<engine::Renderer>()) continue;
    for (int i = 0; i < 8; ++i) {
      const Vector3 corner =
          box->center() +
          box->size() * 0.5f * Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
      b.Add(cam->WorldToScreenPoint(box->transform()->TransformPoint(corner)));
    }
  }
  return b;
}

std::vector<engine::MeshRenderer*> Pieces(PartTouch* part) {
  std::vector<engine::MeshRenderer*> out;
  for (auto* r : part->gameObject()->GetComponentsInChildren<engine::MeshRenderer>())
    if (!r->gameObject()->CompareTag("NonFill")) out.push_back(r);
  return out;
}

// Loads a level as the game opens it, its paint UI shown.
void LoadLevel(World& world, const std::string& level) {
  Corvale::RegisterAllTypes();
  engine::Scene& scene = world.LoadScene(level, nullptr);
  Corvale::Fablewick::GameMode::Instance()->EventsTransition(nullptr, 1);
  ASSERT_TRUE(engine::SceneLoader::LoadFile("scenes/" + level + ".scene.json", scene));
  ASSERT_TRUE(world.Errors().empty()) << world.Errors().front();
  world.Step();
  world.Find("Paint UI")->SetActive(true);
  world.Step();
}

// Puts the main camera where the object's flight ends; the camera, or null.
engine::Camera* ToView(World& world, GameObject* object) {
  GameObject* cam = world.Find("Main Camera");
  GameObject* pose = world.Find("View " + object->name());
  if (!cam || !pose) return nullptr;
  cam->transform()->position(pose->transform()->position());
  cam->transform()->rotation(pose->transform()->rotation());
  return cam->GetComponent<engine::Camera>();
}

std::vector<GameObject*> Objects(World& world) {
  std::vector<GameObject*> out;
  if (GameObject* all = world.Find("Colourables"))
    for (Transform* t : all->transform()->children()) out.push_back(t->gameObject());
  return out;
}

class LevelFraming : public ::testing::TestWithParam<const char*> {};

// On each shape: every part's drawn box is on the screen and off the paint
// UI, every piece's touch target is at least 48 px both ways, and the palette
// ends well before the done button.
TEST_P(LevelFraming, EveryPartIsClearOfThePaintUiAndBigEnoughToTouch) {
  World world;
  LoadLevel(world, GetParam());
  const auto objects = Objects(world);
  ASSERT_FALSE(objects.empty());
  for (int width : {960, 1280, 1560}) {
    engine::RenderModule::Current()->Resize(width, 720);
    world.Step();
    const std::string shape = std::to_string(width) + "x720 ";
    const Box palette = UiBox(world, "Palette"), done = UiBox(world, "Done");
    ASSERT_GT(palette.W(), 0.0f) << shape;
    EXPECT_GE(done.x0 - palette.x1, 24.0f) << shape << "palette " << palette << " done " << done;
    const std::vector<std::pair<std::string, Box>> ui = {
        {"the house", UiBox(world, "Home")},
        {"the recipe card", UiBox(world, "Recipes")},
        {"the palette", palette},
        {"the done button", done}};
    for (GameObject* object : objects) {
      engine::Camera* cam = ToView(world, object);
      ASSERT_NE(cam, nullptr) << object->name();
      for (PartTouch* part : object->GetComponentsInChildren<PartTouch>()) {
        const std::string what = shape + object->name() + "/" + part->gameObject()->name();
        Box drawn;
        for (engine::MeshRenderer* piece : Pieces(part)) {
          drawn.Add(Drawn(piece, cam));
          const Box touch = TouchTarget(piece, cam);
          EXPECT_TRUE(touch.W() >= 48 && touch.H() >= 48)
              << what << "/" << piece->gameObject()->name() << " touches over " << touch.W()
              << " x " << touch.H() << " px";
        }
        EXPECT_TRUE(drawn.x0 >= 0 && drawn.y0 >= 0 && drawn.x1 <= width && drawn.y1 <= 720)
            << what << " runs off the screen: " << drawn;
        for (const auto& [name, box] : ui)
          EXPECT_FALSE(drawn.Overlaps(box))
              << what << " " << drawn << " is under " << name << " " << box;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelFraming, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return std::string(info.param); });

// The pictures of every first view (see the top of the file).
TEST(LevelFramingSnapshots, EveryFirstViewAtThreeSizes) {
  const char* dir = std::getenv("FABLEWICK_FRAMING_SNAPSHOT_DIR");
  if (!dir) GTEST_SKIP() << "FABLEWICK_FRAMING_SNAPSHOT_DIR is not set";
  for (const char* level : kLevels) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{1024, 768}, std::pair{2340, 1080}}) {
      World world(rendertest::GLOptions(w, h));
      if (!world.hasGL()) GTEST_SKIP() << "no offscreen GL here";
      LoadLevel(world, level);
      // The flights would move the camera on from the pose put in front of it.
      world.Find("Camera Waypoints")->SetActive(false);
      world.Step(3);
      auto shoot = [&](const std::string& what) {
        world.Step();
        auto png = rendertest::ReadScreen(w, h).EncodeToPNG();
        std::string name = std::string(level) + "-" + what + "-" + std::to_string(w) + "x" +
                           std::to_string(h) + ".png";
        std::replace(name.begin(), name.end(), ' ', '_');
        std::ofstream(std::filesystem::path(dir) / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
      };
      for (GameObject* object : Objects(world)) {
        ToView(world, object);
        shoot(object->name());
      }
      // And free play's wide view, its row of modes in place of the paint UI.
      GameObject* cam = world.Find("Main Camera");
      GameObject* final = world.Find("View Final");
      cam->transform()->position(final->transform()->position());
      cam->transform()->rotation(final->transform()->rotation());
      world.Find("Paint UI")->SetActive(false);
      world.Find("Free Play UI")->SetActive(true);
      shoot("Free Play");
    }
  }
}

}  // namespace
