// The developer's utilities: only in developer mode, and each doing its one job.
#include "src/dev/DevTools.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/services/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "src/dev/FPSDisplay.h"
#include "src/dev/FreeFlyCamera.h"
#include "src/dev/TextureScroller.h"
#include "src/dev/TransparentScreenshot.h"
#include "tests/engine/render/RenderTestScene.h"
#include "tests/src/game/reactions/SceneBehaviourFixture.h"

using namespace scenetest;
using namespace Corvale::Utils;

namespace {

// Developer mode for one test; the process-wide switch is put back after.
struct DevMode {
  // The switch is static, so it outlives any one world. The destructor sets it to false rather
  // than to an earlier value, so these objects are not meant to be nested.
  explicit DevMode(bool on) { engine::Application::isEditor(on); }
  ~DevMode() { engine::Application::isEditor(false); }
};

// A run of scene objects without an enclosing array, as handed to Load. The tests rely on its
// numbers: the camera starts at z = -5, and the scroller moves by 0.5 and 0.25 per second.
const char* kKit = R"(
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -5]},
   "components": [{"type": "Camera", "fields": {"backgroundColor": [0.2, 0.4, 0.8, 1]}},
                  {"type": "Corvale.Utils.FreeFlyCamera"}]},
  {"name": "River", "components": [
      {"type": "MeshFilter", "fields": {"sharedMesh": "meshes/reef/Card.mesh.json"}},
      {"type": "MeshRenderer", "fields": {"sharedMaterials": ["materials/ReefSheet.material.json"]}},
      {"type": "Corvale.Utils.TextureScroller", "fields": {"speed": [0.5, 0.25]}}]},
  {"name": "Kit", "components": [{"type": "Corvale.Utils.FPSDisplay"},
                                 {"type": "Corvale.Utils.TransparentScreenshot"}]})";

}  // namespace

TEST(DevTools, OutsideDeveloperModeNothingRunsOrShows) {
  World world;
  DevMode mode(false);
  Load(world, kKit);
  EXPECT_EQ(DevTools::Install(), nullptr);
  world.PressKey(engine::KeyCode::F12);
  // W stays down while time passes, so a running fly camera would leave its start position. The
  // 1.5 seconds are also long enough for the frame rate line to fill, as the next test shows.
  world.KeyDown(engine::KeyCode::W);
  world.StepSeconds(1.5f);
  // Picks out the four developer components by type, so the ordinary Camera beside them may stay
  // enabled.
  for (const char* name : {"Main Camera", "River", "Kit"})
    for (const auto& c : world.Find(name)->components())
      if (auto* b = dynamic_cast<engine::Behaviour*>(c.get()))
        if (dynamic_cast<FPSDisplay*>(b) || dynamic_cast<FreeFlyCamera*>(b) ||
            dynamic_cast<TextureScroller*>(b) || dynamic_cast<TransparentScreenshot*>(b))
          EXPECT_FALSE(b->enabled()) << name;
  EXPECT_EQ(world.Find("Main Camera")->transform()->position(), Vector3(0, 0, -5));
  EXPECT_EQ(Get<engine::Renderer>(world, "River")->sharedMaterial()->mainTextureOffset(),
            Vector2(0, 0));
  EXPECT_EQ(Get<FPSDisplay>(world, "Kit")->line(), "");
  EXPECT_FALSE(std::filesystem::exists(world.dataPath() / TransparentScreenshot::kFolder));
  EXPECT_TRUE(world.Errors().empty());
}

TEST(DevTools, TheFrameRateReadOutShowsTheLastSecondTopRight) {
  World world;
  DevMode mode(true);  // after the world, which starts with it off
  Load(world, kKit);
  auto* fps = Get<FPSDisplay>(world, "Kit");
  world.StepSeconds(0.5f);
  EXPECT_EQ(fps->line(), "");
  // Half a second was too short for a reading; 1.5 seconds in total completes one. The expected 60
  // comes from the world's simulated steps, not from how fast the test machine runs.
  world.StepSeconds(1.0f);
  EXPECT_NEAR(fps->fps(), 60, 1);
  EXPECT_GE(fps->cpuMilliseconds(), 0);
  EXPECT_NE(fps->line().find("60 FPS"), std::string::npos) << fps->line();
  EXPECT_NE(fps->line().find("ms CPU"), std::string::npos);
  // The label is looked up among the children because the scene text declares none: the component
  // builds it itself.
  engine::Text* label = fps->gameObject()->GetComponentInChildren<engine::Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), fps->line());
  auto* rect = engine::RectTransform::Of(label->gameObject());
  EXPECT_EQ(rect->anchorMin(), Vector2(1, 1));
  EXPECT_EQ(rect->pivot(), Vector2(1, 1));
}

