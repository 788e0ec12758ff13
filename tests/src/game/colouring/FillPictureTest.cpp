// Pictures of one part before, half-way through and after a fill, drawn by the
// real renderer headless. With FABLEWICK_TEST_PICTURES=DIR the three frames are
// written there as PNG files, to be looked at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture2D.h"
#include "tests/src/game/colouring/ColouringFixture.h"

using namespace colourtest;

namespace {

constexpr int kW = 480;
constexpr int kH = 360;

// Reads back what was last rendered, so the world has to be stepped before each call. The file is
// written only when the variable is set, while the texture is returned in either case, so the
// checks don't depend on it.
engine::Texture2D Shot(const char* name) {
  engine::Texture2D t(kW, kH);
  t.ReadPixels(engine::Rect(0, 0, kW, kH), 0, 0);
  if (const char* dir = std::getenv("FABLEWICK_TEST_PICTURES")) {
    std::filesystem::create_directories(dir);
    const auto png = t.EncodeToPNG();
    std::ofstream(std::filesystem::path(dir) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  return t;
}

/// How much redder than blue a pixel is: about 0 on white or grey, high on red.
float Redness(const engine::Texture2D& t, Vector2 at) {
  // The position is cut down to whole pixels and not checked against the picture, so callers must
  // keep it inside 480 by 360.
  const Color c = t.GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
  return c.r - c.b;
}

}  // namespace

TEST(FillPicture, TheFloodSpreadsFromTheTouchedPoint) {
  World::Options o;
  o.gl = true;
  o.screenWidth = kW;
  o.screenHeight = kH;
  World world(o);
  // Pixels can only be read back with a real context, so a machine without one skips the test
  // instead of failing it.
  if (!world.hasGL()) GTEST_SKIP() << "no GL context";
  PartTouch* part = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    MakePainter();
    GameObject* cam = GameObject::New("Main Camera");
    cam->tag("MainCamera");
    cam->transform()->position(Vector3(0, 0, -5));
    cam->AddComponent<engine::Camera>()->backgroundColor = Color(0.55f, 0.75f, 0.95f, 1);
    GameObject* sun = GameObject::New("Sun");
    sun->transform()->rotation(engine::Euler(35, 25, 0));
    auto* light = sun->AddComponent<engine::Light>();
    light->color = Color(1, 0.96f, 0.88f, 1);
    light->intensity = 0.75f;
    engine::RenderSettings::ambientLight(Color(0.42f, 0.45f, 0.52f, 1));
    MakeManager();
    GameObject::New("Coordinator")->AddComponent<Coordinator>();

    GameObject* go = GameObject::New("Ball");
    auto* object = go->AddComponent<ObjectColor>();
    object->idActivation = 0;
    GameObject* cap = GameObject::New("Cap");
    // Passing false keeps the local pose, so the cap sits exactly at its parent's origin.
    cap->transform()->SetParent(go->transform(), false);
    cap->AddComponent<engine::MeshFilter>()->sharedMesh = engine::Primitives::Sphere(1.6f, 48, 24);
    cap->AddComponent<engine::MeshRenderer>()->sharedMaterial(
        engine::Material::Load("materials/Fill.material.json"));
    cap->AddComponent<engine::BoxCollider>();
    part = cap->AddComponent<PartTouch>();
  });
  EnterPaint(world);
  Painter::Instance()->SelectColor("red");

  // With the centre at (240, 180), the finger is at (195, 220), the far point at (310, 115) and
  // the point between them at (252.5, 167.5).
  const Vector2 centre(kW / 2.0f, kH / 2.0f);
  const Vector2 finger = centre + Vector2(-45, 40);
  const Vector2 far = centre + Vector2(70, -65);
  const Vector2 between = (finger + far) * 0.5f;

  world.Step();
  engine::Texture2D before = Shot("fill_0_before.png");
  // Red is already selected here, so this also shows that choosing a colour paints nothing until a
  // touch.
  EXPECT_LT(Redness(before, finger), 0.05f);

  Tap(world, finger);
  ASSERT_TRUE(part->Running());
  world.Step(12);
  engine::Texture2D early = Shot("fill_1_early.png");
  // These 18 steps follow the 12 above, so the half-way picture is taken 30 steps after the tap.
  world.Step(18);  // about half-way
  engine::Texture2D half = Shot("fill_2_half.png");
  EXPECT_GT(Redness(half, finger), 0.4f) << "coloured where the finger was";
  EXPECT_LT(Redness(half, far), 0.05f) << "not yet on the far side";
  // The touched point at half-way must be at least as red as the middle point was early on, with
  // 0.01 allowed for small differences in shading.
  EXPECT_GT(Redness(half, finger), Redness(early, between) - 0.01f);
  // Long enough for the rest of the fill to run out, which the next check confirms before the last
  // picture is taken.
  world.StepSeconds(0.7f);
  EXPECT_FALSE(part->Running());
  engine::Texture2D after = Shot("fill_3_after.png");
  EXPECT_GT(Redness(after, finger), 0.4f);
  EXPECT_GT(Redness(after, far), 0.4f) << "the whole part";
  EXPECT_TRUE(world.Errors().empty());
}
