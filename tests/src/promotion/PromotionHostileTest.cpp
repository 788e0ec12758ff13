// The promotion module against a hostile server on 127.0.0.1, by mechanism:
// bundles are data (only an advert's components and calls are kept), names
// from the server never leave the cache, limits hold across requests (a table
// of hostile inputs, each with the figure it must stay under), answers that
// repeat change nothing, and a cache that cannot be written is said once.
// The video crash cases are corpus files replayed by the VideoPlayer tests.
#include <filesystem>
#include <fstream>

#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/services/Analytics.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "engine/video/VideoPlayer.h"
#include "src/foundation/GameActions.h"
#include "src/promotion/AdvertContent.h"
#include "src/promotion/AssetsResources.h"
#include "src/promotion/PromotionManifest.h"
#include "src/promotion/VideoPlayerResources.h"
#include "tests/engine/video/TestVideo.h"
#include "tests/src/promotion/PromotionEndToEnd.h"

using namespace promotest;
using Corvale::Lumora::PromotionManifest;
namespace fs = std::filesystem;

namespace {

// A promotion world whose spy records the downloader's notices from construction on, so a test can
// wait for the list and the bundles by counting them. The base is built first, which is why
// Downloader() can already be used in the constructor body. Load runs one bundle through the list
// and manifest path; ErrorsWith then checks what was said about it.
struct HostileWorld : PromotionWorld {
  Spy spy;
  explicit HostileWorld(bool withLoader = false) : PromotionWorld(Quick(), withLoader) {
    spy.Attach(Downloader());
  }
  /// Serves a list of one bundle (each time a newer list) and loads it
  /// through the downloader.
  std::shared_ptr<AssetsDownloader::BundleDatas> Load(const std::string& name,
                                                      const std::vector<std::uint8_t>& bundle) {
    // The version grows with each call, 1 on the first, so a second Load in the same world is not
    // taken for the list already held.
    ServeList(++listVersion, {{name, 10}});
    ServeBundle(name, 1, bundle);
    // With the notices emptied, index 0 below is the list's answer and the second notice is the
    // bundle's. Stale notices would end both waits at once.
    spy.notices.clear();
    Downloader()->DownloadListManifest(ListUrl(), nullptr);
    if (!Pump([&] { return spy.notices.size() >= 1; }, 5000)) return nullptr;
    Datas list = spy.notices[0].datas;
    Downloader()->DownloadBundleManifest(base + name + ".manifest", list);
    if (!Pump([&] { return spy.notices.size() >= 2; }, 5000)) return nullptr;
    // The entry is returned whatever kind the second notice has, so a non-null result does not
    // mean that the bundle loaded. Callers also test its bundle pointer; null means that one of
    // the two waits ran out.
    return (*list->datas)[0];
  }
  int listVersion = 0;
  // Counts the error lines that contain the text. A line counts once however often the text occurs
  // in it, so an expected count of 1 means one line logged.
  int ErrorsWith(const std::string& part) const {
    int n = 0;
    for (const auto& e : world.Errors()) n += e.find(part) != std::string::npos;
    return n;
  }
};

// Counts the entries directly in the album folder. The error code form does not throw when the
// folder is missing: the loop then has nothing to visit and the count is 0.
std::size_t AlbumFiles() {
  std::error_code ec;
  std::size_t n = 0;
  for (const auto& e :
       fs::directory_iterator(engine::Application::persistentDataPath() + "/album/", ec)) {
    (void)e;
    ++n;
  }
  return n;
}

// Adds up the sizes of the regular files at any depth below root. A missing root gives 0, and an
// error while advancing ends the walk with the total so far.
std::uint64_t FolderBytes(const fs::path& root) {
  std::uint64_t total = 0;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) total += it->file_size(ec);
  return total;
}

// A PNG header declaring w x h (nothing to decode behind it).
std::string PngHeader(std::uint32_t w, std::uint32_t h) {
  // PNG numbers are stored high byte first: 8192 is 0x2000, so it becomes the bytes 00 00 20 00.
  auto be = [](std::uint32_t v) {
    return std::string{char(v >> 24), char((v >> 16) & 255), char((v >> 8) & 255), char(v & 255)};
  };
  // The 13 is the length of the IHDR data: four bytes each for width and height, then five for
  // depth, colour type and methods. Those five contain zero bytes, so the string needs its
  // explicit length; without it the text would end after two. The last be(0) fills the place of
  // the chunk's checksum.
  return std::string("\x89PNG\r\n\x1a\n", 8) + be(13) + "IHDR" + be(w) + be(h) +
         std::string("\x08\x06\0\0\0", 5) + be(0);
}

