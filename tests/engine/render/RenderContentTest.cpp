// Render components and assets authored in content.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/World.h"

using namespace engine;

namespace {

// Loads scenes, meshes and sprites written as JSON and checks the objects they become and the
// errors they log. Two tests load scenes from the content folder and walk the enabled renderers.
// The others write small files under the World's data path and read them through an AssetDatabase
// rooted there. Where several bad files are tried in a row, the log is cleared before each load,
// so an error count belongs to one file.
TEST(RenderContent, TheDemoSceneLoadsEveryRendererWithItsMeshAndMaterial) {
  engine::testing::World world;
  // DemoSpin lives in the executable; its entries are reported and skipped here.
  world.LoadScene("Demo", [](Scene& s) { SceneLoader::LoadFile("scenes/Demo.scene.json", s); });
  ASSERT_NE(Camera::main(), nullptr);
  EXPECT_NEAR(Camera::main()->fieldOfView, 50, 1e-4f);
  EXPECT_NE(Light::main(), nullptr);
  int renderers = 0;
  for (Renderer* r : Renderer::enabledRenderers()) {
    auto* f = r->gameObject()->GetComponent<MeshFilter>();
    // ASSERT leaves the test at once, which keeps the next lines from following a null filter or
    // mesh.
    ASSERT_TRUE(f && f->sharedMesh) << r->gameObject()->name();
    EXPECT_GT(f->sharedMesh->triangleCount(), 0) << r->gameObject()->name();
    ASSERT_TRUE(r->sharedMaterial()) << r->gameObject()->name();
    EXPECT_EQ(r->sharedMaterial()->shader()->name(), "Standard");
    ++renderers;
  }
  // An exact count, so a scene that loads nothing cannot pass by skipping the loop. It has to
  // change along with the scene's renderers.
  EXPECT_EQ(renderers, 9);
  for (auto& e : world.Errors()) EXPECT_NE(e.find("DemoSpin"), std::string::npos) << e;
}

// The frame-time scene: 200 lit meshes, 100,000 triangles, every one in view.
TEST(RenderContent, TheTriangleSceneHasTwoHundredLitMeshesInViewOfItsCamera) {
  engine::testing::World world;
  world.LoadScene("tests/Triangles",
                  [](Scene& s) { SceneLoader::LoadFile("scenes/tests/Triangles.scene.json", s); });
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  int renderers = 0;
  long long triangles = 0;
  for (Renderer* r : Renderer::enabledRenderers()) {
    auto* f = r->gameObject()->GetComponent<MeshFilter>();
    ASSERT_TRUE(f && f->sharedMesh) << r->gameObject()->name();
    triangles += f->sharedMesh->triangleCount();
    ASSERT_TRUE(r->sharedMaterial()) << r->gameObject()->name();
    EXPECT_EQ(r->sharedMaterial()->shader()->name(), "Standard");
    // Viewport x and y run from 0 to 1 across the view, so these limits leave a margin of 2% at
    // each edge. z > 0 is needed as well, because a point behind the camera can still project into
    // that range. Only the object's position is tested, not the extent of its mesh.
    Vector3 v = cam->WorldToViewportPoint(r->transform()->position());
    EXPECT_TRUE(v.x > 0.02f && v.x < 0.98f && v.y > 0.02f && v.y < 0.98f && v.z > 0)
        << r->gameObject()->name();
    ++renderers;
  }
  EXPECT_EQ(renderers, 200);
  // The total is exact: over 200 renderers it comes to 500 triangles each on average.
  EXPECT_EQ(triangles, 100000);
  EXPECT_TRUE(world.Errors().empty());
}

TEST(RenderContent, ABadProceduralMeshIsOneErrorLineAndNoMesh) {
  engine::testing::World world;
  auto dir = world.dataPath() / "content";
  std::filesystem::create_directories(dir / "meshes");
  // In turn: an unknown primitive, a string for a number, a profile point with one coordinate, a
  // segment count that is too high, and a root that is not an object.
  const std::pair<const char*, const char*> cases[] = {
      {"a.mesh.json", R"({"primitive": "Blob"})"},
      {"b.mesh.json", R"({"primitive": "Sphere", "radius": "big"})"},
      {"c.mesh.json", R"({"primitive": "Lathe", "profile": [[0, 0], [1]]})"},
      {"d.mesh.json", R"({"primitive": "Sphere", "segments": 100000})"},
      {"e.mesh.json", R"([1, 2])"},
  };
  AssetDatabase db(dir);
  for (auto& [name, text] : cases) {
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(dir / "meshes" / name) << text;
    world.ClearLog();
    EXPECT_FALSE(db.Load<Mesh>(std::string("meshes/") + name)) << name;
    EXPECT_EQ(world.Errors().size(), 1u) << name;
  }
  // The same database must still load a good file after five failures.
  std::ofstream(dir / "meshes" / "ok.mesh.json") << R"({"primitive": "Box", "size": [1, 2, 3]})";
  auto box = db.Load<Mesh>("meshes/ok.mesh.json");
  ASSERT_TRUE(box);
  EXPECT_NEAR(box->bounds().size().z, 3, 1e-5f);
}

// A misspelt size (a torus's "tube") would quietly draw the default: it is
// named in one line, and the mesh is still made from what is right.
TEST(RenderContent, AnUnknownFieldOfAProceduralMeshIsNamed) {
  engine::testing::World world;
  auto dir = world.dataPath() / "content";
  std::filesystem::create_directories(dir / "meshes");
  std::ofstream(dir / "meshes" / "t.mesh.json")
      << R"({"primitive": "Torus", "majorRadius": 1.0, "tube": 0.1})";
  AssetDatabase db(dir);
  auto torus = db.Load<Mesh>("meshes/t.mesh.json");
  ASSERT_TRUE(torus);
  ASSERT_EQ(world.Errors().size(), 1u);
  EXPECT_NE(world.Errors()[0].find("t.mesh.json#/tube"), std::string::npos) << world.Errors()[0];
  // The torus is as wide as twice its outer radius. With the default tube of 0.2 that is 2 * 1.2 =
  // 2.4; had "tube": 0.1 been taken, it would be 2.2.
  EXPECT_NEAR(torus->bounds().size().x, 2 * (1.0f + 0.2f), 1e-3f);
}

// A sprite described in JSON carries its nine-slice borders and scale; each
// bad value is one line naming it, and the rest of the sprite stands.
TEST(RenderContent, ADescribedSpriteHasItsBordersAndABadValueIsNamed) {
  engine::testing::World world;
  auto dir = world.dataPath() / "content";
  std::filesystem::create_directories(dir / "sprites");
  {
    // A real 64 x 32 picture for the cases below to point at. The stream is opened as binary so
    // that no byte of the PNG is translated.
    Texture2D t(64, 32);
    const auto png = t.EncodeToPNG();
    std::ofstream(dir / "sprites" / "card.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  struct Case {
    const char* text;
    Vector4 border;
    float ppu;
    const char* named;  // the place the error line names; "" for none
  };
  // The first border fits: 10 + 12 = 22 of the 64 pixels across. The second does not, since 40 +
  // 40 = 80, and the whole border falls back to zero rather than being trimmed. Three numbers, a
  // negative scale and a misspelt key likewise leave the defaults: no border and 100 pixels per
  // unit.
  const Case cases[] = {
      {R"({"texture": "sprites/card.png", "border": [10, 8, 12, 6], "pixelsPerUnit": 200})",
       {10, 8, 12, 6},
       200,
       ""},
      {R"({"texture": "sprites/card.png", "border": [40, 8, 40, 6]})",
       {0, 0, 0, 0},
       100,
       "#/border"},
      {R"({"texture": "sprites/card.png", "border": [1, 2, 3]})", {0, 0, 0, 0}, 100, "#/border"},
      {R"({"texture": "sprites/card.png", "pixelsPerUnit": -1})",
       {0, 0, 0, 0},
       100,
       "#/pixelsPerUnit"},
      {R"({"texture": "sprites/card.png", "borders": [1, 1, 1, 1]})",
       {0, 0, 0, 0},
       100,
       "#/borders"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case gets its own file name and, below, a new database, so no result can come from an
    // earlier load.
    const std::string name = "sprites/s" + std::to_string(n++) + ".sprite.json";
    std::ofstream(dir / name) << c.text;
    AssetDatabase db(dir);
    world.ClearLog();
    auto sprite = db.Load<Sprite>(name);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->border(), c.border);
    EXPECT_EQ(sprite->pixelsPerUnit(), c.ppu);
    // None of the cases gives a rect, so the sprite covers the full width of the picture.
    EXPECT_EQ(sprite->rect().width, 64);
    // An empty string's first character is its terminator, so this is false for the case that
    // expects no error.
    if (*c.named) {
      ASSERT_EQ(world.Errors().size(), 1u);
      EXPECT_NE(world.Errors()[0].find(name + c.named), std::string::npos) << world.Errors()[0];
    } else {
      EXPECT_TRUE(world.Errors().empty()) << world.Errors()[0];
    }
  }
  // No picture, no sprite: one line at the texture's place.
  std::ofstream(dir / "sprites" / "none.sprite.json") << R"({"texture": "sprites/gone.png"})";
  std::ofstream(dir / "sprites" / "out.sprite.json") << R"({"texture": "../card.png"})";
  for (const char* name : {"sprites/none.sprite.json", "sprites/out.sprite.json"}) {
    // One sprite names a picture that is not there, the other a path that climbs out of the
    // content folder. Unlike a bad border, either leaves no sprite at all.
    AssetDatabase db(dir);
    world.ClearLog();
    EXPECT_FALSE(db.Load<Sprite>(name)) << name;
    ASSERT_EQ(world.Errors().size(), 1u) << name;
    EXPECT_NE(world.Errors()[0].find("#/texture"), std::string::npos) << world.Errors()[0];
  }
}

}  // namespace
