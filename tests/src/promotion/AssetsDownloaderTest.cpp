// AssetsDownloader against a real HTTP server: the list and bundle tasks with
// their branches, the cache and its upkeep, and refused server input.
#include "src/promotion/AssetsDownloader.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "engine/bundle/AssetBundle.h"
#include "engine/services/Application.h"
#include "src/promotion/FileHandler.h"
#include "tests/src/promotion/PromotionFixture.h"

using namespace promotest;
namespace fs = std::filesystem;

namespace {

// A promotion world with a spy on the downloader's notices. The spy is attached in the
// constructor, before a test can make a request, so notices[0] is the answer to the test's first
// request.
struct DownloaderWorld : PromotionWorld {
  Spy spy;
  // ownServer is passed as true by the offline test, which destroys its server partway through.
  explicit DownloaderWorld(bool ownServer = false) : PromotionWorld(Quick(), false, ownServer) {
    spy.Attach(Downloader());
  }
  // Waits for a total of n notices since the world was built, not for n more. A test that has
  // waited for 1 therefore waits for 2 next. The result is false if the pump gives up first.
  bool WaitNotices(std::size_t n) {
    return Pump([&] { return spy.notices.size() >= n; });
  }
};

// Gives an empty result for null datas and for datas without a list, so a comparison fails cleanly
// instead of crashing.
std::vector<std::string> Names(const Datas& d) {
  std::vector<std::string> out;
  if (d && d->datas)
    for (const auto& e : *d->datas) out.push_back(e->name);
  return out;
}

// Moves a file's last access time back and leaves its modification time alone. Fractions of a day
// work: 7.5 days are 648000 seconds. The file must exist already.
void SetAccessDaysAgo(const std::string& path, double days) {
  timespec times[2];
  times[0].tv_sec = std::time(nullptr) - static_cast<time_t>(days * 86400);
  times[0].tv_nsec = 0;
  // UTIME_OMIT tells utimensat to leave this second time, the modification time, unchanged; its
  // tv_sec is then ignored.
  times[1].tv_nsec = UTIME_OMIT;
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

}  // namespace

TEST(AssetsDownloader, TheCacheLivesUnderTheDataFolder) {
  DownloaderWorld w;
  std::string data = engine::Application::persistentDataPath();
  EXPECT_EQ(w.Downloader()->assetsCachePath, data + "/Assets/");
  // The cache path is the asset folder, the chosen directory and a slash. Until a directory is set
  // the two slashes meet; after "ads" the path ends in "Assets/ads/".
  EXPECT_EQ(w.Cache(), data + "/Assets//");
  EXPECT_TRUE(fs::is_directory(w.Cache()));
  w.Downloader()->SetDirectoryCache("ads");
  EXPECT_EQ(w.Cache(), data + "/Assets/ads/");
}

TEST(AssetsDownloader, ASecondRequestForAUrlInFlightIsDropped) {
  DownloaderWorld w;
  w.ServeList(1, {{"a", 1}});
  w.Downloader()->DownloadListManifest(w.ListUrl(), nullptr);
  // No frame runs between the two calls, so the first must have entered its URL in currDown before
  // returning for this one to be dropped.
  w.Downloader()->DownloadListManifest(w.ListUrl(), nullptr);
  EXPECT_EQ(w.Downloader()->currDown, std::vector<std::string>{w.ListUrl()});
  ASSERT_TRUE(w.WaitNotices(1));
  // Gives a wrongly accepted second request some frames in which to produce a notice.
  w.world.Step(5);
  EXPECT_EQ(w.spy.notices.size(), 1u);
  EXPECT_EQ(w.server->Requests("/ads.txt"), 1);
  EXPECT_TRUE(w.Downloader()->currDown.empty());
}

TEST(AssetsDownloader, ListVersionsDecideWhetherTheCacheChanges) {
  // One pair of cached and served versions. The cache is replaced when the served number is
  // higher: 6 replaces 5, while 5 and 4 do not.
  struct Case {
    const char* name;
    int cached;  // -1: no cached copy
    int server;
    bool shouldUpdate;
  } cases[] = {
      {"equal versions leave the cache", 5, 5, false},
      {"a newer server list replaces it", 5, 6, true},
      {"an older server list leaves it", 5, 4, false},
      {"no cached list: version 0 is newer", -1, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DownloaderWorld w;
    const std::string cached = ListManifest(c.cached, {{"a", 1}, {"b", 2}});
    if (c.cached >= 0) {
      WriteText(w.Cache() + "ads.txt", cached);
      // The content is irrelevant, as these files are checked for existence alone.
      for (const char* f : {"a", "a.manifest", "b", "b.manifest"}) WriteText(w.Cache() + f, "x");
    }
    // Against the cached list, the served one keeps a, drops b and adds d, so one reply shows a
    // file that stays and one that goes.
    const std::string served = ListManifest(c.server, {{"a", 1}, {"d", 3}});
    w.server->Put("ads.txt", served);
    w.Downloader()->DownloadListManifest(w.ListUrl(), nullptr);
    ASSERT_TRUE(w.WaitNotices(1));
    const auto& n = w.spy.notices[0];
    EXPECT_EQ(n.kind, "part");
    EXPECT_EQ(n.path, w.ListUrl());
    EXPECT_EQ(n.datas->shouldUpdate, c.shouldUpdate);
    // The datas carry the server's version even if it is older: with 5 cached and 4 served the
    // notice says 4, while the cached file stays at 5.
    EXPECT_EQ(n.datas->version, c.server);
    EXPECT_EQ(Names(n.datas), (std::vector<std::string>{"a", "d"})) << "the server's entries";
    // Compared as whole text, so the cache must hold the served bytes unchanged and not a
    // rewritten list.
    EXPECT_EQ(ReadText(w.Cache() + "ads.txt"), c.shouldUpdate ? served : cached);
    if (c.cached >= 0) {
      // b is gone from a newer list: its bundle and manifest go from the cache.
      EXPECT_EQ(fs::exists(w.Cache() + "b"), !c.shouldUpdate);
      EXPECT_EQ(fs::exists(w.Cache() + "b.manifest"), !c.shouldUpdate);
      EXPECT_TRUE(fs::exists(w.Cache() + "a") && fs::exists(w.Cache() + "a.manifest"));
    }
  }
}

TEST(AssetsDownloader, ManifestLinesAndBlocks) {
  // A list is four header lines followed by blocks of four: a separator, the name, a separator,
  // the value. One block plus the empty text after the last line feed gives 4 + 4 + 1 = 9 lines. A
  // field is the trimmed text between the first and second colon, so " Name : n1 : rest" yields
  // "n1".
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> names;
    int version;
  } cases[] = {
      {"9 lines: one block and a final line feed", ListManifest(3, {{"a", 1}}), {"a"}, 3},
      {"no final line feed",
       ListManifest(3, {{"a", 1}, {"b", 2}})
           .substr(0, ListManifest(3, {{"a", 1}, {"b", 2}}).size() - 1),
       {"a", "b"},
       3},
      {"header only", ListManifest(7, {}), {}, 7},
      {"spaces around the version", "ManifestFileVersion:   12  \n1\n2\n3\n", {}, 12},
      {"field between the first and second colon",
       VersionLine(1) + "\nh\nh\nh\n-\n Name : n1 : rest\n-\n Value: 4 :x\n",
       {"n1"},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DownloaderWorld w;
    w.server->Put("ads.txt", c.text);
    w.Downloader()->DownloadListManifest(w.ListUrl(), nullptr);
    ASSERT_TRUE(w.WaitNotices(1));
    EXPECT_EQ(w.spy.notices[0].kind, "part");
    EXPECT_EQ(Names(w.spy.notices[0].datas), c.names);
    EXPECT_EQ(w.spy.notices[0].datas->version, c.version);
    // The streamed message is evaluated only if the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(w.world.Errors().empty()) << w.world.Errors().front();
  }
}

TEST(AssetsDownloader, MalformedManifestsAreRejectedWithOneLineAndAFailure) {
  // The version is read from character 21, counted from 0, just after "ManifestFileVersion: ".
  // "Version: 3" has 10 characters and ends before that; 99999999999 does not fit a 32-bit int.
  // The binary case passes its length of 16, because the zero bytes inside would otherwise cut the
  // string short.
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"line 0 too short", "Version: 3\nh\nh\nh\n"},
      {"no number from character 21", "ManifestFileVersion: three\nh\nh\nh\n"},
      {"version out of range", "ManifestFileVersion: 99999999999\nh\nh\nh\n"},
      {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DownloaderWorld w;
    const std::string cached = ListManifest(1, {{"keep", 1}});
    WriteText(w.Cache() + "ads.txt", cached);
    w.server->Put("ads.txt", c.text);
    // The caller's own datas are passed in to show that a failure hands back the same object, with
    // the attempt counted in tries, rather than a new one.
    auto given = std::make_shared<AssetsDownloader::DownloadDatas>();
    w.Downloader()->DownloadListManifest(w.ListUrl(), given);
    ASSERT_TRUE(w.WaitNotices(1));
    EXPECT_EQ(w.spy.notices[0].kind, "failed");
    EXPECT_EQ(w.spy.notices[0].datas, given);
    EXPECT_EQ(given->tries, 1);
    EXPECT_EQ(w.world.Errors().size(), 1u);
    // A rejected reply must not touch the cached list, which is still needed when the server
    // cannot be used.
    EXPECT_EQ(ReadText(w.Cache() + "ads.txt"), cached);
  }
}

TEST(AssetsDownloader, BadEntriesAreSkippedWithOneLineEachAndTheRestStands) {
  DownloaderWorld w;
  // Eight blocks, six of them bad: a parent path, both kinds of slash, a control character, a
  // missing colon and a value that is no number. Blocks have a fixed length of four lines, so
  // skipping a bad one does not shift those after it, and "good" and "last" survive.
  w.server->Put("ads.txt", VersionLine(1) + "\nh\nh\nh\n" +
                               "-\n Name: ../evil\n-\n Value: 1\n"
                               "-\n Name: a/b\n-\n Value: 2\n"
                               "-\n Name: a\\b\n-\n Value: 3\n"
                               "-\n Name: bell\x07\n-\n Value: 4\n"
                               "-\n Name: good\n-\n Value: 5\n"
                               "-\n no colon here\n-\n Value: 6\n"
                               "-\n Name: nan\n-\n Value: six\n"
                               "-\n Name: last\n-\n Value: 8\n");
  w.Downloader()->DownloadListManifest(w.ListUrl(), nullptr);
  ASSERT_TRUE(w.WaitNotices(1));
  EXPECT_EQ(w.spy.notices[0].kind, "part");
  EXPECT_EQ(Names(w.spy.notices[0].datas), (std::vector<std::string>{"good", "last"}));
  EXPECT_EQ(w.world.Errors().size(), 6u);
  // Cache() ends in slashes, so the first parent_path strips those and the second goes up to the
  // data folder. That is where "../evil" would have landed if the name had been used.
  for (const auto& e : fs::directory_iterator(fs::path(w.Cache()).parent_path().parent_path()))
    EXPECT_NE(e.path().filename(), "evil");
}

TEST(AssetsDownloader, ARefusedListFileNameFailsWithoutARequest) {
  DownloaderWorld w;
  // The URL ends in a slash, so there is no file name under which the list could be cached. It is
  // refused before the network is used.
  w.Downloader()->DownloadListManifest(w.base + "lists/", nullptr);
  ASSERT_TRUE(w.WaitNotices(1));
  EXPECT_EQ(w.spy.notices[0].kind, "failed");
  EXPECT_EQ(w.server->Requests("/lists/"), 0);
  EXPECT_EQ(w.world.Errors().size(), 1u);
}

TEST(AssetsDownloader, OfflineWithoutDatasAnswersWithTheCachedList) {
  DownloaderWorld w(true);
  WriteText(w.Cache() + "ads.txt", ListManifest(4, {{"a", 1}, {"b", 2}}));
  w.server.reset();  // nobody listens on that port any more
  w.Downloader()->DownloadListManifest(w.ListUrl(), nullptr);
  ASSERT_TRUE(w.WaitNotices(1));
  // The cached list arrives through the failure notice, so a listener has to look at the datas
  // there too. It is read because the request passed no datas of its own.
  EXPECT_EQ(w.spy.notices[0].kind, "failed");
  EXPECT_EQ(Names(w.spy.notices[0].datas), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(w.spy.notices[0].datas->version, 4);
  ASSERT_EQ(w.world.Errors().size(), 1u);
  EXPECT_NE(w.world.Errors()[0].find(" " + w.ListUrl()), std::string::npos) << "error, space, URL";
}

TEST(AssetsDownloader, ANewBundleIsDownloadedCachedAndLoaded) {
  DownloaderWorld w;
  w.ServeList(1, {{"cellA", 20}});
  w.ServeBundle("cellA", 3, Bundle("cell.prefab", bundletest::kCellTemplate));
  w.Downloader()->DownloadListManifest(w.ListUrl(), nullptr);
  ASSERT_TRUE(w.WaitNotices(1));
  // The same datas go into the bundle request, which finds the entry by the manifest's name and
  // fills it in.
  Datas list = w.spy.notices[0].datas;
  const std::string m = w.base + "/cellA.manifest";  // as the loader builds it: two slashes
  w.Downloader()->DownloadBundleManifest(m, list);
  ASSERT_TRUE(w.WaitNotices(2));
  const auto& n = w.spy.notices[1];
  ASSERT_EQ(n.kind, "part");
  EXPECT_EQ(n.path, m);
  auto b = (*n.datas->datas)[0];
  EXPECT_TRUE(b->isDone);
  EXPECT_EQ(b->version, 3);
  // tries counts attempts, including one that succeeds, so a first success leaves 1.
  EXPECT_EQ(b->tries, 1);
  EXPECT_EQ(b->mainAssetPrefab, "cell.prefab");
  ASSERT_TRUE(b->bundle);
  // The manifest is cached as served; its version is what a later check compares with the
  // server's.
  EXPECT_EQ(ReadText(w.Cache() + "cellA.manifest"), BundleManifest(3));
  EXPECT_TRUE(fs::exists(w.Cache() + "cellA"));
  // (http.server folds the leading "//" of a path into one "/".)
  EXPECT_EQ(w.server->Requests("/cellA.manifest"), 1);
  EXPECT_EQ(w.server->Requests("/cellA"), 1);
  EXPECT_TRUE(w.world.Errors().empty()) << w.world.Errors().front();
}

TEST(AssetsDownloader, AnUnchangedBundleComesFromTheCache) {
  DownloaderWorld w;
  // Cached copy of version 2, the server also at 2 but its list newer.
  std::string bytes;
  {
    auto v = Bundle("cell.prefab", bundletest::kCellTemplate);
    bytes.assign(v.begin(), v.end());
  }
  WriteText(w.Cache() + "cellA", bytes);
  WriteText(w.Cache() + "cellA.manifest", BundleManifest(2));
  // No list is cached, so this one counts as newer and shouldUpdate is set. That makes the
  // downloader ask for the bundle's manifest instead of loading from the cache directly.
  w.ServeList(1, {{"cellA", 20}});
  // The manifest is served without its bundle, so a needless download would end as a failure as
  // well as in the request count.
  w.server->Put("cellA.manifest", BundleManifest(2));
  w.Downloader()->DownloadListManifest(w.ListUrl(), nullptr);
  ASSERT_TRUE(w.WaitNotices(1));
  w.Downloader()->DownloadBundleManifest(w.base + "/cellA.manifest", w.spy.notices[0].datas);
  ASSERT_TRUE(w.WaitNotices(2));
  ASSERT_EQ(w.spy.notices[1].kind, "part");
  auto b = (*w.spy.notices[1].datas->datas)[0];
  EXPECT_TRUE(b->bundle);
  EXPECT_EQ(b->version, 2);
  EXPECT_EQ(b->oldVersion, 2);
  EXPECT_EQ(w.server->Requests("/cellA"), 0);
}

TEST(AssetsDownloader, ARequestMadeByAListenerOfACacheLoadIsDropped) {
  DownloaderWorld w;
  auto v = Bundle("cell.prefab", bundletest::kCellTemplate);
  WriteText(w.Cache() + "cellA", std::string(v.begin(), v.end()));
  WriteText(w.Cache() + "cellA.manifest", BundleManifest(1));
  // Equal list versions keep shouldUpdate false, which sends the bundle request down the path that
  // loads from the cache.
  WriteText(w.Cache() + "ads.txt", ListManifest(1, {{"cellA", 20}}));
  w.ServeList(1, {{"cellA", 20}});
  w.Downloader()->DownloadListManifest(w.ListUrl(), nullptr);
  ASSERT_TRUE(w.WaitNotices(1));
  ASSERT_FALSE(w.spy.notices[0].datas->shouldUpdate);
  const std::string m = w.base + "/cellA.manifest";
  // Limits the listener to one extra request; if requests were accepted here, each answer would
  // otherwise cause the next without end.
  int again = 0;
  w.Downloader()->downloadPartCompleted.Add(
      AssetsDownloader::Notice::Listener([&](const std::string& p, const Datas& d) {
        if (p == m && again++ == 0) w.Downloader()->DownloadBundleManifest(m, d);
      }));
  w.Downloader()->DownloadBundleManifest(m, w.spy.notices[0].datas);
  // Two notices in all: one for the list and one for the bundle.
  ASSERT_TRUE(w.WaitNotices(2));
  // The condition is never met, so the pump runs its full limit of 20 and a third notice would
  // have time to arrive.
  w.Pump([] { return false; }, 20);
  EXPECT_EQ(w.spy.notices.size(), 2u) << "the listener's request came while the path was listed";
  EXPECT_TRUE(w.Downloader()->currDown.empty());
}

TEST(AssetsDownloader, AFailingCacheLoadIsADownloadFailure) {
  struct Case {
    const char* name;
    const char* cached;  // null: never downloaded
  } cases[] = {{"a bundle listed but never downloaded", nullptr},
               {"a cached bundle that is no bundle", "garbage, not an archive"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DownloaderWorld w;
    // The same list is cached and served, so shouldUpdate stays false and the bundle is looked for
    // in the cache alone.
    WriteText(w.Cache() + "ads.txt", ListManifest(1, {{"ghost", 5}}));
    if (c.cached) WriteText(w.Cache() + "ghost", c.cached);
    w.ServeList(1, {{"ghost", 5}});
    w.Downloader()->DownloadListManifest(w.ListUrl(), nullptr);
    ASSERT_TRUE(w.WaitNotices(1));
    ASSERT_FALSE(w.spy.notices[0].datas->shouldUpdate);
    const std::string m = w.base + "/ghost.manifest";
    w.Downloader()->DownloadBundleManifest(m, w.spy.notices[0].datas);
    ASSERT_TRUE(w.WaitNotices(2));
    EXPECT_EQ(w.spy.notices[1].kind, "failed");
    EXPECT_EQ(w.spy.notices[1].path, m);
    EXPECT_FALSE((*w.spy.notices[1].datas->datas)[0]->isDone);
    // A failed cache load does not fall back to the server within the same request; it is reported
    // as a failure.
    EXPECT_EQ(w.server->Requests("/ghost.manifest"), 0);
    ASSERT_EQ(w.world.Errors().size(), 2u) << "the URL, then the error";
    EXPECT_EQ(w.world.Errors()[0], m);
  }
}

TEST(AssetsDownloader, ACorruptNewBundleLeavesTheCachedPairWhole) {
  DownloaderWorld w;
  auto good = Bundle("cell.prefab", bundletest::kCellTemplate);
  const std::string goodBytes(good.begin(), good.end());
  WriteText(w.Cache() + "cellA", goodBytes);
  WriteText(w.Cache() + "cellA.manifest", BundleManifest(1));
  // No list is cached, so the served one is new and the bundle manifests are compared. Version 2
  // against the cached 1 then calls for a download.
  w.ServeList(2, {{"cellA", 20}});
  w.server->Put("cellA.manifest", BundleManifest(2));
  w.server->Put("cellA", goodBytes.substr(0, goodBytes.size() / 2));  // truncated
  w.Downloader()->DownloadListManifest(w.ListUrl(), nullptr);
  ASSERT_TRUE(w.WaitNotices(1));
  w.Downloader()->DownloadBundleManifest(w.base + "/cellA.manifest", w.spy.notices[0].datas);
  ASSERT_TRUE(w.WaitNotices(2));
  EXPECT_EQ(w.spy.notices[1].kind, "failed");
  // Bundle and manifest must stay a pair. Were the version 2 manifest stored beside the old bytes,
  // the next check would find equal versions and go on using the old bundle as if it were current.
  EXPECT_EQ(ReadText(w.Cache() + "cellA"), goodBytes);
  EXPECT_EQ(ReadText(w.Cache() + "cellA.manifest"), BundleManifest(1));
  ASSERT_EQ(w.world.Errors().size(), 2u) << "the URL, then the error";
  // The error names the bundle's own URL, with one slash, and not the manifest path that was
  // requested with two.
  EXPECT_EQ(w.world.Errors()[0], w.base + "cellA");
  EXPECT_NE(w.world.Errors()[1].find("no asset bundle: not a bundle archive"), std::string::npos)
      << w.world.Errors()[1];
}

TEST(AssetsDownloader, AMalformedBundleManifestFailsAndCachesNothing) {
  DownloaderWorld w;
  w.ServeList(1, {{"cellA", 20}});
  w.server->Put("cellA.manifest", "not a manifest");
  // A good bundle is on offer, so the malformed manifest is the one thing that can stop the
  // download. The request count of 0 below shows that the manifest is judged first.
  w.server->Put("cellA", Bundle("cell.prefab", bundletest::kCellTemplate));
  w.Downloader()->DownloadListManifest(w.ListUrl(), nullptr);
  ASSERT_TRUE(w.WaitNotices(1));
  w.Downloader()->DownloadBundleManifest(w.base + "/cellA.manifest", w.spy.notices[0].datas);
  ASSERT_TRUE(w.WaitNotices(2));
  EXPECT_EQ(w.spy.notices[1].kind, "failed");
  EXPECT_FALSE(fs::exists(w.Cache() + "cellA"));
  EXPECT_FALSE(fs::exists(w.Cache() + "cellA.manifest"));
  EXPECT_EQ(w.server->Requests("/cellA"), 0);
}

TEST(AssetsDownloader, TheCacheIsCappedLeastRecentlyUsedFirst) {
  DownloaderWorld w;
  // The cap is static and outlives this world, so the old value is kept and put back for the tests
  // that follow.
  const auto keep = AssetsDownloader::maxCacheBytes;
  AssetsDownloader::maxCacheBytes = 3000;
  WriteText(w.Cache() + "old1", std::string(1000, 'o'));
  WriteText(w.Cache() + "old2", std::string(1000, 'o'));
  WriteText(w.Cache() + "recent", std::string(500, 'r'));
  SetAccessDaysAgo(w.Cache() + "old1", 3);
  SetAccessDaysAgo(w.Cache() + "old2", 2);
  SetAccessDaysAgo(w.Cache() + "recent", 0.5);
  std::string list = ListManifest(1, {{"x", 1}});
  // Pads the list to more than 1200 bytes. With 1000 + 1000 + 500 already cached, the total passes
  // 3700 and breaks the cap of 3000. Removing old1 alone brings it to just over 2700, so old2 must
  // survive.
  list += std::string(1200, ' ');
  w.server->Put("ads.txt", list);
  w.Downloader()->DownloadListManifest(w.ListUrl(), nullptr);
  ASSERT_TRUE(w.WaitNotices(1));
  AssetsDownloader::maxCacheBytes = keep;
  EXPECT_FALSE(fs::exists(w.Cache() + "old1"));
  EXPECT_TRUE(fs::exists(w.Cache() + "old2"));
  EXPECT_TRUE(fs::exists(w.Cache() + "recent"));
  // The list that caused the overflow was used last, so it is not the one to go.
  EXPECT_TRUE(fs::exists(w.Cache() + "ads.txt"));
}

TEST(AssetsDownloader, CacheCleanAtCreationByLastAccessOnlyOnline) {
  for (bool online : {true, false}) {
    SCOPED_TRACE(online ? "online" : "offline");
    // A bare world is used because the files must be in place before the downloader exists; its
    // creation is what starts the cleaning.
    engine::testing::World world;
    Corvale::RegisterAllTypes();
    world.LoadScene("Clean", [](engine::Scene&) {});
    const std::string root = engine::Application::persistentDataPath() + "/Assets/";
    fs::create_directories(root + "sub");
    for (const char* f : {"old", "young", "sub/old", "sub/young"}) WriteText(root + f, "x");
    // The ages lie on both sides of the limit: 7.5 days is old enough to be deleted, 6 days is
    // not. The pair in "sub" shows that folders below the root are searched too.
    SetAccessDaysAgo(root + "old", 7.5);
    SetAccessDaysAgo(root + "sub/old", 7.5);
    SetAccessDaysAgo(root + "young", 6);
    SetAccessDaysAgo(root + "sub/young", 6);
    engine::Application::internetReachability(
        online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
               : engine::NetworkReachability::NotReachable);
    // The first call to Instance creates the downloader, so the reachability override has to be
    // set before it.
    ASSERT_TRUE(AssetsDownloader::Instance());
    // The override is static state, so it is cleared before the checks, as a failing one must not
    // carry it into other tests.
    engine::Application::ClearReachabilityOverride();
    EXPECT_EQ(fs::exists(root + "old"), !online);
    EXPECT_EQ(fs::exists(root + "sub/old"), !online);
    EXPECT_TRUE(fs::exists(root + "young"));
    EXPECT_TRUE(fs::exists(root + "sub/young"));
    EXPECT_TRUE(fs::is_directory(root + "sub")) << "folders are never deleted";
  }
}

TEST(FileHandler, WritesReplaceWholeAppendAddsAndMissingReadsEmpty) {
  engine::testing::World world;
  const std::string f = (world.dataPath() / "cache.txt").string();
  using Corvale::Tools::FileHandler;
  EXPECT_EQ(FileHandler::ReadFile(f), "");
  ASSERT_TRUE(FileHandler::WriteFile(f, "a much longer first content", false));
  // Shorter than the text before it, so a write that did not truncate would leave the tail of the
  // old content behind.
  ASSERT_TRUE(FileHandler::WriteFile(f, "short", false));
  EXPECT_EQ(FileHandler::ReadFile(f), "short") << "no bytes of the old content remain";
  ASSERT_TRUE(FileHandler::WriteFile(f, " and more", true));
  EXPECT_EQ(FileHandler::ReadFile(f), "short and more");
  ASSERT_TRUE(FileHandler::WriteFile(f, std::vector<std::uint8_t>{'x', 0, 'y'}));
  // The length is given because a string built from the literal alone would stop at the zero byte.
  // The byte must survive both writing and reading, as bundles are binary.
  EXPECT_EQ(FileHandler::ReadFile(f), std::string("x\0y", 3));
  for (const auto& e : fs::directory_iterator(world.dataPath()))
    EXPECT_EQ(e.path().filename().string().find(".part"), std::string::npos) << "no temporary left";
  // Missing parent folders are not created; the write reports false.
  EXPECT_FALSE(FileHandler::WriteFile((world.dataPath() / "no/such/dir/f").string(), "x", false));
}