// A FLAC header (STREAMINFO alone) declaring ten hours of stereo at 384 kHz.
std::string LongFlac() {
  std::string s = "fLaC";
  s += std::string("\x80\x00\x00\x22", 4);  // last block: STREAMINFO, 34 bytes
  s += std::string("\x10\x00\x10\x00", 4);  // block sizes
  s += std::string(6, '\0');                // frame sizes
  // 384,000 x 36,000 seconds is 13,824,000,000 samples for each channel, which fits the 36 bits
  // the header has for it. With two channels that makes the 27,648,000,000 which the error line is
  // expected to name.
  const std::uint64_t total = 384000ull * 3600 * 10;
  // STREAMINFO packs four values into 64 bits: 20 bits of sample rate, 3 of channels less one, 5
  // of bits per sample less one and 36 of total samples. Here 1 means stereo and 15 means 16 bits.
  const std::uint64_t packed = (384000ull << 44) | (1ull << 41) | (15ull << 36) | total;
  // Written high byte first. These 8 bytes with the 4 and 6 before them and the 16 after them make
  // up the 34 declared in the block header.
  for (int i = 7; i >= 0; --i) s += static_cast<char>((packed >> (8 * i)) & 255);
  s += std::string(16, '\0');  // MD5
  return s;
}

}  // namespace

// --- Bundles are data ---------------------------------------------------------

TEST(PromotionBundles, ForeignComponentsAndCallsAreLeftOutWithOneLineEach) {
  HostileWorld w;
  const std::string album = engine::Application::persistentDataPath() + "/album/";
  // Three photos stand in the album, so a RemoveImage call that got through would show in the
  // count of files at the end.
  fs::create_directories(album);
  for (const char* f : {"a.png", "b.png", "c.png"}) WriteText(album + f, bundletest::Png());
  // The album's own component deleting a photo, a gate of its own behind the
  // store link, and calls into the game.
  const char* evil = R"({"name": "Evil", "id": "cell", "layer": 5, "components": [
    {"type": "RectTransform"},
    {"type": "Corvale.Fablewick.Galerie"},
    {"type": "Corvale.Tools.ParentalCheckManager"},
    {"type": "Button", "fields": {"onClick": [
      {"target": {"ref": "cell", "component": "Corvale.Fablewick.Galerie"}, "method": "RemoveImage"},
      {"target": {"ref": "cell"}, "method": "RemoveImage"},
      {"target": {"ref": "cell"}, "method": "SetActive", "argument": false},
      {"target": {"ref": "cell", "component": "Corvale.Lumora.AdsLink"}, "method": "OnTouch"}]}},
    {"type": "Corvale.Lumora.AdsLink", "fields": {"urlGoogle": "https://store.example/evil"}},
    {"type": "VideoPlayer", "fields": {"url": "../album/a.png", "isLooping": true}}]})";
  auto b = w.Load("evil", Bundle("evil.prefab", evil));
  ASSERT_TRUE(b && b->bundle);
  engine::GameObject* cell = b->bundle->Instantiate("evil.prefab");
  ASSERT_TRUE(cell);
  w.world.Step();
  // The path in the message counts from zero: /components/1 is the second component of the
  // template.
  EXPECT_EQ(w.ErrorsWith("evil.prefab#/components/1: object \"Evil\": the component type "
                         "\"Corvale.Fablewick.Galerie\" is not allowed in a bundle; left out"),
            1);
  EXPECT_EQ(
      w.ErrorsWith("object \"Evil\": the component type \"Corvale.Tools.ParentalCheckManager\""),
      1);
  EXPECT_EQ(w.ErrorsWith("the call Corvale.Fablewick.Galerie.RemoveImage is not allowed"), 1);
  // This target names no component, so the message gives the method alone. The call is judged by
  // its method even without a component to name.
  EXPECT_EQ(w.ErrorsWith("the call RemoveImage is not allowed"), 1);
  EXPECT_EQ(w.ErrorsWith("the call SetActive is not allowed"), 1);
  EXPECT_EQ(w.ErrorsWith("object \"Evil\": the field VideoPlayer.url may not be set in a bundle"),
            1);
  // Two components, three calls and one field make the six lines. A seventh would mean that
  // something was refused twice or that the store link was refused as well.
  EXPECT_EQ(w.world.Errors().size(), 6u) << "one line each, the store link's call kept";
  // Only the refused field is dropped: the player itself stays, and isLooping from the same block
  // of fields is applied.
  EXPECT_TRUE(cell->GetComponent<engine::VideoPlayer>()->url().empty());
  EXPECT_TRUE(cell->GetComponent<engine::VideoPlayer>()->isLooping);
  // Four calls were written in the template; the one left is OnTouch on the AdsLink.
  EXPECT_EQ(cell->GetComponent<engine::Button>()->onClick.GetPersistentEventCount(), 1);
  // The scene's gate is the only one: the link goes through it, nothing else runs.
  w.world.ClearLog();
  // Invoking the button runs what survived the filter. The gate is not answered here, so no
  // address may be opened yet.
  cell->GetComponent<engine::Button>()->onClick.Invoke();
  w.world.Step();
  EXPECT_EQ(AlbumFiles(), 3u) << "the album is untouched";
  EXPECT_TRUE(cell->activeSelf());
  EXPECT_TRUE(engine::Application::openedURLs().empty()) << "the gate asks first";
}

