// AdsAssetsLoader and the placements' behaviours: the stamp, the main frame
// and its ordered cells, the waiting queue, retries, the gate in front of
// every advert link, and unloading.
#include "src/promotion/AdsAssetsLoader.h"

#include <fstream>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/Time.h"
#include "engine/services/Analytics.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "src/foundation/GameActions.h"
#include "src/gate/ParentalCheckManager.h"
#include "src/input/VerticalLayoutExpand.h"
#include "src/promotion/AdsLink.h"
#include "src/promotion/StampAds.h"
#include "tests/src/promotion/PromotionFixture.h"

using namespace promotest;
using Corvale::Lumora::AdsLink;
using Corvale::Lumora::StampAds;
using Corvale::Tools::ParentalCheckManager;
using BundleDatas = AssetsDownloader::BundleDatas;

namespace {

// The entry looks like one whose download has ended: the bundle is loaded, isDone is set, and
// version equals oldVersion. CompletPart can therefore be called with it straight away, without a
// server.
std::shared_ptr<BundleDatas> Entry(const std::string& name, int value, const std::string& prefab,
                                   const std::string& json) {
  auto b = std::make_shared<BundleDatas>();
  b->name = name;
  b->value = value;
  b->bundle = engine::AssetBundle::LoadFromMemory(Bundle(prefab, json, true), name);
  b->mainAssetPrefab = prefab;
  b->isDone = true;
  b->version = b->oldVersion = 1;
  return b;
}

// The number goes into the package name, so a link can be traced back to its cell: CellJson(10)
// gives an address ending in "com.corvale.c10", which the AdsLink test compares.
std::string CellJson(int n) {
  return CellTemplate(
      "https://play.google.com/store/apps/details?id=com.corvale.c" + std::to_string(n),
      "[0.6, 0.8, 0.9, 1]");
}

// A list state as the downloader hands it over, with every bundle loaded.
Datas AllLoaded(const std::vector<int>& cellValues) {
  auto d = std::make_shared<AssetsDownloader::DownloadDatas>();
  // The list is optional and starts out unset, so it has to be created before entries can be
  // pushed into it.
  d->datas.emplace();
  d->datas->push_back(Entry("mainframe", 0, "mainframe.prefab", kMainFrame));
  d->datas->push_back(Entry("timbre", 0, "timbre.prefab", kStamp));
  // A cell is named "c" plus its value, but its object in the scene is expected under the bare
  // value: entry "c30" shows up as "30" in CellOrder.
  for (int v : cellValues)
    d->datas->push_back(Entry("c" + std::to_string(v), v, "cell.prefab", CellJson(v)));
  return d;
}

// The double slash is kept because the loader builds its bundle paths that way. These paths go to
// CompletPart alone, so nothing is requested from this host.
std::string M(const std::string& name) {
  return "https://promo.example//" + name + ".manifest";
}

// Reads the cells in sibling order, which is the order the layout holds them in. The main frame
// must be built first, since comp is dereferenced without a check.
std::vector<std::string> CellOrder(AdsAssetsLoader* l) {
  std::vector<std::string> out;
  for (engine::Transform* c : l->comp->transform()->children())
    out.push_back(c->gameObject()->name());
  return out;
}

// Counts lines holding the event name, adding a bool of 0 or 1 per line. If the file does not
// exist the stream fails at once and the result is 0, so "nothing recorded" needs no separate
// case.
int AnalyticsLines() {
  std::ifstream in(engine::Analytics::path());
  int n = 0;
  std::string line;
  while (std::getline(in, line)) n += line.find("vantic.confirmClickApp") != std::string::npos;
  return n;
}

}  // namespace

TEST(AdsAssetsLoader, TheShippedLoaderRemovesItselfAndShowsNothing) {
  engine::testing::World world;
  Corvale::RegisterAllTypes();
  world.LoadSceneJson("Menu", R"({"objects": [{"name": "Ads", "components": [
    {"type": "Corvale.Lumora.AdsAssetsLoader"}]}]})");
  world.Step(2);
  ASSERT_NE(world.Find("Ads"), nullptr);
  // The component goes while its object stays, which is why the object is looked up first.
  EXPECT_EQ(world.Find("Ads")->GetComponent<AdsAssetsLoader>(), nullptr);
  EXPECT_NE(world.Find("[SINGLETON]Corvale.Lumora.AssetsDownloader"), nullptr)
      << "removing it asks for the downloader, whose cache upkeep runs";
  EXPECT_TRUE(world.Errors().empty());
}

