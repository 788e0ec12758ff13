// Camera-facing quads for particles, and sprites, drawn on offscreen GL.
#include <gtest/gtest.h>

#include "engine/render/BillboardMesh.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/render/RenderTestScene.h"

using namespace engine;
using namespace rendertest;
using World = engine::testing::World;

namespace {

// A renderer of world-space billboards, as a particle renderer would be.
class Dots : public Renderer {
 public:
  std::vector<Billboard> dots;
  const Mesh* MeshForCamera(const Camera& cam) override {
    // The quads are rebuilt for whichever camera asks, because their orientation depends on it.
    // Every call overwrites the same mesh_, so a returned pointer shows the latest camera's quads
    // and not those of an earlier call.
    BillboardMesh::Build(mesh_, cam, dots);
    return &mesh_;
  }
  // Identity, because the billboard positions are already in world space; any other matrix would
  // move them a second time.
  Matrix4x4 ObjectToWorld() const override { return Matrix4x4(1); }

 protected:
  // Gives the mesh as the last MeshForCamera call left it, so before the first call it holds no
  // quads.
  const Mesh* BoundsMesh() const override { return &mesh_; }

 private:
  Mesh mesh_;
};

TEST(Billboards, QuadsFaceTheCameraWithTheirColours) {
  World world(GLOptions());
  if (!world.hasGL()) GTEST_SKIP();
  Camera* cam = nullptr;
  Dots* dots = nullptr;
  world.LoadScene("Dots", [&](Scene&) {
    cam = AddCamera({0, 0, 0, 1});
    cam->transform()->position({3, 2, -4});
    // The view is oblique on purpose of the normal check below: a quad stuck facing -z would score
    // only 4 / sqrt(29), about 0.74, against the required 0.9.
    cam->transform()->LookAt({0, 0, 0});
    dots = GameObject::New("Dots")->AddComponent<Dots>();
    auto mat = std::make_shared<Material>(Shader::Find("Particle"));
    dots->sharedMaterial(mat);
    dots->dots = {{{0, 0, 0}, 1.0f, 30, {1, 0.5f, 0, 1}}};
  });
  world.Step();
  Vector3 s = cam->WorldToScreenPoint({0, 0, 0});
  Color c = ReadScreen(64, 64).GetPixel(static_cast<int>(s.x), static_cast<int>(s.y));
  EXPECT_NEAR(c.r, 1, 0.02f);
  EXPECT_NEAR(c.g, 0.5f, 0.02f);
  // Each quad's normal points at the camera.
  const Mesh* m = dots->MeshForCamera(*cam);
  ASSERT_EQ(m->vertexCount(), 4);
  // The dot sits at the origin, so the camera's normalised position is also the direction from the
  // dot to the camera.
  Vector3 toCam = glm::normalize(cam->transform()->position());
  EXPECT_GT(glm::dot(m->normals()[0], toCam), 0.9f);
}

TEST(Sprites, ASpriteDrawsItsTexturePixelsTintedByItsColour) {
  World world(GLOptions());
  if (!world.hasGL()) GTEST_SKIP();
  auto tex = std::make_shared<Texture2D>(2, 1);
  // Point filtering keeps each half of the sprite one flat colour, so rounding the sampled
  // position down to a whole pixel cannot blend white with green.
  tex->filterMode(FilterMode::Point);
  tex->SetPixel(0, 0, {1, 1, 1, 1});
  tex->SetPixel(1, 0, {0, 1, 0, 1});
  tex->Apply();
  world.LoadScene("Sprite", [&](Scene&) {
    AddCamera({0, 0, 0, 1});
    auto* sr = GameObject::New("S")->AddComponent<SpriteRenderer>();
    // With the pivot in the middle the sprite spans x from -1 to 1, which puts the texel centres
    // at -0.5 and 0.5, the two points sampled below.
    sr->sprite = Sprite::Create(tex, {}, {0.5f, 0.5f}, 1);  // 2 x 1 world units
    sr->color = {1, 0, 0, 1};
  });
  world.Step();
  Texture2D shot = ReadScreen(64, 64);
  Vector3 left = Camera::main()->WorldToScreenPoint({-0.5f, 0, 0});
  Vector3 right = Camera::main()->WorldToScreenPoint({0.5f, 0, 0});
  Color l = shot.GetPixel(static_cast<int>(left.x), static_cast<int>(left.y));
  Color r = shot.GetPixel(static_cast<int>(right.x), static_cast<int>(right.y));
  EXPECT_NEAR(l.r, 1, 0.02f);  // white x red
  EXPECT_NEAR(l.g, 0, 0.02f);
  EXPECT_NEAR(r.r, 0, 0.02f);  // green x red
  EXPECT_NEAR(r.g, 0, 0.02f);
  EXPECT_TRUE(world.Errors().empty());
}

TEST(Textures, AMaterialTextureIsSampledWithItsScaleAndOffset) {
  World world(GLOptions());
  if (!world.hasGL()) GTEST_SKIP();
  auto tex = std::make_shared<Texture2D>(2, 2);
  tex->filterMode(FilterMode::Point);
  tex->SetPixel(0, 0, {1, 0, 0, 1});
  tex->SetPixel(1, 0, {0, 1, 0, 1});
  tex->SetPixel(0, 1, {0, 0, 1, 1});
  tex->SetPixel(1, 1, {1, 1, 1, 1});
  tex->Apply();
  auto mat = Unlit({1, 1, 1, 1});
  mat->mainTexture(tex);
  world.LoadScene("Tex", [&](Scene&) {
    AddCamera({0, 0, 0, 1});
    // A quad 3 units wide reaches from -1.5 to 1.5, so the point x = -1 has u = 0.5 / 3, about
    // 0.17, well inside the first texel. Adding 0.5 gives about 0.67, inside the second.
    AddShape("Quad", Primitives::Quad(Vector2(3)), mat);
  });
  world.Step();
  // Bottom-left of the quad samples texel (0, 0): red.
  Vector3 bl = Camera::main()->WorldToScreenPoint({-1, -1, 0});
  Color c = ReadScreen(64, 64).GetPixel(static_cast<int>(bl.x), static_cast<int>(bl.y));
  EXPECT_NEAR(c.r, 1, 0.02f);
  EXPECT_NEAR(c.g, 0, 0.02f);
  // Offset by half a texture in u: the same spot now samples (1, 0): green.
  mat->SetTextureOffset("_MainTex", {0.5f, 0});
  // The quad shares this material, but the screen keeps the old picture until another frame is
  // drawn. The camera has not moved, so bl still marks the same spot.
  world.Step();
  c = ReadScreen(64, 64).GetPixel(static_cast<int>(bl.x), static_cast<int>(bl.y));
  EXPECT_NEAR(c.r, 0, 0.02f);
  EXPECT_NEAR(c.g, 1, 0.02f);
}

}  // namespace