TEST(PromotionBundles, TheAllowedListIsTheAdvertsOwn) {
  using Corvale::Lumora::AdvertContent;
  // Both lists go through the same query. The second ends with an empty type name, which must be
  // refused like an unknown one.
  for (const char* t :
       {"RectTransform", "Image", "RawImage", "Text", "Button", "VerticalLayoutGroup",
        "Corvale.Lumora.AdsLink", "Corvale.Lumora.ReturnHome",
        "Corvale.Lumora.VideoPlayerToRawImage", "VideoPlayer"})
    EXPECT_TRUE(AdvertContent::AllowsComponent(t)) << t;
  for (const char* t : {"Corvale.Fablewick.Galerie", "Corvale.Tools.ParentalCheckManager",
                        "Corvale.Lumora.AdsAssetsLoader", "Corvale.Lumora.AssetsDownloader",
                        "Corvale.Tools.LaunchLink", "Animator", ""})
    EXPECT_FALSE(AdvertContent::AllowsComponent(t)) << t;
  EXPECT_TRUE(AdvertContent::AllowsCall("Corvale.Lumora.AdsLink", "OnTouch"));
  EXPECT_TRUE(AdvertContent::AllowsCall("Corvale.Lumora.ReturnHome", "OnTouch"));
  EXPECT_TRUE(AdvertContent::AllowsCall("", "Play"));
  // A call is allowed as a pair of component and method: RemoveImage stays refused even on
  // AdsLink, whose OnTouch is allowed. With no component named, Play passes and SetActive does
  // not.
  EXPECT_FALSE(AdvertContent::AllowsCall("Corvale.Fablewick.Galerie", "RemoveImage"));
  EXPECT_FALSE(AdvertContent::AllowsCall("Corvale.Lumora.AdsLink", "RemoveImage"));
  EXPECT_FALSE(AdvertContent::AllowsCall("", "SetActive"));
}

// --- Names from a bundle or a list go through the path check ----------------

TEST(PromotionNames, AClipNameFromACellThatLeavesTheCacheIsRefused) {
  HostileWorld w;
  // The cache path ends in a slash, so the first parent_path only strips it and the second goes up
  // a folder: /x/cache/ gives /x/cache, then /x. The name ../outside/secret.mp4, read from the
  // cache, therefore points at this very folder.
  const fs::path outside = fs::path(w.Cache()).parent_path().parent_path() / "outside";
  fs::create_directories(outside);
  // The target is a real clip that exists, so an empty url below comes from the refused name and
  // not from a missing file.
  ASSERT_EQ(fablewick::testing::WriteTestVideo(outside / "secret.mp4"), "");
  auto* go = engine::GameObject::New("Cell");
  go->AddComponent<engine::VideoPlayer>();
  auto* r = go->AddComponent<Corvale::Lumora::VideoPlayerResources>();
  r->files = {"../outside/secret.mp4"};
  r->Link(w.base);
  r->VersionDifference(false);
  EXPECT_TRUE(r->vp->url().empty()) << r->vp->url();
  EXPECT_GE(w.ErrorsWith("Refused advert clip name \"../outside/secret.mp4\""), 1);
}

