// Camera maths and lookup, on the null renderer.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/World.h"

using namespace engine;

namespace {

// The default tag keeps a camera out of Camera::main(). The tag is set before the component is
// added, so the camera never exists under another one. The GameObject owns the returned camera,
// and the pointer is no use once that object is destroyed.
Camera* MakeCamera(const char* name, const char* tag = "Untagged") {
  auto* go = GameObject::New(name);
  go->tag(tag);
  return go->AddComponent<Camera>();
}

TEST(Camera, ScreenCentreRayRunsAlongForwardFromTheNearPlane) {
  engine::testing::World world;  // 1280 x 720
  Camera* cam = nullptr;
  world.LoadScene("S", [&](Scene&) {
    cam = MakeCamera("Cam", "MainCamera");
    cam->transform()->position({1, 2, 3});
    cam->transform()->rotation(Euler(0, 90, 0));  // looking along +x
  });
  // (640, 360) is half of 1280 x 720, so this ray has no sideways or upward part. It starts on the
  // near plane, not at the camera, hence the origin's x of 1 plus the near distance.
  Ray r = cam->ScreenPointToRay(Vector2(640, 360));
  EXPECT_NEAR(r.direction.x, 1, 1e-4f);
  EXPECT_NEAR(r.origin.x, 1 + cam->nearClipPlane, 1e-3f);
  // Right of the screen is to the camera's right (+x of the camera is -z here).
  Ray right = cam->ScreenPointToRay(Vector2(1200, 360));
  EXPECT_LT(right.direction.z, -0.1f);
  // Screen y grows upwards: 700 lies above the middle row, 360, and the ray must climb.
  Ray up = cam->ScreenPointToRay(Vector2(640, 700));
  EXPECT_GT(up.direction.y, 0.1f);
}

TEST(Camera, WorldToScreenPointAndBackRoundTrip) {
  engine::testing::World world;
  Camera* cam = nullptr;
  world.LoadScene("S", [&](Scene&) {
    cam = MakeCamera("Cam");
    cam->transform()->position({0, 1, -10});
    cam->transform()->LookAt({0, 0, 0});
  });
  // The points lie about 10, 13 and 5 units along the view, so the round trip is tried at several
  // depths. It only works because s.z carries the depth; x and y alone would fix a ray, not a
  // point.
  for (Vector3 p : {Vector3(0, 0, 0), Vector3(2, -1, 3), Vector3(-4, 2, -5)}) {
    Vector3 s = cam->WorldToScreenPoint(p);
    Vector3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(glm::distance(back, p), 0, 1e-3f) << s.x << "," << s.y << "," << s.z;
  }
  // The projection is switched with no step in between, so both conversions must use the camera's
  // current settings.
  cam->orthographic = true;
  Vector3 s = cam->WorldToScreenPoint({1, 0, 0});
  EXPECT_NEAR(glm::distance(cam->ScreenToWorldPoint(s), Vector3(1, 0, 0)), 0, 1e-3f);
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  engine::testing::World world;
  Camera *other = nullptr, *main = nullptr;
  world.LoadScene("S", [&](Scene&) {
    other = MakeCamera("Other");
    main = MakeCamera("Main", "MainCamera");
  });
  // Other was created first but is untagged, so the tag decides and not the order of creation.
  EXPECT_EQ(Camera::main(), main);
  main->enabled(false);
  // Disabling counts at once, without a step, and the lookup gives null instead of falling back to
  // the untagged camera.
  EXPECT_EQ(Camera::main(), nullptr);
  main->enabled(true);
  EXPECT_EQ(Camera::main(), main);
  Destroy(main->gameObject());
  // The lookup comes after a full step, so the camera need only be gone by the end of the frame
  // that follows Destroy.
  world.Step();
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(Camera::allCameras().size(), 1u);
}

TEST(Camera, EveryEnabledCameraRendersOncePerFrameAndRenderOnDemandAddsOne) {
  engine::testing::World world;
  Camera* cam = nullptr;
  world.LoadScene("S", [&](Scene&) {
    cam = MakeCamera("A");
    MakeCamera("B");
  });
  auto& stats = RenderModule::Current()->device().stats();
  world.Step(3);
  // Two cameras over three frames make 6 target passes. LoadScene itself must render nothing, or
  // both counts would be higher.
  EXPECT_EQ(stats.targets, 6);
  EXPECT_EQ(stats.frames, 3);
  cam->Render();
  EXPECT_EQ(stats.targets, 7);
}

TEST(Camera, NullRendererReadsBackTheClearColourOfTheActiveTarget) {
  engine::testing::World world;
  Camera* cam = nullptr;
  world.LoadScene("S", [&](Scene&) { cam = MakeCamera("A"); });
  cam->backgroundColor = Color(1, 0, 0, 1);
  auto rt = std::make_shared<RenderTexture>(8, 8);
  cam->targetTexture = rt;
  cam->Render();
  // ReadPixels takes its pixels from the active target, so the texture has to be made active
  // before the read.
  RenderTexture::active(rt);
  Texture2D t(8, 8);
  t.ReadPixels(Rect(0, 0, 8, 8), 0, 0);
  EXPECT_EQ(t.GetPixel(3, 3), Color(1, 0, 0, 1));
  // The camera holds a reference to the texture too. It must let go first, otherwise rt.reset()
  // would not destroy the texture and the active one would still be found.
  cam->targetTexture = nullptr;
  rt.reset();  // a destroyed active texture reads as none
  EXPECT_EQ(RenderTexture::active(), nullptr);
}

}  // namespace