TEST(DevTools, TheScrollerSlidesAndWrapsTheMainTextureOffset) {
  World world;
  DevMode mode(true);  // after the world, which starts with it off
  Load(world, kKit);
  auto* scroller = Get<TextureScroller>(world, "River");
  auto shared = engine::Material::Load("materials/ReefSheet.material.json");
  world.StepSeconds(1.0f);
  // Fetched after stepping, since by then the scroller has given the renderer its own material.
  // The one loaded above must keep a zero offset to the end.
  auto material = Get<engine::Renderer>(world, "River")->sharedMaterial();
  EXPECT_NE(material, shared);  // its own copy
  EXPECT_NEAR(material->mainTextureOffset().x, 0.5f, 0.02f);
  EXPECT_NEAR(material->mainTextureOffset().y, 0.25f, 0.02f);
  // Three seconds have now passed: x reaches 3 * 0.5 = 1.5 and wraps to 0.5, while y reaches 0.75
  // and has not wrapped yet.
  world.StepSeconds(2.0f);
  EXPECT_NEAR(scroller->offset().x, 0.5f, 0.03f);  // 1.5 wrapped
  EXPECT_NEAR(scroller->offset().y, 0.75f, 0.03f);
  EXPECT_EQ(shared->mainTextureOffset(), Vector2(0, 0));
}

TEST(DevTools, TheFreeFlyingCameraMovesOnKeysAndTurnsOnTheRightMouseButton) {
  World world;
  DevMode mode(true);  // after the world, which starts with it off
  Load(world, kKit);
  engine::Transform* cam = world.Find("Main Camera")->transform();
  world.KeyDown(engine::KeyCode::W);
  world.StepSeconds(1.0f);
  world.KeyUp(engine::KeyCode::W);
  world.Step();
  // One second at 5 units per second along z brings the camera from -5 to 0. A frame covers about
  // 0.08, so the tolerance allows roughly two frames either way.
  EXPECT_NEAR(cam->position().z, -5 + 5, 0.2f);
  world.MouseMove({100, 100});
  world.MouseDown({100, 100}, 1);
  // This step lets the camera see the button go down at x = 100 before the pointer moves, so the
  // turn measured next comes from the 100 pixels alone.
  world.Step();
  world.MouseMove({200, 100});  // 100 pixels right: 20 degrees of yaw
  world.Step();
  EXPECT_NEAR(cam->eulerAngles().y, 20, 0.5f);
  world.MouseUp({200, 100}, 1);
  world.Step();
}

TEST(DevTools, F2HandsTheMainCameraToTheFreeFlyingCameraAndBack) {
  World world;
  DevMode mode(true);  // after the world, which starts with it off
  Load(world,
       R"({"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]})");
  ASSERT_NE(DevTools::Install(), nullptr);
  world.PressKey(engine::KeyCode::F2);
  world.Step(2);
  // The scene holds a bare Camera, so finding this component shows that the first F2 added it. The
  // second press disables it without removing it, which is why the same pointer is still read
  // below.
  auto* fly = Get<FreeFlyCamera>(world, "Main Camera");
  ASSERT_NE(fly, nullptr);
  EXPECT_TRUE(fly->enabled());
  world.PressKey(engine::KeyCode::F2);
  world.Step(2);
  EXPECT_FALSE(fly->enabled());
  EXPECT_NE(world.Find("DevTools"), nullptr);
  EXPECT_TRUE(world.Errors().empty());
}

TEST(DevTools, AScreenshotHasATransparentSkyAndLeavesTheCameraAsItWas) {
  World world(rendertest::GLOptions(64, 64));
  DevMode mode(true);
  world.LoadScene("Shot", [](engine::Scene&) {
    // The sky is opaque here, so an alpha of 0 in the saved corner pixel must come from the
    // capture itself. The checks after it confirm that the camera has its alpha of 1 and no target
    // texture again.
    rendertest::AddCamera({0.2f, 0.4f, 0.8f, 1});
    rendertest::AddShape("Box", engine::Primitives::Box(), rendertest::Unlit({1, 0, 0, 1}));
    engine::GameObject::New("Kit")->AddComponent<TransparentScreenshot>();
  });
  world.Step();
  auto* shot = Get<TransparentScreenshot>(world, "Kit");
  std::string path = shot->Capture();
  ASSERT_FALSE(path.empty()) << world.Errors().front();
  EXPECT_EQ(std::filesystem::path(path).parent_path(),
            world.dataPath() / TransparentScreenshot::kFolder);
  auto png = engine::Texture2D::Load(path);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->width(), 64);
  EXPECT_NEAR(png->GetPixel(0, 0).a, 0, 0.01f);  // the sky
  // The box's pixels are compared only when a GL context exists; the size and sky checks run
  // either way.
  if (world.hasGL()) {
    EXPECT_NEAR(png->GetPixel(32, 32).a, 1, 0.01f);  // the box
    EXPECT_NEAR(png->GetPixel(32, 32).r, 1, 0.01f);
  }
  auto* cam = engine::Camera::main();
  EXPECT_EQ(cam->targetTexture, nullptr);
  EXPECT_FLOAT_EQ(cam->backgroundColor.a, 1);
  // No temporary file is left beside it; a second picture gets a name of its own.
  EXPECT_NE(shot->Capture(), path);
  // Two captures must leave exactly two files, both .png, so a leftover temporary file would fail
  // the extension check or the count.
  int files = 0;
  for (auto& e :
       std::filesystem::directory_iterator(world.dataPath() / TransparentScreenshot::kFolder)) {
    EXPECT_EQ(e.path().extension(), ".png");
    ++files;
  }
  EXPECT_EQ(files, 2);
  // The key takes one too.
  world.PressKey(engine::KeyCode::F12);
  world.Step(2);
  // Two direct captures and the one from F12 make three log lines.
  EXPECT_EQ(world.LogCount("Screenshot saved to"), 3);
}