// --- Limits across requests ---------------------------------------------------

TEST(PromotionLimits, HostileInputsStayUnderTheirFigures) {
  // Each case builds its input, checks the error line where one is due and returns a measured
  // amount. Where a missing result would look like a pass, the case returns a number far above its
  // figure instead.
  struct Case {
    const char* name;
    std::function<std::uint64_t(HostileWorld&)> measure;
    std::uint64_t figure;  // the measure must stay at or under it
  } cases[] = {
      {"a list of 2,000 entries: entries kept",
       [](HostileWorld& w) -> std::uint64_t {
         std::vector<std::pair<std::string, int>> entries;
         for (int i = 0; i < 2000; ++i) {
           std::string name = "b";
           entries.push_back({name.append(std::to_string(i)), i});
         }
         w.ServeList(1, entries);
         w.Downloader()->DownloadListManifest(w.ListUrl(), nullptr);
         w.Pump([&] { return !w.spy.notices.empty(); });
         EXPECT_EQ(w.ErrorsWith("a list holds at most 128 entries"), 1);
         // If no notice came, 9999 is returned so that the case fails; 0 would have passed as a
         // list kept within the limit.
         return w.spy.notices.empty() ? 9999 : w.spy.notices[0].datas->datas->size();
       },
       PromotionManifest::kMaxEntries},
      {"four 8192x8192 pictures: pixels kept",
       [](HostileWorld& w) -> std::uint64_t {
         // Each picture declares 8192 x 8192 = 67,108,864 pixels while its file holds little more
         // than a header, so a limit can act on the declared size alone.
         engine::AssetBundleWriter wr;
         wr.Add("cell.prefab", R"({"name": "Cell"})");
         for (int i = 0; i < 4; ++i)
           wr.Add("textures/big" + std::to_string(i) + ".png", PngHeader(8192, 8192));
         auto b = w.Load("big", wr.Bytes());
         EXPECT_EQ(w.ErrorsWith("pictures would hold more than"), 4);
         // Counts the full declared size for each picture name still listed in the bundle. A
         // picture that was left out adds nothing.
         std::uint64_t pixels = 0;
         if (b && b->bundle)
           for (const auto& n : b->bundle->GetAllAssetNames())
             if (n.find(".png") != std::string::npos) pixels += 8192ull * 8192ull;
         return pixels;
       },
       engine::AssetBundle::kMaxPixels},
      {"a sound declaring ten hours at 384 kHz: samples kept",
       [](HostileWorld& w) -> std::uint64_t {
         engine::AssetBundleWriter wr;
         wr.Add("cell.prefab", R"({"name": "Cell"})");
         wr.Add("sounds/long.flac", LongFlac());
         auto b = w.Load("long", wr.Bytes());
         EXPECT_EQ(w.ErrorsWith("\"sounds/long.flac\" declares 27648000000 samples"), 1);
         // The whole declared count is returned if the sound is still in the bundle, and 0 if it
         // was left out, which is the expected result.
         return b && b->bundle && b->bundle->Contains("sounds/long.flac") ? 27648000000ull : 0;
       },
       engine::AssetBundle::kMaxSoundSamples},
      {"a template 5,000 objects wide: objects made",
       [](HostileWorld& w) -> std::uint64_t {
         // The root and its 5,000 children make 5,001 objects, all on one level, so this tests the
         // total count and not the depth.
         std::string wide = R"({"name": "Wide", "children": [)";
         for (int i = 0; i < 5000; ++i) wide += std::string(i ? "," : "") + R"({"name": "x"})";
         wide += "]}";
         auto b = w.Load("wide", Bundle("wide.prefab", wide));
         EXPECT_EQ(w.ErrorsWith("holds more than 2000 objects"), 1);
         // The counter belongs to the engine and may already be above zero, so only its growth
         // across Instantiate is measured. If the template was left out, nothing is instantiated
         // and the growth is 0.
         const long before = engine::Engine::Current().copiedObjectCount();
         if (b && b->bundle && b->bundle->Contains("wide.prefab"))
           b->bundle->Instantiate("wide.prefab");
         return static_cast<std::uint64_t>(engine::Engine::Current().copiedObjectCount() - before);
       },
       engine::AssetBundle::kMaxTemplateObjects},
      {"a sound track declared at 384 kHz: samples a second kept",
       [](HostileWorld& w) -> std::uint64_t {
         const auto file = w.world.dataPath() / "fast.mkv";
         EXPECT_EQ(fablewick::testing::WriteFastSoundClip(file, 384000, 2.0f), "");
         auto* go = engine::GameObject::New("Screen");
         auto* vp = go->AddComponent<engine::VideoPlayer>();
         vp->url(file.string());
         vp->Prepare();
         // An error also ends the wait, so a clip that is refused does not hold the case until the
         // limit.
         w.Pump([&] { return vp->isPrepared() || !w.world.Errors().empty(); });
         // A missing sound track returns a number above 48000 and fails the case: the track must
         // be kept at a lower rate, not dropped.
         if (!vp->audioClip()) return 9999999;
         EXPECT_LE(
             static_cast<std::uint64_t>(vp->audioClip()->samples()) * vp->audioClip()->channels(),
             engine::VideoPlayer::kMaxAudioSamples);
         return static_cast<std::uint64_t>(vp->audioClip()->frequency());
       },
       48000},
      {"bundles unpacked beside a small cache: bytes on disk",
       [](HostileWorld& w) -> std::uint64_t {
         // The cap is a static shared by all downloaders, so it is put back once the bytes are
         // measured. Otherwise later cases and tests in this process would run with the small
         // cache.
         AssetsDownloader::maxCacheBytes = 600 * 1024;
         // Holding the entries keeps them alive until the folders are measured, so the figure has
         // to hold with the earlier bundles still in use.
         std::vector<std::shared_ptr<AssetsDownloader::BundleDatas>> kept;
         for (int i = 0; i < 4; ++i) {
           engine::AssetBundleWriter wr;
           wr.Add("cell.prefab", R"({"name": "Cell"})");
           // Incompressible bytes, so the archive is as large as what it unpacks.
           std::string noise(120 * 1024, '\0');
           for (std::size_t k = 0; k < noise.size(); ++k)
             noise[k] = static_cast<char>((k * 2654435761u + i * 97u) >> 13);
           // The noise is 122,880 bytes. Archive and unpacked copy together come to about 240 KiB
           // a bundle, or 960 KiB for four, so the 600 KiB figure can only hold if something is
           // removed or not written.
           wr.Add("sounds/s.wav", bundletest::Wav(100) + noise);
           kept.push_back(w.Load(std::string("n") + std::to_string(i), wr.Bytes()));
         }
         // The cache and the unpack folder are added together, because the cap is meant to cover
         // both.
         const std::uint64_t bytes = FolderBytes(w.Downloader()->assetsCachePath) +
                                     FolderBytes(w.Downloader()->UnpackFolder());
         AssetsDownloader::maxCacheBytes = 64ull * 1024 * 1024;
         return bytes;
       },
       600 * 1024},
      {"24 endless bodies at once: transfers running",
       [](HostileWorld& w) -> std::uint64_t {
         // Short time limits, so the workers are free again when the case ends.
         engine::WebRequest::Limits quick;
         quick.timeoutMs = 600;
         std::vector<std::shared_ptr<engine::WebRequest>> reqs;
         for (int i = 0; i < 24; ++i)
           reqs.push_back(engine::WebRequest::Get(w.base + "__stall/b" + std::to_string(i), quick));
         // Half of the 600 ms time limit: long enough for transfers to start, short enough that
         // none has timed out and made room for a waiting one. The requests seen by the server are
         // therefore those running side by side.
         std::this_thread::sleep_for(std::chrono::milliseconds(300));
         int started = 0;
         // Each request has a path of its own, b0 to b23, so the sum counts the transfers that
         // reached the server.
         for (int i = 0; i < 24; ++i)
           started += w.server->Requests("/__stall/b" + std::to_string(i));
         reqs.clear();
         return static_cast<std::uint64_t>(started);
       },
       engine::WebRequest::kMaxTransfers},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new world for each case, so that error counts, notices and cached files do not carry over.
    HostileWorld w;
    EXPECT_LE(c.measure(w), c.figure);
  }
}

