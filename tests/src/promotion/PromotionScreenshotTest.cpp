// The driven main frame drawn by the GL renderer: its two cells, one showing
// a frame of its video. With FABLEWICK_PROMOTION_SNAPSHOT_DIR set, the picture
// is written there as "promotion_mainframe.png".
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "tests/engine/render/RenderTestScene.h"
#include "tests/src/promotion/PromotionEndToEnd.h"

using namespace promotest;
using engine::Color;

namespace {

// Drives the promotion to its video, reads the screen back once and compares single pixels with
// expected colours. Centre turns fractions of an object's rectangle into a world point, and At
// uses that point as pixel coordinates unconverted, so the samples hold only while one world unit
// is one screen pixel. y grows upwards: a fraction of 0.92 lies near the top edge. The clip has to
// be advanced before the readback, since the colour checks share that one picture.
engine::Vector2 Centre(engine::GameObject* go, float fx = 0.5f, float fy = 0.5f) {
  engine::Vector3 c[4];
  engine::RectTransform::Of(go->transform())->GetWorldCorners(c);
  return {c[0].x + (c[2].x - c[0].x) * fx, c[0].y + (c[2].y - c[0].y) * fy};
}

// The casts drop the fraction: (640.9, 360.5) reads pixel (640, 360).
Color At(const engine::Texture2D& shot, engine::Vector2 p) {
  return shot.GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

}  // namespace

TEST(PromotionScreenshot, TheMainFrameShowsItsCellsAndAVideoFrame) {
  auto options = rendertest::GLOptions(1280, 720);
  options.deltaTime = 0.1f;
  PromotionWorld w(options);
  if (!w.world.hasGL()) GTEST_SKIP() << "no offscreen GL here";
  w.ServeStandardSet();
  Placements p = DriveToVideo(w, w.Loader());
  ASSERT_TRUE(p.ok);
  w.world.StepSeconds(0.7f);  // into the clip's blue half
  engine::Texture2D shot = rendertest::ReadScreen(1280, 720);
  // Written before the colour checks, so a run that fails them still leaves its picture.
  if (const char* dir = std::getenv("FABLEWICK_PROMOTION_SNAPSHOT_DIR")) {
    auto png = shot.EncodeToPNG();
    std::ofstream(std::filesystem::path(dir) / "promotion_mainframe.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  engine::GameObject* video = p.panel->gameObject();
  Color mid = At(shot, Centre(video, 0.5f, 0.3f));
  EXPECT_GT(mid.b, 0.7f) << "the video's blue picture";
  EXPECT_LT(mid.r, 0.3f);
  Color band = At(shot, Centre(video, 0.5f, 0.92f));
  EXPECT_GT(band.g, 0.6f) << "the green band along the video's top";
  Color cellV = At(shot, Centre(w.world.Find("10"), 0.8f, 0.5f));
  EXPECT_NEAR(cellV.r, 0.35f, 0.05f) << "the video cell's purple ground";
  Color cellA = At(shot, Centre(w.world.Find("20"), 0.5f, 0.5f));
  EXPECT_NEAR(cellA.b, 0.95f, 0.05f) << "the plain cell's light blue ground";
  Color icon = At(shot, Centre(w.world.Find("Icon")));
  EXPECT_GT(icon.r, 0.85f) << "the cell's icon from its bundle";
  EXPECT_LT(icon.b, 0.2f);
  // The video cell (value 10) stands above the plain one (20).
  EXPECT_GT(Centre(w.world.Find("10")).y, Centre(w.world.Find("20")).y);
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(w.world.Errors().empty()) << w.world.Errors().front();
}
