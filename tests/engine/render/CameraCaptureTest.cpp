// Camera captures: a camera's own picture of the next frame, copied after its
// pass (without the UI overlay drawn later) and read back a frame or more
// later, on the GL device and on the null one.
#include <gtest/gtest.h>

#include "engine/render/RenderModule.h"
#include "engine/ui/Image.h"
#include "tests/engine/render/RenderTestScene.h"
#include "tests/engine/ui/UiFixture.h"

using engine::CameraCapture;
using engine::RenderModule;
using engine::testing::World;

namespace {

// Steps until the capture is read, at most a few frames.
int FramesUntilDone(World& world, const CameraCapture& c) {
  for (int frames = 1; frames <= 8; ++frames) {
    world.Step();
    if (c.done) return frames;
  }
  return -1;
}

std::vector<int> PixelAt(const CameraCapture& c, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * c.width + x) * 4;
  return {c.pixels[i], c.pixels[i + 1], c.pixels[i + 2], c.pixels[i + 3]};
}

TEST(CameraCapture, GlHasTheCamerasPictureWithoutTheOverlayAndCostsNoSecondRender) {
  World world(rendertest::GLOptions(96, 54));
  if (!world.hasGL()) GTEST_SKIP() << "no GL context";
  engine::Camera* cam = nullptr;
  world.LoadScene("S", [&](engine::Scene&) {
    cam = rendertest::AddCamera({0, 0.8f, 0, 1});
    rendertest::AddShape("Blue", engine::Primitives::Quad(), rendertest::Unlit({0, 0, 1, 1}))
        ->transform()
        ->localScale({0.5f, 0.5f, 1});
    uitest::NewElement("Red Band", uitest::NewCanvas("Canvas"), 0, 0, 96, 12)
        ->AddComponent<engine::Image>()
        ->color({1, 0, 0, 1});
  });
  world.Step(2);
  const auto& stats = RenderModule::Current()->device().stats();
  const long long targets = stats.targets;
  std::shared_ptr<CameraCapture> c = RenderModule::Current()->CaptureCamera(*cam);
  const int frames = FramesUntilDone(world, *c);
  ASSERT_GT(frames, 0);
  EXPECT_FALSE(c->failed);
  // One camera pass per frame: the capture rode on the frame's own.
  EXPECT_EQ(stats.targets - targets, frames);
  ASSERT_EQ(c->width, 96);
  ASSERT_EQ(c->height, 54);
  ASSERT_EQ(c->pixels.size(), 96u * 54u * 4u);
  const std::vector<int> centre = PixelAt(*c, 48, 27);
  EXPECT_LT(centre[0], 20);
  EXPECT_GT(centre[2], 230);
  // Rows run bottom to top; the band along the bottom of the screen is UI, absent.
  const std::vector<int> band = PixelAt(*c, 10, 5);
  EXPECT_LT(band[0], 20);
  EXPECT_GT(band[1], 180);
  // The screen itself still has the band.
  EXPECT_GT(rendertest::ReadScreen(96, 54).GetPixel(10, 5).r, 0.9f);
}

TEST(CameraCapture, NullDeviceReadsTheClearColourAndACameraThatDrawsNothingFails) {
  World world;
  engine::Camera *cam = nullptr, *off = nullptr;
  world.LoadScene("S", [&](engine::Scene&) {
    cam = rendertest::AddCamera({1, 0, 0, 1});
    off = rendertest::AddCamera();
  });
  world.Step();
  off->enabled(false);
  RenderModule& r = *RenderModule::Current();
  auto c = r.CaptureCamera(*cam);
  auto none = r.CaptureCamera(*off);
  const long long targets = r.device().stats().targets;
  const int frames = FramesUntilDone(world, *c);
  ASSERT_GT(frames, 0);
  EXPECT_EQ(r.device().stats().targets - targets, frames) << "no second render";
  EXPECT_FALSE(c->failed);
  EXPECT_EQ(c->width, r.screenWidth());
  EXPECT_EQ(c->height, r.screenHeight());
  EXPECT_EQ(PixelAt(*c, 5, 5), (std::vector<int>{255, 0, 0, 255}));
  EXPECT_TRUE(none->done);
  EXPECT_TRUE(none->failed);
  EXPECT_TRUE(none->pixels.empty());
}

}  // namespace