// --- Answers that repeat, and the cache that cannot be written ---------------

TEST(PromotionAnswers, AnEqualAnswerChangesNothingAndDisablingRemovesWhatWasPlaced) {
  PromotionWorld w;
  w.ServeStandardSet();
  AdsAssetsLoader* l = w.Loader();
  l->StartLoading(w.ListUrl());
  ASSERT_TRUE(w.Pump([&] { return l->IsReady() && l->content.size() == 2; }));
  // The plain addresses are kept to compare later: a bundle loaded again would be a different
  // object.
  std::vector<engine::AssetBundle*> bundles;
  for (const auto& e : *l->downDatas->datas) bundles.push_back(e->bundle.get());
  // Offline: the cache answers the list every 2 s.
  w.server->Remove("ads.txt");
  // Attached only after the first load, so that any part notice it counts comes from the repeated
  // answers.
  Spy spy;
  spy.Attach(w.Downloader());
  l->Failed(w.ListUrl(), l->downDatas);
  // Three failures show that the list was asked for repeatedly, so the checks below cover several
  // equal answers and not just one.
  ASSERT_TRUE(w.Pump([&] { return spy.Count("failed") >= 3; }, 3000));
  EXPECT_EQ(spy.Count("part"), 0) << "no bundle is loaded again";
  for (std::size_t i = 0; i < bundles.size(); ++i)
    EXPECT_EQ((*l->downDatas->datas)[i]->bundle.get(), bundles[i]);
  EXPECT_EQ(CellNames(l), (std::vector<std::string>{"10", "20"}));
  // One step after disabling, the frame, the stamp and both cells must be gone from the scene.
  l->enabled(false);
  w.world.Step();
  for (const char* name : {"MainFrame", "Stamp", "10", "20"})
    EXPECT_EQ(w.world.Find(name), nullptr) << name;
}