TEST(AdsAssetsLoader, CellsAreOrderedByTheirValuesWhateverTheArrival) {
  // The orders cover sorted, reversed and mixed arrival, with a new world for each, so no cell is
  // left over from the round before.
  for (std::vector<int> arrival :
       {std::vector<int>{30, 10, 20}, {10, 20, 30}, {20, 30, 10}, {30, 20, 10}}) {
    SCOPED_TRACE(testing::PrintToString(arrival));
    PromotionWorld w;
    AdsAssetsLoader* l = w.Loader();
    // The list holds the cells in arrival order too. For 30, 10, 20 both the list and the calls
    // are out of order, so the expected 10, 20, 30 can come from the values alone.
    Datas d = AllLoaded(arrival);
    // The main frame comes first here, so the cells are placed directly and the waiting queue
    // plays no part.
    l->CompletPart(M("mainframe"), d);
    for (int v : arrival) l->CompletPart(M("c" + std::to_string(v)), d);
    ASSERT_TRUE(l->comp);
    EXPECT_EQ(CellOrder(l), (std::vector<std::string>{"10", "20", "30"}));
    EXPECT_EQ(l->content.size(), 3u);
  }
}

TEST(AdsAssetsLoader, ACellBeforeTheMainFrameWaitsInTheQueue) {
  PromotionWorld w;
  AdsAssetsLoader* l = w.Loader();
  Datas d = AllLoaded({20, 10});
  // This test feeds CompletPart by hand, so it starts the draining coroutine itself. It is already
  // running when the cells arrive and has to keep waiting until the frame exists.
  l->StartCoroutine(l->WaitingQueue());
  l->CompletPart(M("c20"), d);
  l->CompletPart(M("c10"), d);
  EXPECT_EQ(l->queue.size(), 2u);
  EXPECT_TRUE(l->content.empty());
  l->CompletPart(M("mainframe"), d);
  EXPECT_EQ(l->queue.size(), 2u) << "the queue drains in a frame task";
  w.world.Step();
  EXPECT_TRUE(l->queue.empty());
  // Both cells leave the queue in a single step and are sorted by value, although 20 was queued
  // before 10.
  EXPECT_EQ(CellOrder(l), (std::vector<std::string>{"10", "20"}));
}

TEST(AdsAssetsLoader, TheStampLearnsTheMainFrameOnlyWhenBothAreBuilt) {
  for (bool stampFirst : {true, false}) {
    SCOPED_TRACE(stampFirst ? "stamp first" : "main frame first");
    PromotionWorld w;
    AdsAssetsLoader* l = w.Loader();
    // No cells are listed: IsReady depends on the stamp and the main frame, and holds without
    // content.
    Datas d = AllLoaded({});
    l->CompletPart(M(stampFirst ? "timbre" : "mainframe"), d);
    EXPECT_FALSE(l->IsReady());
    // In the round where the main frame comes first there may be no stamp yet, hence the guard.
    if (l->stamp) EXPECT_FALSE(l->stamp->mainFrame);
    l->CompletPart(M(stampFirst ? "mainframe" : "timbre"), d);
    ASSERT_TRUE(l->IsReady());
    ASSERT_TRUE(l->stamp);
    EXPECT_EQ(l->stamp->mainFrame.get(), l->main.get());
    EXPECT_EQ(l->stamp->transform()->parent(), w.world.Find("StampPlace")->transform());
    EXPECT_TRUE(l->stamp->gameObject()->activeInHierarchy());
    EXPECT_FALSE(l->main->activeSelf()) << "built hidden";
    // The stamp's button opens the frame once it knows it; the back key closes it.
    w.world.Step();
    l->stamp->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(l->main->activeSelf());
    w.world.PressKey(engine::KeyCode::Escape);
    w.world.Step(2);
    EXPECT_FALSE(l->main->activeSelf());
  }
}

TEST(AdsAssetsLoader, AFailedBundleIsRetriedEveryTwoSecondsUpToTwentyAttempts) {
  PromotionWorld w;
  w.ServeList(1, {{"ghost", 10}});  // its manifest is not on the server
  AdsAssetsLoader* l = w.Loader();
  Spy spy;
  spy.Attach(w.Downloader());
  // Engine times of the failures and of the request starts. They pair up with an offset of one:
  // retry k starts after failure k - 1.
  std::vector<double> fails, starts;
  const std::string m = w.base + "/ghost.manifest";
  bool inFlight = false;
  l->StartLoading(w.ListUrl());
  // Twenty attempts have nineteen waits of two seconds between them, about 38 seconds of engine
  // time, so the pump gets an explicit high limit.
  w.Pump(
      [&] {
        // A start is the frame in which the manifest's path first appears in currDown. inFlight
        // holds the previous answer, so a request lasting many frames is noted once.
        bool now = !w.Downloader()->currDown.empty() && w.Downloader()->currDown.back() == m;
        if (now && !inFlight) starts.push_back(engine::Time::time());
        inFlight = now;
        // A loop rather than an if, so that two failures between two polls would still give two
        // times.
        while (fails.size() < static_cast<std::size_t>(spy.Count("failed")))
          fails.push_back(engine::Time::time());
        return fails.size() >= 20;
      },
      5000);
  ASSERT_EQ(fails.size(), 20u);
  // Six seconds span three retry periods, long enough for a 21st attempt to show itself.
  w.world.StepSeconds(6);
  EXPECT_EQ(spy.Count("failed"), 20) << "given up after the 20th attempt";
  EXPECT_EQ(w.server->Requests("/ghost.manifest"), 20);
  ASSERT_EQ(starts.size(), 20u);
  // Starts at 1 because the first attempt has no failure before it. The tolerance allows for times
  // being sampled by the pump's polls.
  for (std::size_t k = 1; k < starts.size(); ++k)
    EXPECT_NEAR(starts[k] - fails[k - 1], 2.0, 0.15) << "retry " << k;
  EXPECT_EQ((*l->downDatas->datas)[0]->tries, 20);
}

