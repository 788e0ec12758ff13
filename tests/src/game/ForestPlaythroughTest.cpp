#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/World.h"
#include "src/Registration.h"
#include "src/game/ColorButton.h"
#include "src/game/GameMode.h"
#include "src/game/ObjectColor.h"
#include "src/game/PaintEnd.h"
#include "src/game/Painter.h"
#include "src/game/PartTouch.h"

using Corvale::Fablewick::ColorButton;
using Corvale::Fablewick::GameMode;
using Corvale::Fablewick::ObjectColor;
using Corvale::Fablewick::Painter;
using Corvale::Fablewick::PartTouch;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using engine::testing::World;
using Phase = GameMode::States;

namespace {

constexpr int kW = 480;
constexpr int kH = 270;
constexpr int kRate = 20;  // frames per second of game time

class ForestPlaythrough : public ::testing::Test {
 protected:
  ForestPlaythrough() : world(Opts()) {}

  static World::Options Opts() {
    World::Options o;
    o.gl = true;
    // Flights and fills run on game time; coarse steps keep the visit short.
    o.deltaTime = 1.0f / kRate;
    o.screenWidth = kW;
    o.screenHeight = kH;
    return o;
  }

  void SetUp() override {
    Corvale::RegisterAllTypes();
    engine::Scene& scene = world.LoadScene("Forest", nullptr);
    GameMode::Instance()->EventsTransition(nullptr, 1);
    ASSERT_TRUE(engine::SceneLoader::LoadFile("scenes/Forest.scene.json", scene));
    ASSERT_TRUE(world.Errors().empty()) << world.Errors().front();
  }

  Phase Now() { return GameMode::Instance()->currentState(); }

  // Steps until done() holds; false after seconds of game time.
  bool StepUntil(const std::function<bool()>& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * kRate) && !done(); ++i) world.Step();
    return done();
  }

  void Tap(Vector2 at) {
    world.TouchDown(0, at);
    world.Step();
    world.TouchUp(0, at);
    world.Step();
  }

  engine::Camera* Cam() { return engine::Camera::main(); }

  // A screen point where the part itself is what a finger meets first: the
  // centre of its drawn bounds if nothing covers it there, else the first
  // point of a grid over them that reaches it.
  bool PointOn(PartTouch* part, Vector2& out) {
    float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f};
    for (auto* r : part->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
      if (r->gameObject()->CompareTag("NonFill")) continue;
      engine::Bounds b = r->bounds();
      for (int i = 0; i < 8; ++i) {
        Vector3 c = b.center + b.extents * Vector3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
        Vector3 s = Cam()->WorldToScreenPoint(c);
        for (int k = 0; k < 2; ++k) {
          lo[k] = std::min(lo[k], s[k]);
          hi[k] = std::max(hi[k], s[k]);
        }
      }
    }
    auto reaches = [&](Vector2 p) {
      if (p.x < 1 || p.y < 1 || p.x > kW - 1 || p.y > kH - 1) return false;
      engine::RaycastHit hit;
      if (!engine::Physics::Raycast(Cam()->ScreenPointToRay(p), hit)) return false;
      auto* t = hit.transform();
      return t && t->gameObject()->GetComponentInParent<PartTouch>() == part;
    };
    Vector2 centre((lo[0] + hi[0]) * 0.5f, (lo[1] + hi[1]) * 0.5f);
    if (reaches(centre)) return out = centre, true;
    for (int j = 1; j < 12; ++j)
      for (int i = 1; i < 12; ++i) {
        Vector2 p(lo[0] + (hi[0] - lo[0]) * i / 12.0f, lo[1] + (hi[1] - lo[1]) * j / 12.0f);
        if (reaches(p)) return out = p, true;
      }
    return false;
  }

  // The palette button of a colour, at its place on the screen.
  Vector2 ButtonAt(const std::string& colour) {
    Vector2 at(-1);
    world.engine().ForEachObject([&](GameObject* go) {
      if (auto* b = go->GetComponent<ColorButton>(); b && b->colorToUse == colour) {
        Vector3 p = go->transform()->position();
        at = Vector2(p.x, p.y);
      }
    });
    return at;
  }

  Vector2 DoneAt() {
    Vector2 at(-1);
    world.engine().ForEachObject([&](GameObject* go) {
      if (go->GetComponent<Corvale::Fablewick::PaintEnd>()) {
        Vector3 p = go->transform()->position();
        at = Vector2(p.x, p.y);
      }
    });
    return at;
  }

  void PickColour(const std::string& colour) {
    Vector2 at = ButtonAt(colour);
    ASSERT_GE(at.x, 0) << colour;
    Tap(at);
    ASSERT_EQ(Painter::Instance()->CurrentColorRaw(), colour);
  }

  // The screen now; also written as NAME under FABLEWICK_TEST_PICTURES when set.
  engine::Texture2D Shot(const char* name) {
    engine::Texture2D shot(kW, kH);
    shot.ReadPixels(engine::Rect(0, 0, kW, kH), 0, 0);
    if (const char* dir = std::getenv("FABLEWICK_TEST_PICTURES")) {
      std::filesystem::create_directories(dir);
      const auto png = shot.EncodeToPNG();
      std::ofstream(std::filesystem::path(dir) / name, std::ios::binary)
          .write(reinterpret_cast<const char*>(png.data()),
                 static_cast<std::streamsize>(png.size()));
    }
    return shot;
  }

  // Taps the part where it is drawn and waits for its fill to land.
  void Paint(PartTouch* part, const std::string& expected) {
    Vector2 at;
    ASSERT_TRUE(PointOn(part, at)) << part->gameObject()->name() << " is nowhere to be touched";
    Tap(at);
    if (!shotMidFill) {
      world.Step(kRate / 2);
      Shot("forest_midfill.png");
      shotMidFill = true;
    }
    ASSERT_TRUE(StepUntil([&] { return !part->Running() && part->CurrentColor() == expected; }, 3))
        << part->gameObject()->name() << " is " << part->CurrentColor() << ", not " << expected;
  }

  World world;
  bool shotMidFill = false;
};

}  // namespace