namespace {

TEST(Renderers, AnInstantiatedRendererIsDrawnWithItsOwnCopyOfThePropertyBlock) {
  engine::testing::World world;
  MeshRenderer* original = nullptr;
  world.LoadScene("S", [&](Scene&) {
    MakeCamera("Cam")->transform()->position({0, 0, -5});
    auto* go = GameObject::New("Cube");
    go->AddComponent<MeshFilter>()->sharedMesh = Primitives::Box();
    original = go->AddComponent<MeshRenderer>();
    original->sharedMaterial(std::make_shared<Material>(Shader::Find("Unlit")));
  });
  MaterialPropertyBlock block;
  block.SetColor("_Color", Color(1, 0, 0, 1));
  original->SetPropertyBlock(block);
  // The copy is made after the block is set, so it starts out with red as well; only a separate
  // block lets it turn blue without changing the original.
  GameObject* copy = Instantiate(original->gameObject());
  auto* copied = copy->GetComponent<MeshRenderer>();
  // Reusing the same block object also shows that SetPropertyBlock stores the values: if the
  // original merely referred to this block, it would now read blue.
  block.SetColor("_Color", Color(0, 0, 1, 1));
  copied->SetPropertyBlock(block);
  MaterialPropertyBlock read;
  original->GetPropertyBlock(read);
  EXPECT_EQ(read.GetColor("_Color"), Color(1, 0, 0, 1));
  EXPECT_EQ(copied->sharedMaterial(), original->sharedMaterial());
  auto& stats = RenderModule::Current()->device().stats();
  // The counter runs on and is not reset, so later checks compare with this one baseline: 2 for
  // both renderers, then 3 and 4 as one draws per frame, then still 4.
  long long before = stats.drawCalls;
  world.Step();
  EXPECT_EQ(stats.drawCalls - before, 2);
  // Disabled, inactive or destroyed renderers are not drawn.
  copied->enabled(false);
  world.Step();
  EXPECT_EQ(stats.drawCalls - before, 3);
  // The renderer is enabled again first, so that the inactive object alone accounts for the
  // missing draw.
  copied->enabled(true);
  copy->SetActive(false);
  world.Step();
  EXPECT_EQ(stats.drawCalls - before, 4);
  Destroy(original->gameObject());
  // The copy is still inactive, so with the original destroyed neither of these two frames may add
  // a draw.
  world.Step(2);
  EXPECT_EQ(stats.drawCalls - before, 4);
}

}  // namespace