TEST(AdsLink, EveryAnswerIsRecordedAndOnlyARightOneOpensTheLink) {
  PromotionWorld w;
  AdsAssetsLoader* l = w.Loader();
  Datas d = AllLoaded({10});
  l->CompletPart(M("mainframe"), d);
  l->CompletPart(M("c10"), d);
  l->main->SetActive(true);  // cells come alive with the shown frame
  auto* link =
      Corvale::Tools::GameActions::GetComponentHierarchy<AdsLink>(l->content[0]->transform());
  ASSERT_TRUE(link);
  EXPECT_EQ(link->url, "https://play.google.com/store/apps/details?id=com.corvale.c10");
  ParentalCheckManager* gate = ParentalCheckManager::Instance();
  ASSERT_TRUE(gate);
  link->GetComponent<engine::Button>()->onClick.Invoke();
  ASSERT_EQ(gate->type(), ParentalCheckManager::TypeCheck::Simple) << "the click opened the gate";
  const int good = gate->idGoodAnswers();
  // Picks a wrong answer that is still in range: with 3 as the good one, (3 + 1) % 4 gives 0.
  gate->ButtonAnswer((good + 1) % 4);
  EXPECT_TRUE(engine::Application::openedURLs().empty());
  EXPECT_EQ(AnalyticsLines(), 1);
  // The right answer is given twice without another click, and both count: one wrong and two right
  // answers make three recorded lines and two opened links.
  gate->ButtonAnswer(good);
  gate->ButtonAnswer(good);
  EXPECT_EQ(AnalyticsLines(), 3);
  EXPECT_EQ(engine::Application::openedURLs(), std::vector<std::string>(2, link->url));
  // Lines are appended in order, so the first one belongs to the wrong answer and must carry the
  // link with false.
  std::ifstream in(engine::Analytics::path());
  std::string first;
  std::getline(in, first);
  EXPECT_NE(first.find("{\"" + link->url + "\":false}"), std::string::npos) << first;
}

TEST(AdsLink, WithoutAGateNothingOpens) {
  engine::testing::World world;
  Corvale::RegisterAllTypes();
  world.LoadSceneJson("NoGate", R"({"objects": [{"name": "Get", "layer": 5, "components": [
    {"type": "RectTransform"}, {"type": "Button"},
    {"type": "Corvale.Lumora.AdsLink", "fields": {"urlGoogle": "https://store.example/app"}}]}]})");
  world.Step();
  world.Find("Get")->GetComponent<engine::Button>()->onClick.Invoke();
  // Calls the handler directly as well, so the result does not depend on whether the button
  // reached it.
  world.Find("Get")->GetComponent<AdsLink>()->OnTouch();
  world.Step();
  EXPECT_TRUE(engine::Application::openedURLs().empty());
  EXPECT_EQ(AnalyticsLines(), 0);
}

TEST(AdsAssetsLoader, DisablingUnloadsEveryBundleWithItsObjectsAndUnsubscribes) {
  PromotionWorld w;
  w.ServeList(1, {});
  AdsAssetsLoader* l = w.Loader();
  l->StartLoading(w.ListUrl());
  // Lets the real, empty list finish first, so that no download is running when the parts are fed
  // in by hand below.
  ASSERT_TRUE(
      w.Pump([&] { return w.Downloader()->currDown.empty() && w.server->Requests("/ads.txt"); }));
  Datas d = AllLoaded({10, 20});
  l->CompletPart(M("mainframe"), d);
  l->CompletPart(M("timbre"), d);
  l->CompletPart(M("c10"), d);
  l->CompletPart(M("c20"), d);
  ASSERT_EQ(l->content.size(), 2u);
  // Shows that the loader did subscribe; otherwise the Empty checks after disabling would prove
  // nothing.
  EXPECT_FALSE(w.Downloader()->downloadPartCompleted.Empty());
  l->enabled(false);
  w.world.Step();
  EXPECT_EQ(w.world.Find("MainFrame"), nullptr);
  EXPECT_EQ(w.world.Find("Stamp"), nullptr);
  EXPECT_EQ(w.world.Find("10"), nullptr);
  EXPECT_TRUE(w.Downloader()->downloadPartCompleted.Empty());
  EXPECT_TRUE(w.Downloader()->downloadFailed.Empty());
  // The test shares these entries with the loader, so it can see here that their bundles were let
  // go.
  for (const auto& e : *d->datas) EXPECT_FALSE(e->bundle);
}
