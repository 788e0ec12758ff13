// The promotion module driven end to end against a real HTTP server: a list,
// bundles and a video become a stamp and a main frame with two cells, one
// playing its video; then the same again offline, from the cache alone.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Texture2D.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/video/VideoPlayer.h"
#include "src/foundation/GameActions.h"
#include "src/gate/ParentalCheckManager.h"
#include "src/promotion/AdsLink.h"
#include "src/promotion/StampAds.h"
#include "src/promotion/VideoPlayerResources.h"
#include "src/promotion/VideoPlayerToRawImage.h"
#include "tests/src/promotion/PromotionEndToEnd.h"

using namespace promotest;

TEST(PromotionEndToEnd, ABundleSetBecomesAStampAndAMainFrameWithAVideoCell) {
  PromotionWorld w;
  w.ServeStandardSet();
  AdsAssetsLoader* l = w.Loader();
  Placements p = DriveToVideo(w, l);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(CellNames(l), (std::vector<std::string>{"10", "20"}));
  EXPECT_EQ(w.server->Requests("/clip.mp4"), 1) << "a new bundle fetches its files";
  EXPECT_EQ(w.server->Requests("/promo.txt"), 1);
  // The picture plays in the cell's raw image; the first half of the clip is red.
  EXPECT_EQ(p.panel->ri->texture(),
            std::static_pointer_cast<engine::Texture>(p.panel->vp->texture()));
  EXPECT_GT(p.panel->vp->texture()->GetPixel(32, 10).r, 0.7f);
  // 0.7 s on, the second half: pictures are decoded on workers, so a loaded
  // machine may show it some frames later.
  const float t0 = engine::Time::time();
  w.Pump([&] {
    return engine::Time::time() >= t0 + 0.7f && p.panel->vp->texture()->GetPixel(32, 10).b > 0.7f;
  });
  EXPECT_GT(p.panel->vp->texture()->GetPixel(32, 10).b, 0.7f);
  // The other cell's store button stands behind the gate.
  auto* link = Corvale::Tools::GameActions::GetComponentHierarchy<Corvale::Lumora::AdsLink>(
      w.world.Find("20")->transform());
  ASSERT_TRUE(link);
  link->GetComponent<engine::Button>()->onClick.Invoke();
  auto* gate = Corvale::Tools::ParentalCheckManager::Instance();
  gate->ButtonAnswer(gate->idGoodAnswers());
  EXPECT_EQ(
      engine::Application::openedURLs(),
      std::vector<std::string>{"https://play.google.com/store/apps/details?id=com.corvale.a"});
  // The back key closes the frame.
  w.world.PressKey(engine::KeyCode::Escape);
  w.world.Step(2);
  EXPECT_FALSE(l->main->activeSelf());
  EXPECT_TRUE(w.world.Errors().empty()) << w.world.Errors().front();
}

TEST(PromotionEndToEnd, OfflineTheCacheAloneBuildsTheSamePlacements) {
  PromotionWorld w(PromotionWorld::Quick(), true, true);
  w.ServeStandardSet();
  ASSERT_TRUE(DriveToVideo(w, w.Loader()).ok);
  // Remove the first loader (its bundles and objects go with it), stop the server.
  engine::Destroy(w.world.Find("Ads"));
  w.world.Step();
  EXPECT_EQ(w.world.Find("MainFrame"), nullptr);
  w.server.reset();
  w.world.ClearLog();
  AdsAssetsLoader* again = AddLoader(w);
  Placements p = DriveToVideo(w, again);
  ASSERT_TRUE(p.ok);
  EXPECT_EQ(CellNames(again), (std::vector<std::string>{"10", "20"}));
  EXPECT_EQ(p.panel->vp->url(), w.Cache() + "clip.mp4");
  // The list is asked for again every 2 s and answered from the cache each
  // time: the placements are not built twice.
  w.Pump([] { return false; }, 60);
  EXPECT_EQ(again->content.size(), 2u);
  EXPECT_EQ(again->main->transform()->parent()->childCount(), 1) << "one main frame";
  EXPECT_EQ(again->comp->transform()->childCount(), 2);
  // The only errors are the failed list requests.
  for (const auto& e : w.world.Errors()) EXPECT_NE(e.find(w.ListUrl()), std::string::npos) << e;
}

TEST(PromotionEndToEnd, ANewBundleVersionRefetchesTheCellsFiles) {
  PromotionWorld w;
  w.ServeStandardSet(1);
  ASSERT_TRUE(DriveToVideo(w, w.Loader()).ok);
  engine::Destroy(w.world.Find("Ads"));
  w.world.Step();
  // Same versions: files from the cache; then version 2 of the video cell: fetched again.
  for (int version : {1, 2}) {
    SCOPED_TRACE(version);
    w.ServeList(version, {{"mainframe", 0}, {"timbre", 0}, {"cellA", 20}, {"cellV", 10}});
    w.server->Put("cellV.manifest", BundleManifest(version));
    const int before = w.server->Requests("/clip.mp4");
    AdsAssetsLoader* l = AddLoader(w);
    ASSERT_TRUE(DriveToVideo(w, l).ok);
    EXPECT_EQ(w.server->Requests("/clip.mp4") - before, version == 1 ? 0 : 1);
    engine::Destroy(l->gameObject());
    w.world.Step();
  }
}
