// Pixels drawn by the GL renderer on the offscreen context.
#include <gtest/gtest.h>

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderModule.h"
#include "tests/engine/render/RenderTestScene.h"

using namespace engine;
using World = engine::testing::World;
using namespace rendertest;

namespace {

// Draws small scenes on an offscreen GL context and compares pixels read back with colours worked
// out by hand. A test creates its World first, then uses REQUIRE_GL, which asks that World for a
// context and leaves the test as skipped if there is none. After that it builds a scene, steps the
// World to draw a frame, and reads the screen or the active render texture. Settings changed
// between steps show up in the next frame, which lets one test compare several states.
#define REQUIRE_GL(world)                                       \
  if (!(world).hasGL()) GTEST_SKIP() << "no offscreen GL here"; \
  static_assert(true)

// Compares the red, green and blue channels as 0 to 255 values and ignores alpha. The default
// tolerance of 3 steps leaves room for rounding in the drawing and read-back.
void ExpectPixel(const Texture2D& t, int x, int y, int r, int g, int b, int tol = 3) {
  Color c = t.GetPixel(x, y);
  EXPECT_NEAR(Byte(c.r), r, tol) << "at " << x << "," << y;
  EXPECT_NEAR(Byte(c.g), g, tol) << "at " << x << "," << y;
  EXPECT_NEAR(Byte(c.b), b, tol) << "at " << x << "," << y;
}

TEST(RenderPixels, LitCubeShowsItsLitColourAtTheCentreAndTheClearColourAtACorner) {
  World world(GLOptions());
  REQUIRE_GL(world);
  world.LoadScene("Cube", [](Scene&) {
    AddCamera({0.1f, 0.2f, 0.3f, 1});
    AddLight(0.5f, 0.2f);
    // The front face looks straight at the camera and the light shines along the same axis, so N.L
    // is 1 at the centre pixel.
    AddShape("Cube", Primitives::Box(), Lit({1, 0, 0, 1}));
  });
  world.Step();
  Texture2D shot = ReadScreen(64, 64);
  // Albedo x (ambient 0.2 + light 0.5 x N.L 1) = 0.7 red.
  ExpectPixel(shot, 32, 32, Byte(0.7f), 0, 0);
  ExpectPixel(shot, 0, 0, Byte(0.1f), Byte(0.2f), Byte(0.3f));
  ExpectPixel(shot, 63, 63, Byte(0.1f), Byte(0.2f), Byte(0.3f));
  EXPECT_TRUE(world.Errors().empty());
}

TEST(RenderPixels, PropertyBlockRecoloursOneOfTwoRenderersSharingAMaterial) {
  World world(GLOptions());
  REQUIRE_GL(world);
  auto shared = Unlit({0, 1, 0, 1});
  MeshRenderer* left = nullptr;
  world.LoadScene("Two", [&](Scene&) {
    AddCamera();
    left = AddShape("Left", Primitives::Box(), shared, {-1.2f, 0, 0});
    AddShape("Right", Primitives::Box(), shared, {1.2f, 0, 0});
  });
  MaterialPropertyBlock block;
  // Reading a block that was not set yet must give an empty one. The colour is then written to the
  // local block and reaches the renderer only through SetPropertyBlock.
  left->GetPropertyBlock(block, 0);
  EXPECT_TRUE(block.isEmpty());
  block.SetColor("_Color", {0, 0, 1, 1});
  left->SetPropertyBlock(block, 0);
  world.Step();
  Texture2D shot = ReadScreen(64, 64);
  // The cubes' centres are projected to pixels, so the sample points follow the camera's field of
  // view instead of being fixed numbers.
  Vector3 l = Camera::main()->WorldToScreenPoint({-1.2f, 0, 0});
  Vector3 r = Camera::main()->WorldToScreenPoint({1.2f, 0, 0});
  ExpectPixel(shot, static_cast<int>(l.x), static_cast<int>(l.y), 0, 0, 255);
  ExpectPixel(shot, static_cast<int>(r.x), static_cast<int>(r.y), 0, 255, 0);
  EXPECT_EQ(shared->color(), Color(0, 1, 0, 1)) << "the shared material must not change";
  MaterialPropertyBlock back;
  left->GetPropertyBlock(back, 0);
  EXPECT_EQ(back.GetColor("_Color"), Color(0, 0, 1, 1));
}

TEST(RenderPixels, CullingMaskLeavesALayerOut) {
  World world(GLOptions());
  REQUIRE_GL(world);
  Camera* cam = nullptr;
  MeshRenderer* cube = nullptr;
  world.LoadScene("Mask", [&](Scene&) {
    cam = AddCamera({0, 0, 0, 1});
    cube = AddShape("Cube", Primitives::Box(), Unlit({1, 1, 1, 1}));
    cube->gameObject()->layer(5);
  });
  world.Step();
  ExpectPixel(ReadScreen(64, 64), 32, 32, 255, 255, 255);
  // Layer 5 is bit 5, value 32. Clearing that bit hides the cube, while the later mask of 32 alone
  // shows it again.
  cam->cullingMask = ~(1 << 5);
  world.Step();
  ExpectPixel(ReadScreen(64, 64), 32, 32, 0, 0, 0);
  cam->cullingMask = 1 << 5;
  world.Step();
  ExpectPixel(ReadScreen(64, 64), 32, 32, 255, 255, 255);
}

TEST(RenderPixels, RenderTextureReadBackEncodesToAPngOfItsSizeWithTheSamePixels) {
  World world(GLOptions());
  REQUIRE_GL(world);
  Camera* cam = nullptr;
  world.LoadScene("Target", [&](Scene&) {
    cam = AddCamera({0.9f, 0.5f, 0.1f, 1});
    AddShape("Cube", Primitives::Box(), Unlit({0.2f, 0.4f, 1, 1}));
  });
  world.Step();
  // The 48 x 32 target differs from the 64 x 64 screen in size and shape, so a mix-up of the two,
  // or of width and height, would show.
  auto rt = std::make_shared<RenderTexture>(48, 32, 24);
  cam->targetTexture = rt;
  // ReadPixels reads from the active render texture, so this one must stay active until the read
  // below is done.
  RenderTexture::active(rt);
  cam->Render();
  Texture2D shot(48, 32);
  shot.ReadPixels(Rect(0, 0, 48, 32), 0, 0);
  shot.Apply();
  RenderTexture::active(nullptr);
  cam->targetTexture = nullptr;
  ExpectPixel(shot, 0, 0, Byte(0.9f), Byte(0.5f), Byte(0.1f));
  ExpectPixel(shot, 24, 16, Byte(0.2f), Byte(0.4f), 255);

  std::vector<std::uint8_t> png = shot.EncodeToPNG();
  // An assertion rather than an expectation: the lambda below indexes up to byte 23 and must not
  // run on a shorter buffer.
  ASSERT_GT(png.size(), 24u);
  // IHDR width and height, big-endian, at bytes 16..23.
  auto be = [&](int at) {
    return (png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3];
  };
  EXPECT_EQ(be(16), 48);
  EXPECT_EQ(be(20), 32);
  // The size differs on purpose, so LoadImage has to resize the texture to that of the picture.
  Texture2D decoded(1, 1);
  ASSERT_TRUE(decoded.LoadImage(png));
  EXPECT_EQ(decoded.width(), 48);
  EXPECT_EQ(decoded.height(), 32);
  EXPECT_EQ(decoded.GetRawTextureData(), shot.GetRawTextureData());
}

// Ray against an axis-aligned box (the slab test); distance or -1.
float HitBox(const Ray& r, const Bounds& b) {
  // Starting t0 at 0 rules out boxes behind the origin and gives 0 for an origin inside the box.
  float t0 = 0, t1 = 1e9f;
  for (int i = 0; i < 3; ++i) {
    float inv = 1.0f / r.direction[i];
    float a = (b.min()[i] - r.origin[i]) * inv, c = (b.max()[i] - r.origin[i]) * inv;
    // A negative direction meets the far face first, so the two distances are put in order.
    if (a > c) std::swap(a, c);
    t0 = std::max(t0, a);
    t1 = std::min(t1, c);
  }
  // The ray hits if the spans of all three axes overlap. From z = -5 along +z, a box from -0.5 to
  // 0.5 is entered at 4.5 and left at 5.5, so the result is 4.5.
  return t0 <= t1 ? t0 : -1;
}

TEST(RenderPixels, ScreenPointToRayThroughAPixelHitsTheObjectDrawnThere) {
  World world(GLOptions(96, 64));
  REQUIRE_GL(world);
  Camera* cam = nullptr;
  MeshRenderer *red = nullptr, *blue = nullptr;
  world.LoadScene("Pick", [&](Scene&) {
    cam = AddCamera({0, 0, 0, 1});
    cam->transform()->position({0.5f, 1.0f, -6});
    cam->transform()->LookAt({0, 0, 0});
    red = AddShape("Red", Primitives::Box(Vector3(0.8f)), Unlit({1, 0, 0, 1}), {-1.3f, 0.4f, 0});
    blue = AddShape("Blue", Primitives::Sphere(0.6f), Unlit({0, 0, 1, 1}), {1.2f, -0.3f, 1});
  });
  world.Step();
  Texture2D shot = ReadScreen(96, 64);
  int redHits = 0, blueHits = 0, clearMisses = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 96; ++x) {
      Color c = shot.GetPixel(x, y);
      // The half offset aims the ray through the middle of the pixel; a whole number would be its
      // corner.
      Ray ray = cam->ScreenPointToRay(Vector2(x + 0.5f, y + 0.5f));
      float dr = HitBox(ray, red->bounds()), db = HitBox(ray, blue->bounds());
      if (c.r > 0.9f && c.b < 0.1f) {
        EXPECT_GE(dr, 0) << "red pixel " << x << "," << y << " but the ray misses the red box";
        ++redHits;
      } else if (c.b > 0.9f && c.r < 0.1f) {
        EXPECT_GE(db, 0) << "blue pixel " << x << "," << y << " but the ray misses the sphere";
        ++blueHits;
      } else if (c.r < 0.05f && c.b < 0.05f) {
        // Only the red box is tested for clear pixels. The sphere is stood in for by its bounding
        // box, whose corners a ray can hit where no sphere is drawn.
        EXPECT_LT(dr, 0) << "clear pixel " << x << "," << y << " but the ray hits the red box";
        ++clearMisses;
      }
    }
  }
  // The checks in the loop depend on the colours found, so these counts stop a blank picture from
  // passing.
  EXPECT_GT(redHits, 10);
  EXPECT_GT(blueHits, 10);
  EXPECT_GT(clearMisses, 100);
}

