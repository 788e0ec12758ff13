// Photos: one per capture, named by a GUID in the album folder, the screen's
// size, no UI, written whole off the main thread, and a failed write loses
// nothing.
#include "src/game/album/ScreenShoot_overview.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <thread>

#include <signal.h>
#include <sys/resource.h>

#include "engine/render/Texture2D.h"
#include "engine/services/Application.h"
#include "engine/ui/Image.h"
#include "src/game/album/Galerie.h"
#include "tests/engine/render/RenderTestScene.h"
#include "tests/engine/ui/UiFixture.h"

using Corvale::Fablewick::Galerie;
using Corvale::Fablewick::ScreenShoot_overview;
using engine::GameObject;
using engine::testing::World;
namespace fs = std::filesystem;

namespace {

fs::path Data() {
  return engine::Application::persistentDataPath();
}

std::vector<fs::path> Files(const fs::path& dir) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    out.push_back(it->path());
  return out;
}

// Steps until the capture reports. The encoder runs on a worker at its own
// pace, so this waits in real time (at most ten seconds), frame by frame.
void WaitForCapture(World& world) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < until) {
    world.Step();
    if (world.LogContains("New screenshot at") || !world.Errors().empty()) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

struct Shooter {
  ScreenShoot_overview* shot = nullptr;
  Galerie* galerie = nullptr;
};

Shooter MakeShooter() {
  Shooter s;
  s.galerie = GameObject::New("Galerie")->AddComponent<Galerie>();
  s.shot = GameObject::New("Photo")->AddComponent<ScreenShoot_overview>();
  s.shot->galerie = s.galerie;
  return s;
}

// A level of a camera and a shooter, one frame in.
Shooter LoadShooterLevel(World& world) {
  Shooter s;
  world.LoadScene("Level", [&](engine::Scene&) {
    rendertest::AddCamera();
    s = MakeShooter();
  });
  world.Step();
  return s;
}

TEST(ScreenShoot_overview, TwoPressesInOneFrameMakeOneGuidNamedPictureInANewAlbum) {
  World world;
  Shooter s = LoadShooterLevel(world);
  ASSERT_FALSE(fs::exists(Data() / "album"));
  s.shot->CharacterPicture();
  s.shot->CharacterPicture();
  EXPECT_FALSE(s.shot->Ready());
  WaitForCapture(world);
  ASSERT_TRUE(world.Errors().empty()) << world.Errors().front();
  world.Step(3);
  const auto files = Files(Data() / "album");
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(std::regex_match(files[0].filename().string(),
                               std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-"
                                          "[0-9a-f]{12}\\.png")))
      << files[0];
  // The log keeps one call on one line: its newline is written escaped.
  EXPECT_EQ(world.LogCount("New screenshot at: \\n" + files[0].string()), 1);
  EXPECT_EQ(s.galerie->Images().size(), 1u);
  EXPECT_TRUE(s.shot->Ready());
  // Nothing is left beside the album: no temporary survives.
  for (const fs::path& p : Files(Data())) EXPECT_NE(p.extension(), ".part") << p;
}

// A child's second tap while the first photo is being written is a second
// photo, taken when the first is done; further taps meanwhile wait as that one.
TEST(ScreenShoot_overview, APressWhileBusyQueuesOneMorePicture) {
  World world;
  Shooter s = LoadShooterLevel(world);
  s.shot->CharacterPicture();
  world.Step();
  ASSERT_FALSE(s.shot->Ready()) << "the first is still being taken";
  s.shot->CharacterPicture();
  EXPECT_TRUE(s.shot->Queued());
  world.Step();
  s.shot->CharacterPicture();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (world.LogCount("New screenshot at") < 2 && world.Errors().empty() &&
         std::chrono::steady_clock::now() < until) {
    world.Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_TRUE(world.Errors().empty()) << world.Errors().front();
  world.Step(30);
  EXPECT_EQ(world.LogCount("New screenshot at"), 2) << "one waited; the third tap was the same";
  EXPECT_EQ(Files(Data() / "album").size(), 2u);
  EXPECT_EQ(s.galerie->Images().size(), 2u);
  EXPECT_TRUE(s.shot->Ready());
  EXPECT_FALSE(s.shot->Queued());
}

TEST(ScreenShoot_overview, TheGuidsAreNewEachTime) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) seen.insert(ScreenShoot_overview::NewGuid());
  EXPECT_EQ(seen.size(), 200u);
}

