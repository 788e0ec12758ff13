// The platform module hands the platform's application events to the app's
// lifecycle in order and keeps the screen on when asked.
#include "engine/app/PlatformModule.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/app/AppLifecycle.h"
#include "engine/core/Time.h"
#include "engine/services/Application.h"
#include "engine/testing/World.h"

using engine::Platform;
using engine::testing::World;

namespace {

// A platform without a window: it delivers the application events it is given.
class FakePlatform : public Platform {
 public:
  bool ok() const override { return true; }
  bool headless() const override { return true; }
  bool gles() const override { return false; }
  void MakeCurrent() override {}
  void PollEvents(const EventSink&) override {
    for (AppEvent e : next) appEvents_.push_back(e);
    next.clear();
  }
  void Present() override {}
  int drawableWidth() const override { return 64; }
  int drawableHeight() const override { return 64; }
  void KeepScreenOn(bool on) override { screen.push_back(on); }

  std::vector<AppEvent> next;
  std::vector<bool> screen;
};

}  // namespace

TEST(PlatformModule, ApplicationEventsPauseResumeAndDropAssets) {
  World world;
  FakePlatform platform;
  world.engine().AddModule<engine::PlatformModule>(platform);
  world.Step(2);
  const int frames = engine::Time::frameCount();

  platform.next = {Platform::AppEvent::EnterBackground};
  world.Step();
  EXPECT_TRUE(engine::AppLifecycle::inBackground());
  world.Step(5);  // polls only
  EXPECT_EQ(engine::Time::frameCount(), frames);

  // A minimised window restored (or the phone's app back) in one poll with a warning.
  platform.next = {Platform::AppEvent::LowMemory, Platform::AppEvent::EnterForeground};
  world.Step();
  EXPECT_FALSE(engine::AppLifecycle::inBackground());
  EXPECT_EQ(engine::Time::frameCount(), frames + 1);
  EXPECT_TRUE(world.LogContains("Low memory"));
}

// A page about to be hidden cannot wait for the next frame: the event the
// platform hands over outside PollEvents pauses the engine (and saves) at once.
TEST(PlatformModule, AnEventDeliveredAtOnceIsHandledAtOnce) {
  class PagePlatform : public FakePlatform {
   public:
    void Hide() { Deliver(AppEvent::EnterBackground); }
    void Show() { Deliver(AppEvent::EnterForeground); }
  };
  World world;
  PagePlatform platform;
  world.engine().AddModule<engine::PlatformModule>(platform);
  world.Step(2);
  platform.Hide();
  EXPECT_TRUE(engine::AppLifecycle::inBackground());
  EXPECT_TRUE(platform.TakeAppEvents().empty()) << "handled, not queued";
  platform.Show();
  EXPECT_FALSE(engine::AppLifecycle::inBackground());
}

TEST(PlatformModule, TheScreenIsKeptOnOnlyWhileAsked) {
  World world;
  FakePlatform platform;
  world.engine().AddModule<engine::PlatformModule>(platform);
  world.Step();
  engine::Application::keepScreenOn(true);
  world.Step(3);
  engine::Application::keepScreenOn(false);
  world.Step();
  EXPECT_EQ(platform.screen, (std::vector<bool>{true, false}));
}