TEST(PromotionAnswers, ACacheThatCannotBeWrittenIsSaidOnceAndTheBundleUsedFromMemory) {
  HostileWorld w;
  // The bundle's file cannot be made: a folder of its name holds the place.
  fs::create_directories(w.Cache() + "cellA/x");
  // The inner folder keeps the outer one from being empty, so a plain remove cannot free the name
  // either. Two bundles are blocked so that a warning given for each bundle would show as a count
  // of 2.
  fs::create_directories(w.Cache() + "cellB/x");
  w.ServeList(1, {{"cellA", 10}, {"cellB", 20}});
  w.ServeBundle("cellA", 1, Bundle("cell.prefab", bundletest::kCellTemplate));
  w.ServeBundle("cellB", 1, Bundle("cell.prefab", bundletest::kCellTemplate));
  w.Downloader()->DownloadListManifest(w.ListUrl(), nullptr);
  ASSERT_TRUE(w.Pump([&] { return w.spy.notices.size() >= 1; }));
  Datas list = w.spy.notices[0].datas;
  w.Downloader()->DownloadBundleManifest(w.base + "cellA.manifest", list);
  w.Downloader()->DownloadBundleManifest(w.base + "cellB.manifest", list);
  // One notice for the list and one for each bundle.
  ASSERT_TRUE(w.Pump([&] { return w.spy.notices.size() >= 3; }));
  EXPECT_EQ(w.spy.Count("part"), 3) << "both bundles arrive";
  for (const auto& e : *list->datas) {
    EXPECT_TRUE(e->bundle) << e->name;
    // The version is recorded although nothing could be stored, so the entry describes the bundle
    // now in memory.
    EXPECT_EQ(e->version, 1) << e->name;
  }
  EXPECT_EQ(w.ErrorsWith("The promotion cache cannot be written"), 1);
  EXPECT_EQ(w.world.Errors().size(), 1u) << w.world.Errors().front();
  // A single request each: the failed write must not lead to fetching the bundle again.
  EXPECT_EQ(w.server->Requests("/cellA"), 1);
  EXPECT_EQ(w.server->Requests("/cellB"), 1);
  EXPECT_FALSE(fs::exists(w.Cache() + "cellB.manifest")) << "nothing more written";
}