// The picture has the screen's size and shows the scene without the UI:
// neither the screen-space canvas nor a scene object on the UI layer.
TEST(ScreenShoot_overview, ThePictureIsTheScreensSizeWithoutTheUi) {
  World world(rendertest::GLOptions(160, 90));
  if (!world.hasGL()) GTEST_SKIP() << "no GL context";
  Shooter s;
  engine::Camera* cam = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    cam = rendertest::AddCamera({0, 0.8f, 0, 1});
    auto* sign = rendertest::AddShape("Sign On UI Layer", engine::Primitives::Quad(),
                                      rendertest::Unlit({1, 0, 0, 1}), {0, 0, 0});
    sign->gameObject()->layer(engine::kUILayer);
    sign->transform()->localScale({3, 3, 1});
    GameObject* canvas = uitest::NewCanvas("Canvas");
    uitest::NewElement("Red Band", canvas, 0, 0, 160, 30)
        ->AddComponent<engine::Image>()
        ->color({1, 0, 0, 1});
    s = MakeShooter();
  });
  world.Step(2);
  // The screen itself has both.
  engine::Texture2D screen = rendertest::ReadScreen(160, 90);
  ASSERT_GT(screen.GetPixel(80, 45).r, 0.9f);
  ASSERT_GT(screen.GetPixel(80, 10).r, 0.9f);
  s.shot->CharacterPicture();
  WaitForCapture(world);
  ASSERT_TRUE(world.Errors().empty()) << world.Errors().front();
  const auto files = Files(Data() / "album");
  ASSERT_EQ(files.size(), 1u);
  std::ifstream in(files[0], std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  engine::Texture2D photo(1, 1);
  ASSERT_TRUE(photo.LoadImage(bytes));
  EXPECT_EQ(photo.width(), 160);
  EXPECT_EQ(photo.height(), 90);
  for (auto [x, y] : {std::pair{80, 45}, {80, 10}, {5, 85}}) {
    engine::Color c = photo.GetPixel(x, y);
    EXPECT_LT(c.r, 0.1f) << x << "," << y;
    EXPECT_GT(c.g, 0.7f) << x << "," << y;
  }
  EXPECT_EQ(cam->cullingMask & (1 << engine::kUILayer), 0) << "the camera keeps the mask";
  EXPECT_EQ(cam->targetTexture, nullptr);
}

// A full disk: one error line, no file anywhere, nothing in the gallery, and
// the next capture works.
TEST(ScreenShoot_overview, AFailedWriteLosesNothingAndTheNextCaptureStarts) {
  World world;
  Shooter s = LoadShooterLevel(world);
  struct rlimit old {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
  auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old;
  small.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  s.shot->CharacterPicture();
  WaitForCapture(world);
  ::setrlimit(RLIMIT_FSIZE, &old);
  ::signal(SIGXFSZ, oldHandler);
  ASSERT_EQ(world.Errors().size(), 1u);
  EXPECT_NE(world.Errors()[0].find("not saved"), std::string::npos) << world.Errors()[0];
  EXPECT_TRUE(Files(Data() / "album").empty());
  for (const fs::path& p : Files(Data())) EXPECT_NE(p.extension(), ".part") << p;
  EXPECT_TRUE(s.galerie->Images().empty());
  EXPECT_FALSE(world.LogContains("New screenshot at"));
  EXPECT_TRUE(s.shot->Ready());

  world.ClearLog();
  s.shot->CharacterPicture();
  WaitForCapture(world);
  EXPECT_TRUE(world.LogContains("New screenshot at"));
  EXPECT_EQ(Files(Data() / "album").size(), 1u);
  EXPECT_EQ(s.galerie->Images().size(), 1u);
}

}  // namespace
