// AssetsResources and VideoPlayerResources: an advert cell's extra files
// fetched into the cache or loaded from it, and the video player pointed at
// the cached clip.
#include "src/promotion/AssetsResources.h"

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/video/VideoPlayer.h"
#include "src/promotion/VideoPlayerResources.h"
#include "tests/src/promotion/PromotionFixture.h"

using namespace promotest;
using Corvale::Lumora::AssetsResources;
using Corvale::Lumora::VideoPlayerResources;
namespace fs = std::filesystem;

namespace {

// The counters tell how often onLoad and onReload were raised on the components made here. The
// listeners write to this object, so it has to outlive the cell.
struct ResourcesWorld : PromotionWorld {
  int loads = 0, reloads = 0;
  // Builds a cell with the resources component on the root and a VideoPlayer on a child, so the
  // player must be searched for below the root. The file names are set after AddComponent and
  // before Link, and a test then starts the run with VersionDifference.
  template <class T>
  T* Make(std::vector<std::string> files) {
    auto* go = engine::GameObject::New("Cell");
    auto* child = engine::GameObject::New("Video");
    child->transform()->SetParent(go->transform(), false);
    child->AddComponent<engine::VideoPlayer>();
    T* r = go->AddComponent<T>();
    r->files = std::move(files);
    r->Link(base);
    r->onLoad.AddListener([this] { ++loads; });
    r->onReload.AddListener([this] { ++reloads; });
    return r;
  }
};

}  // namespace

// Without a version change the load happens inside the call: loaded is true before a frame has
// run. This test puts no promo.txt in the cache, so the plain component does not depend on the
// file being there.
TEST(AssetsResources, NoVersionChangeLoadsAtOnceWithoutARequest) {
  ResourcesWorld w;
  w.server->Put("promo.txt", "server");
  auto* r = w.Make<AssetsResources>({"promo.txt"});
  r->VersionDifference(false);
  EXPECT_TRUE(r->loaded);
  EXPECT_EQ(w.loads, 1);
  w.world.Step(10);
  EXPECT_EQ(w.server->Requests("/promo.txt"), 0);
}

TEST(AssetsResources, AVersionChangeDeletesTheCachedFilesAndFetchesThemAgain) {
  ResourcesWorld w;
  WriteText(w.Cache() + "promo.txt", "old and much longer than the new text");
  w.server->Put("promo.txt", "new");
  auto* r = w.Make<AssetsResources>({"promo.txt"});
  // The old file is deleted and onReload raised before the call returns; the fetch itself needs
  // frames. The three checks below must therefore come before the pump.
  r->VersionDifference(true);
  EXPECT_FALSE(r->loaded);
  EXPECT_EQ(w.reloads, 1);
  EXPECT_FALSE(fs::exists(w.Cache() + "promo.txt"));
  ASSERT_TRUE(w.Pump([&] { return r->loaded; }));
  EXPECT_EQ(ReadText(w.Cache() + "promo.txt"), "new");
  // The flag goes down once the file has arrived, and onLoad is raised once, after the fetch
  // rather than at the call.
  EXPECT_FALSE(r->mustRedownload);
  EXPECT_EQ(w.server->Requests("/promo.txt"), 1);
  EXPECT_EQ(w.loads, 1);
}