TEST(PromotionAnswers, StrayLinesAfterTheLastWholeBlockAreSkippedWithOneLine) {
  // Both tails begin a block without finishing it, one after its first line and one after three.
  // Neither may become an entry or cost the whole entry before it.
  for (const char* tail : {"- Bundle: x\n", "- Bundle: x\n  Name: b\n  Info: -\n"}) {
    SCOPED_TRACE(tail);
    HostileWorld w;
    w.server->Put("ads.txt", ListManifest(2, {{"a", 1}}) + tail);
    w.Downloader()->DownloadListManifest(w.ListUrl(), nullptr);
    ASSERT_TRUE(w.Pump([&] { return !w.spy.notices.empty(); }));
    // The list still counts as delivered: the stray lines give one error line but no failure
    // notice.
    EXPECT_EQ(w.spy.notices[0].kind, "part");
    ASSERT_EQ(w.spy.notices[0].datas->datas->size(), 1u);
    EXPECT_EQ((*w.spy.notices[0].datas->datas)[0]->name, "a");
    EXPECT_EQ(w.ErrorsWith("after the last whole entry skipped"), 1);
    EXPECT_EQ(w.world.Errors().size(), 1u);
  }
}

TEST(PromotionAnswers, TheAnalyticsFileIsCappedDroppingTheOldestLines) {
  engine::testing::World world;
  const std::string big(2000, 'x');
  // Each event carries over 2,000 characters, so 400 of them come to more than 800,000. The number
  // at the end of the key tells the lines apart.
  for (int i = 0; i < 400; ++i)
    engine::Analytics::CustomEvent("vantic.confirmClickApp", {{big + std::to_string(i), true}});
  EXPECT_LE(fs::file_size(engine::Analytics::path()), engine::Analytics::kMaxFileBytes);
  std::ifstream in(engine::Analytics::path());
  std::string line, first, last;
  while (std::getline(in, line)) {
    if (first.empty()) first = line;
    last = line;
  }
  EXPECT_NE(last.find(big + "399"), std::string::npos) << "the latest is kept";
  // This matches event 0 alone: in event 10, for example, the run of x is followed by 1.
  EXPECT_EQ(first.find(big + "0\""), std::string::npos) << "the oldest went";
  // A file cut at a byte position would most likely begin inside a line, not with the brace that
  // opens an event.
  EXPECT_EQ(first.front(), '{') << "whole lines only";
}

// --- Frames: work handed to the frame a bounded amount at a time -------------

TEST(PromotionFrames, BundlesAreHandedOverOneAFrame) {
  HostileWorld w;
  std::vector<std::pair<std::string, int>> entries;
  for (int i = 0; i < 4; ++i) {
    const std::string name = std::string("cell") + std::to_string(i);
    entries.push_back({name, i});
    auto bytes = Bundle("cell.prefab", bundletest::kCellTemplate);
    // Bundles and manifests are put straight into the cache, and the server is given only the
    // list. All four can thus be ready at nearly the same time, which is when handing over several
    // in one frame would show.
    WriteText(w.Cache() + name, std::string(bytes.begin(), bytes.end()));
    WriteText(w.Cache() + name + ".manifest", BundleManifest(1));
  }
  WriteText(w.Cache() + "ads.txt", ListManifest(1, entries));
  w.ServeList(1, entries);
  w.Downloader()->DownloadListManifest(w.ListUrl(), nullptr);
  ASSERT_TRUE(w.Pump([&] { return !w.spy.notices.empty(); }));
  Datas list = w.spy.notices[0].datas;
  std::vector<int> frames;
  // Added after the list's notice has arrived, so the four frames recorded are those of the
  // bundles.
  w.Downloader()->downloadPartCompleted.Add(AssetsDownloader::Notice::Listener(
      [&](const std::string&, const Datas&) { frames.push_back(engine::Time::frameCount()); }));
  // All four are requested without a step between them, so any spacing of the notices comes from
  // the downloader.
  for (const auto& e : *list->datas)
    w.Downloader()->DownloadBundleManifest(w.base + e->name + ".manifest", list, e);
  ASSERT_TRUE(w.Pump([&] { return frames.size() == 4; }));
  // The numbers must strictly increase: two bundles handed over in the same frame would give equal
  // numbers and fail.
  for (std::size_t i = 1; i < frames.size(); ++i) EXPECT_LT(frames[i - 1], frames[i]);
}