// A child's whole visit: each flight, a colour per part from the palette, one
// mix (red on yellow makes orange), done, and at the end free play with every
// part in its colour and a picture on the screen.
TEST_F(ForestPlaythrough, AChildColoursEveryObjectAndReachesFreePlay) {
  if (!world.hasGL()) GTEST_SKIP() << "no GL context";
  const std::vector<std::string> colours = {"red", "yellow", "blue", "green", "brown", "orange"};
  std::map<std::string, std::string> expected;
  std::vector<std::string> order;
  bool mixed = false;
  int n = 0;
  for (int object = 0; object < 6; ++object) {
    ASSERT_TRUE(StepUntil([&] { return Now() == Phase::Paint; }, 12)) << "flight " << object;
    ObjectColor* current = ObjectColor::Current();
    ASSERT_NE(current, nullptr);
    order.push_back(current->gameObject()->name());
    world.Step(kRate / 2);  // the steered camera settles on its target
    for (const auto& ref : current->Touches()) {
      PartTouch* part = ref.get();
      std::string colour = colours[n++ % colours.size()];
      if (!mixed && colour == "yellow") {
        PickColour("yellow");
        Paint(part, "yellow");
        PickColour("red");
        Paint(part, "orange");
        mixed = true;
        colour = "orange";
      } else {
        PickColour(colour);
        Paint(part, colour);
      }
      expected[current->gameObject()->name() + "/" + part->gameObject()->name()] = colour;
    }
    Tap(DoneAt());
    ASSERT_TRUE(StepUntil([&] { return Now() != Phase::Paint; }, 2)) << "done " << object;
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Mushroom", "Apple Tree", "Flower", "Hedgehog", "Owl",
                                             "Little House"}));
  EXPECT_TRUE(mixed);
  ASSERT_TRUE(StepUntil([&] { return Now() == Phase::EndStatic; }, 12));

  world.engine().ForEachObject([&](GameObject* go) {
    auto* object = go->GetComponent<ObjectColor>();
    if (!object || object->IsSpawn()) return;
    for (const auto& ref : object->Touches()) {
      std::string key = go->name() + "/" + ref->gameObject()->name();
      EXPECT_EQ(ref->CurrentColor(), expected[key]) << key;
    }
  });

  world.Step(kRate / 2);
  engine::Texture2D shot = Shot("forest_final.png");
  // Not blank: many different colours across the picture.
  std::map<int, int> seen;
  for (int y = 0; y < kH; y += 6)
    for (int x = 0; x < kW; x += 6) {
      engine::Color c = shot.GetPixel(x, y);
      seen[static_cast<int>(c.r * 15) * 256 + static_cast<int>(c.g * 15) * 16 +
           static_cast<int>(c.b * 15)]++;
    }
  EXPECT_GT(seen.size(), 20u);
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}
