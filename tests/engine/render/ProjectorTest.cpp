// A projector lays its material over the geometry inside its volume.
#include "engine/render/Projector.h"

#include <gtest/gtest.h>

#include "engine/render/RenderModule.h"
#include "tests/engine/render/RenderTestScene.h"

using namespace engine;
using World = engine::testing::World;
using namespace rendertest;

namespace {

#define REQUIRE_GL(world)                                       \
  if (!(world).hasGL()) GTEST_SKIP() << "no offscreen GL here"; \
  static_assert(true)

std::shared_ptr<Material> Caustic(Color c) {
  auto m = std::make_shared<Material>(Shader::Find("Projector"));
  m->blend(BlendMode::Additive);
  m->zWrite(false);
  m->color(c);
  return m;
}

// A grey wall filling the view and, in front of the camera, a projector
// looking the same way whose 2 x 2 box covers the middle of the wall.
Projector* WallScene(int wallLayer, int ignoreLayers, bool withProjector = true) {
  AddCamera();
  MeshRenderer* wall = AddShape("Wall", Primitives::Box(), Unlit({0.5f, 0.5f, 0.5f, 1}));
  wall->transform()->localScale({6, 6, 1});
  wall->gameObject()->layer(wallLayer);
  if (!withProjector) return nullptr;
  auto* go = GameObject::New("Projector");
  go->transform()->position({0, 0, -3});
  auto* p = go->AddComponent<Projector>();
  p->orthographic = true;
  p->orthographicSize = 1;
  p->ignoreLayers = ignoreLayers;
  p->material = Caustic({0, 0.5f, 0, 1});
  return p;
}

}  // namespace

TEST(Projector, AddsItsMaterialInsideItsVolumeOnly) {
  World world(GLOptions());
  REQUIRE_GL(world);
  world.LoadScene("Wall", [](Scene&) { WallScene(0, 0); });
  world.Step();
  Texture2D shot = ReadScreen(64, 64);
  Color centre = shot.GetPixel(32, 32), side = shot.GetPixel(10, 32);
  // Grey plus the projected green (faded by a hair of depth).
  EXPECT_NEAR(centre.r, 0.5f, 0.02f);
  EXPECT_GT(centre.g, 0.95f);
  EXPECT_NEAR(centre.b, 0.5f, 0.02f);
  // Outside the 2 x 2 box: the wall alone.
  EXPECT_NEAR(side.g, 0.5f, 0.02f);
  EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

TEST(Projector, LeavesIgnoredLayersDisabledProjectorsAndBackFacesAlone) {
  struct Case {
    const char* name;
    int ignore;
    bool disable;
    Vector3 forward;  // the projector's view direction
  };
  const Case cases[] = {
      {"ignored layer", 1 << 8, false, {0, 0, 1}},
      {"disabled projector", 0, true, {0, 0, 1}},
      {"projecting from behind the wall", 0, false, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world(GLOptions());
    REQUIRE_GL(world);
    Projector* p = nullptr;
    world.LoadScene("Wall", [&](Scene&) { p = WallScene(8, c.ignore); });
    if (c.forward.z < 0) {
      p->transform()->position({0, 0, 3});
      p->transform()->rotation(LookRotation(c.forward));
    }
    p->enabled(!c.disable);
    world.Step();
    EXPECT_NEAR(ReadScreen(64, 64).GetPixel(32, 32).g, 0.5f, 0.02f);
  }
}

TEST(Projector, TransparentThingsInFrontAreDrawnOverTheProjectedLight) {
  World world(GLOptions());
  REQUIRE_GL(world);
  world.LoadScene("Wall", [](Scene&) {
    WallScene(0, 0);
    auto glass = Unlit({0, 0, 0, 1});
    glass->blend(BlendMode::Alpha);
    glass->zWrite(false);
    glass->renderQueue(Material::kTransparentQueue);
    AddShape("Glass", Primitives::Box(), glass, {0, 0, -1})->transform()->localScale({1, 1, 0.1f});
  });
  world.Step();
  // The glass is opaque black in effect: the projector's green lies under it, not on it.
  Color c = ReadScreen(64, 64).GetPixel(32, 32);
  EXPECT_LT(c.g, 0.02f);
  EXPECT_GT(ReadScreen(64, 64).GetPixel(32, 22).g, 0.95f);  // beside the glass, still lit
}

TEST(Projector, TheNullDeviceSkipsThePass) {
  long long draws[2] = {0, 0};
  for (int with = 0; with < 2; ++with) {
    World world;
    world.LoadScene("Wall", [&](Scene&) { WallScene(0, 0, with == 1); });
    world.Step(3);
    draws[with] = RenderModule::Current()->device().stats().drawCalls;
    EXPECT_TRUE(world.Errors().empty());
  }
  EXPECT_GT(draws[0], 0);
  EXPECT_EQ(draws[0], draws[1]);
}

TEST(Projector, VolumeMapsToTheUnitCubeAndOverlapsWhatItCovers) {
  World world;
  Projector* p = nullptr;
  world.LoadScene("Volume", [&](Scene&) { p = WallScene(0, 0); });
  // Looking along +z from (0, 0, -3): the near centre maps to (0.5, 0.5, 0).
  Vector4 n = p->worldToProjector() * Vector4(0, 0, -3 + p->nearClipPlane, 1);
  EXPECT_NEAR(n.x / n.w, 0.5f, 1e-4f);
  EXPECT_NEAR(n.y / n.w, 0.5f, 1e-4f);
  EXPECT_NEAR(n.z / n.w, 0.0f, 1e-4f);
  Vector4 corner = p->worldToProjector() * Vector4(1, -1, 0, 1);
  EXPECT_NEAR(corner.x / corner.w, 1.0f, 1e-4f);
  EXPECT_NEAR(corner.y / corner.w, 0.0f, 1e-4f);
  EXPECT_TRUE(p->Overlaps({{0, 0, 0}, {0.5f, 0.5f, 0.5f}}));
  EXPECT_FALSE(p->Overlaps({{5, 0, 0}, {0.5f, 0.5f, 0.5f}}));
  EXPECT_FALSE(p->Overlaps({{0, 0, -10}, {0.5f, 0.5f, 0.5f}}));  // behind it
}