// A failed file does not hold up the cell: loaded becomes true either way. One file that arrives
// is enough to clear mustRedownload; it stays set when none did.
TEST(AssetsResources, AFileThatCannotBeFetchedIsLoggedAndTheRunStillLoads) {
  struct Case {
    const char* name;
    std::vector<std::string> files;
    bool stillMustRedownload;
  } cases[] = {
      {"one of two fails", {"promo.txt", "missing%41.txt"}, false},
      {"all fail", {"missing%41.txt"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResourcesWorld w;
    w.server->Put("promo.txt", "ok");
    auto* r = w.Make<AssetsResources>(c.files);
    r->VersionDifference(true);
    ASSERT_TRUE(w.Pump([&] { return r->loaded; }));
    EXPECT_EQ(r->mustRedownload, c.stillMustRedownload);
    ASSERT_EQ(w.world.Errors().size(), 1u);
    // The message shows the URL decoded: "%41" stands for "A", so "missing%41.txt" is logged as
    // "missingA.txt".
    EXPECT_EQ(w.world.Errors()[0], "Couldn't load file " + w.base + "missingA.txt");
  }
}

TEST(AssetsResources, NamesThatWouldLeaveTheCacheAreRefused) {
  ResourcesWorld w;
  w.server->Put("promo.txt", "ok");
  // Four of the five names are refused for a slash, a backslash or a colon, one log line each, and
  // the last is still fetched.
  auto* r = w.Make<AssetsResources>({"../escape.txt", "sub/x.txt", "a\\b", "c:d", "promo.txt"});
  r->VersionDifference(true);
  ASSERT_TRUE(w.Pump([&] { return r->loaded; }));
  EXPECT_EQ(w.world.Errors().size(), 4u);
  EXPECT_TRUE(fs::exists(w.Cache() + "promo.txt"));
  // Two steps up from the cache path lead to the data folder, where "../escape.txt" would end up.
  EXPECT_FALSE(fs::exists(fs::path(w.Cache()).parent_path().parent_path() / "escape.txt"));
}

// Of the two files, the clip becomes the player's URL, as a path in the cache and not as a server
// address. The server is given no clip, and the request count shows that it was not asked for one.
TEST(VideoPlayerResources, LoadPointsThePlayerAtTheCachedClip) {
  ResourcesWorld w;
  WriteText(w.Cache() + "promo.txt", "cached");
  WriteText(w.Cache() + "clip.mp4", "cached clip");
  auto* r = w.Make<VideoPlayerResources>({"promo.txt", "clip.mp4"});
  r->VersionDifference(false);
  ASSERT_TRUE(r->vp);
  EXPECT_EQ(r->vp->url(), w.Cache() + "clip.mp4");
  EXPECT_TRUE(r->loaded);
  w.world.Step(5);
  EXPECT_EQ(w.server->Requests("/clip.mp4"), 0);
}

// A clip missing from the cache starts a download even though no version changed. Each failure
// leads to another attempt until maxRedownloads is reached, so a file the server lacks cannot
// cause endless requests. The player's URL stays empty.
TEST(VideoPlayerResources, AMissingClipIsFetchedAgainABoundedNumberOfTimes) {
  ResourcesWorld w;
  auto* r = w.Make<VideoPlayerResources>({"clip.mp4"});  // the server never has it
  r->VersionDifference(false);
  EXPECT_TRUE(r->loaded) << "declared loaded all the same";
  // The condition stays false so that all 200 frames run; stopping at the expected count would
  // hide further requests.
  w.Pump([&] { return false; }, 200);
  EXPECT_EQ(w.server->Requests("/clip.mp4"), VideoPlayerResources::maxRedownloads);
  EXPECT_TRUE(r->loaded);
  EXPECT_EQ(r->vp->url(), "");
}

TEST(VideoPlayerResources, AClipThatArrivesLaterIsPickedUp) {
  ResourcesWorld w;
  // The clip is written straight into the server's folder. This has to follow the construction of
  // the world, which empties the server.
  fablewick::testing::WriteTestVideo(w.server->root() / "clip.mp4");
  auto* r = w.Make<VideoPlayerResources>({"clip.mp4"});
  r->VersionDifference(false);  // not cached yet: asks for a fresh download
  ASSERT_TRUE(w.Pump([&] { return !r->vp->url().empty(); }));
  EXPECT_EQ(r->vp->url(), w.Cache() + "clip.mp4");
  // One request is enough: once the clip is in the cache, the next load finds it and the retries
  // end.
  EXPECT_EQ(w.server->Requests("/clip.mp4"), 1);
}