TEST(RenderPixels, TransparentMaterialsDrawBackToFrontWhateverTheirOrder) {
  World world(GLOptions());
  REQUIRE_GL(world);
  auto glass = [](Color c) {
    auto m = Unlit(c);
    m->blend(BlendMode::Alpha);
    // The queue marks the material for the transparent pass, and with depth writes off one pane
    // cannot hide the other by depth.
    m->renderQueue(Material::kTransparentQueue);
    m->zWrite(false);
    return m;
  };
  world.LoadScene("Glass", [&](Scene&) {
    AddCamera({0, 0, 0, 1});
    // Enabled near first: a renderer-order draw would put the far one on top.
    AddShape("Near", Primitives::Quad(Vector2(4)), glass({1, 0, 0, 0.5f}), {0, 0, -1});
    AddShape("Far", Primitives::Quad(Vector2(4)), glass({0, 0, 1, 0.5f}), {0, 0, 1});
  });
  world.Step();
  // Far over black: (0,0,0.5); then near: red 0.5, blue 0.25.
  ExpectPixel(ReadScreen(64, 64), 32, 32, Byte(0.5f), 0, Byte(0.25f));
}

TEST(RenderPixels, AntiAliasingBlendsEdgesOnlyWhenSamplesAreOn) {
  World world(GLOptions());
  REQUIRE_GL(world);
  MeshRenderer* cube = nullptr;
  world.LoadScene("Edges", [&](Scene&) {
    AddCamera({0, 0, 0, 1});
    cube = AddShape("Cube", Primitives::Box(Vector3(2)), Unlit({1, 1, 1, 1}));
    // Turned by 30 degrees, the outline crosses the pixel grid at a slant, so many pixels are
    // partly covered.
    cube->transform()->rotation(Euler(0, 0, 30));
  });
  // Counts grey pixels. White on black without lighting has no grey of its own, so grey can only
  // come from blended edges.
  auto partial = [&] {
    Texture2D t = ReadScreen(64, 64);
    int n = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        float v = t.GetPixel(x, y).r;
        if (v > 0.1f && v < 0.9f) ++n;
      }
    return n;
  };
  QualitySettings::antiAliasing(0);
  world.Step();
  EXPECT_EQ(partial(), 0);
  QualitySettings::antiAliasing(4);
  world.Step();
  EXPECT_GT(partial(), 20);
}

