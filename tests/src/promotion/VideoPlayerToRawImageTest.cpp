// VideoPlayerToRawImage and PlayPauseButton on a generated clip, and RemoveNoAds.
#include "src/promotion/VideoPlayerToRawImage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/testing/World.h"

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"
#include "src/Registration.h"
#include "src/promotion/PlayPauseButton.h"
#include "tests/engine/bundle/BundleTestKit.h"
#include "tests/engine/video/TestVideo.h"

using Corvale::Lumora::PlayPauseButton;
using Corvale::Lumora::VideoPlayerToRawImage;

namespace {

// The shared setup for the panel tests: a world with an empty scene, a generated clip and two
// button sprites. Make builds a panel with its toggle button, and StepUntil runs frames until the
// worker's result has arrived.
struct Panels {
  engine::testing::World world;
  // Members are initialised in the order they are declared, so world has to stay above clip, which
  // asks it for its data folder.
  std::string clip = (world.dataPath() / "clip.mp4").string();
  // Play and pause are separate objects, so the tests can tell by pointer which one the button
  // shows.
  std::shared_ptr<engine::Sprite> play =
      engine::Sprite::Create(std::make_shared<engine::Texture2D>(2, 2));
  std::shared_ptr<engine::Sprite> pause =
      engine::Sprite::Create(std::make_shared<engine::Texture2D>(2, 2));

  Panels() {
    Corvale::RegisterAllTypes();
    EXPECT_EQ(fablewick::testing::WriteTestVideo(clip), "");
    world.LoadScene("Panels", [](engine::Scene&) {});
  }
  /// Steps until done(): the video is prepared on a worker.
  template <class F>
  bool StepUntil(F done) {
    // At most 400 steps, each with a pause of 1 ms that gives the worker time. After the loop
    // done() is asked once more, so the result reflects the state after the last step.
    for (int i = 0; i < 400 && !done(); ++i) {
      world.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  VideoPlayerToRawImage* Make(const std::string& name) {
    auto* go = engine::GameObject::New(name);
    go->AddComponent<engine::RawImage>();
    go->AddComponent<engine::VideoPlayer>()->url(clip);
    auto* toggle = engine::GameObject::New(name + " toggle");
    toggle->transform()->SetParent(go->transform(), false);
    toggle->AddComponent<engine::Image>();
    auto* b = toggle->AddComponent<PlayPauseButton>();
    b->playButton = play;
    b->pauseButton = pause;
    // Added last, when the raw image, the player and the child with the button are already in
    // place for it to find.
    return go->AddComponent<VideoPlayerToRawImage>();
  }
};

}  // namespace

TEST(VideoPlayerToRawImage, PlayRightAfterPrepareStartsOnceTheVideoIsPrepared) {
  Panels p;
  auto* panel = p.Make("Panel");
  // No step is run between these two calls, so Play reaches a panel that is still preparing and
  // can only be remembered.
  panel->Prepare();
  panel->Play();
  EXPECT_TRUE(panel->play) << "asked for before it is ready";
  EXPECT_FALSE(panel->vp->isPlaying());
  EXPECT_EQ(panel->ri->color().a, 0) << "transparent while preparing";
  EXPECT_FALSE(panel->items[1]->gameObject()->activeSelf()) << "content hidden";
  p.StepUntil([&] { return panel->ready; });
  EXPECT_TRUE(panel->ready);
  // Play was not called a second time: the remembered request started the video once it was ready.
  EXPECT_TRUE(panel->vp->isPlaying());
  EXPECT_EQ(panel->ri->color().a, 1);
  EXPECT_EQ(panel->ri->texture(), std::static_pointer_cast<engine::Texture>(panel->vp->texture()));
  EXPECT_TRUE(panel->ri->raycastTarget());
  EXPECT_TRUE(panel->items[1]->gameObject()->activeSelf());
  auto* img = panel->button->GetComponent<engine::Image>();
  EXPECT_EQ(img->sprite(), p.pause) << "playing: the button offers pause";
  // On a playing panel the same call pauses, so Play acts as a toggle.
  panel->Play();
  EXPECT_FALSE(panel->vp->isPlaying());
  EXPECT_EQ(img->sprite(), p.play) << "paused: the button offers play";
  // Make adds no AudioSource, so the one read here was added while the panel was set up or
  // prepared.
  EXPECT_EQ(panel->GetComponent<engine::AudioSource>()->volume, 0.5f);
}

TEST(VideoPlayerToRawImage, StartingOnePanelHidesAndStopsTheOthers) {
  Panels p;
  auto* a = p.Make("A");
  auto* b = p.Make("B");
  a->ShowAndPlay();
  // The first panel must really be playing before the second starts, or the checks on stopping it
  // would pass without proving anything.
  p.StepUntil([&] { return a->vp->isPlaying(); });
  ASSERT_TRUE(a->vp->isPlaying());
  b->ShowAndPlay();
  p.StepUntil([&] { return b->vp->isPlaying(); });
  EXPECT_TRUE(b->vp->isPlaying());
  EXPECT_FALSE(a->vp->isPlaying());
  // No longer prepared means that the first video was stopped, not merely paused; its object is
  // hidden as well.
  EXPECT_FALSE(a->vp->isPrepared());
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_TRUE(p.world.Errors().empty()) << p.world.Errors().front();
}

TEST(VideoPlayerToRawImage, WithoutShuttingOthersBothPlay) {
  Panels p;
  auto* a = p.Make("A");
  auto* b = p.Make("B");
  // Set on the panel that starts second, since it is the starting panel that shuts the others.
  b->shutOtherInstancesOnPlay = false;
  a->ShowAndPlay();
  p.StepUntil([&] { return a->vp->isPlaying(); });
  b->ShowAndPlay();
  p.StepUntil([&] { return b->vp->isPlaying(); });
  EXPECT_TRUE(a->vp->isPlaying());
  EXPECT_TRUE(b->vp->isPlaying());
}

TEST(RemoveNoAds, ItsObjectIsGoneAfterTheFirstFrame) {
  engine::testing::World world;
  // The scene names its component by a type string, so the types are registered before it is
  // loaded.
  Corvale::RegisterAllTypes();
  world.LoadSceneJson("NoAds", R"({"objects": [{"name": "Banner", "components": [
    {"type": "Corvale.Tessary.RemoveNoAds"}], "children": [{"name": "Inside"}]}]})");
  world.Step();
  EXPECT_EQ(world.Find("Banner"), nullptr);
  // The child carries no component of its own and goes because its parent is destroyed.
  EXPECT_EQ(world.Find("Inside"), nullptr);
}