TEST(RenderPixels, AShaderThatIsMissingDrawsMagentaWithOneErrorLine) {
  World world(GLOptions());
  REQUIRE_GL(world);
  world.LoadScene("Fallback", [](Scene&) {
    AddCamera({0, 0, 0, 1});
    AddShape("Cube", Primitives::Box(), std::make_shared<Material>(Shader::Find("NoSuchShader")));
  });
  // Two frames are drawn to show that the error is not repeated per frame.
  world.Step(2);
  ExpectPixel(ReadScreen(64, 64), 32, 32, 255, 0, 255);
  EXPECT_EQ(world.Errors().size(), 1u);
}

// Draws a yellow square in one corner and a cyan one cut by a clip. The cyan quad spans 32 to 64,
// but the clip leaves only 40 to 48 of it on both axes.
class OverlayQuad : public IOverlayDrawer {
 public:
  int overlaySortingOrder() const override { return 0; }
  void DrawOverlay(OverlayDrawList& list) override {
    list.AddQuad(Rect(0, 0, 16, 16), {1, 1, 0, 1});
    list.PushClip(Rect(40, 40, 8, 8));
    list.AddQuad(Rect(32, 32, 32, 32), {0, 1, 1, 1});
    list.PopClip();
  }
};

TEST(RenderPixels, OverlayDrawsOnTheScreenClippedAndNeverIntoACameraTarget) {
  World world(GLOptions());
  REQUIRE_GL(world);
  Camera* cam = nullptr;
  world.LoadScene("Ui", [&](Scene&) { cam = AddCamera({0, 0, 0, 1}); });
  OverlayQuad ui;
  auto* rm = RenderModule::Current();
  rm->AddOverlay(&ui);
  world.Step();
  Texture2D screen = ReadScreen(64, 64);
  ExpectPixel(screen, 8, 8, 255, 255, 0);
  ExpectPixel(screen, 44, 44, 0, 255, 255);
  ExpectPixel(screen, 34, 34, 0, 0, 0);  // outside the clip

  auto rt = std::make_shared<RenderTexture>(64, 64);
  cam->targetTexture = rt;
  cam->Render();
  RenderTexture::active(rt);
  ExpectPixel(ReadScreen(64, 64), 8, 8, 0, 0, 0);
  RenderTexture::active(nullptr);
  // The module was given the address of a local object. It is destroyed before the World, which
  // was declared earlier, so it has to be taken out first.
  rm->RemoveOverlay(&ui);
}

}  // namespace
