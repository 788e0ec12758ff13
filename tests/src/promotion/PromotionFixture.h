/*
 * A test builds a PromotionWorld, puts files on its server, starts a request and pumps frames
 * until the result shows. The text builders and Bundle make the bytes that the Serve methods place
 * under the names the downloader asks for. Spy collects the downloader's notices, while WriteText
 * and ReadText reach into the cache behind its back. Constructing the world empties the server and
 * loads the scene, so files must be served afterwards. The downloader and the loader's creation
 * switch are shared state outside the world object.
 */
#pragma once
// Shared builders for the promotion tests: a real HTTP server on 127.0.0.1
// serving generated manifests, bundles and a video; a world whose scene holds
// the parental gate, a UI canvas with the stamp's place and an advert loader
// pointed at the server; and small pumps that step frames while the
// downloads (real network, worker threads) finish.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/bundle/AssetBundleWriter.h"
#include "engine/testing/World.h"
#include "src/Registration.h"
#include "src/promotion/AdsAssetsLoader.h"
#include "src/promotion/AssetsDownloader.h"
#include "tests/engine/bundle/BundleTestKit.h"
#include "tests/engine/net/HttpTestServer.h"
#include "tests/engine/video/TestVideo.h"

namespace promotest {

using Corvale::Lumora::AdsAssetsLoader;
using Corvale::Lumora::AssetsDownloader;
using Datas = AssetsDownloader::Datas;

/// Line 0 with the version from character 21 on.
inline std::string VersionLine(int v) {
  // The prefix is exactly 21 characters long, and the parser reads the number from index 21. A
  // different wording would shift it and make the manifests built here invalid.
  return "ManifestFileVersion: " + std::to_string(v);
}

/// A list manifest: 4 header lines, then a 4-line block per entry, then a final line feed.
inline std::string ListManifest(int version,
                                const std::vector<std::pair<std::string, int>>& entries) {
  // The three lines after the version are filler that only has to be there, since blocks are
  // counted from the fifth line. ListManifest(3, {{"a", 1}}) gives 8 lines and an empty ninth
  // after the last line feed.
  std::string s = VersionLine(version) + "\nCRC: 12\nHashes: none\nBundles:\n";
  for (const auto& [name, value] : entries)
    s += "- Bundle: x\n  Name: " + name + "\n  Info: -\n  Value: " + std::to_string(value) + "\n";
  return s;
}

// A bundle's manifest has a version of its own, independent of the list's: the list decides
// whether bundles are checked at all, this one whether the archive is fetched.
inline std::string BundleManifest(int version) {
  return VersionLine(version) + "\nCRC: 7\n";
}

// The list stretches across (the expander sets only its height); the cells fill its width.
inline const char* kMainFrame = R"({"name": "MainFrame", "layer": 5,
  "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
  "children": [
    {"name": "Back", "layer": 5, "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"type": "Image", "fields": {"color": [0.98, 0.93, 0.78, 1]}}]},
    {"name": "List", "layer": 5, "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0.125, 1], "anchorMax": [0.875, 1], "pivot": [0.5, 1],
                                           "anchoredPosition": [0, -60], "sizeDelta": [0, 0]}},
      {"type": "VerticalLayoutGroup", "fields": {"spacing": 30, "childControlWidth": true,
                                                 "childControlHeight": false,
                                                 "childForceExpandHeight": false}},
      {"type": "Corvale.Tools.VerticalLayoutExpand"}]},
    {"name": "Close", "layer": 5, "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                           "anchoredPosition": [-30, -30], "sizeDelta": [90, 90]}},
      {"type": "Image", "fields": {"color": [0.85, 0.25, 0.2, 1]}},
      {"type": "Button"},
      {"type": "Corvale.Lumora.ReturnHome"}]}]})";

// The Button sits on the root because the end-to-end driver invokes the click on the stamp's own
// object.
inline const char* kStamp = R"({"name": "Stamp", "layer": 5, "components": [
  {"type": "RectTransform", "fields": {"sizeDelta": [160, 160]}},
  {"type": "Image", "fields": {"color": [0.3, 0.7, 0.95, 1]}},
  {"type": "Button"}]})";

/// A plain advert cell: a picture and a store button behind the gate.
inline std::string CellTemplate(const std::string& url, const char* colour) {
  // Both arguments go into the JSON as they are. The colour is a bare array such as "[0.55, 0.8,
  // 0.95, 1]", while the URL is put between quotes and must not contain any itself.
  return std::string(R"({"name": "Cell", "layer": 5, "components": [
    {"type": "RectTransform", "fields": {"sizeDelta": [960, 260]}},
    {"type": "Image", "fields": {"color": )") +
         colour + R"(}}],
    "children": [
      {"name": "Icon", "layer": 5, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                                             "anchoredPosition": [30, 0], "sizeDelta": [200, 200]}},
        {"type": "Image", "fields": {"sprite": "textures/icon.png"}}]},
      {"name": "Get", "layer": 5, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [1, 0.5],
                                             "anchoredPosition": [-30, 0], "sizeDelta": [220, 120]}},
        {"type": "Image", "fields": {"color": [0.2, 0.75, 0.3, 1]}},
        {"type": "Button"},
        {"type": "Corvale.Lumora.AdsLink", "fields": {"urlGoogle": ")" +
         url + R"("}}]}]})";
}

/// An advert cell with a video panel fed by its resources (a text and a clip).
inline const char* kVideoCell = R"({"name": "VideoCell", "layer": 5, "components": [
    {"type": "RectTransform", "fields": {"sizeDelta": [960, 300]}},
    {"type": "Image", "fields": {"color": [0.35, 0.3, 0.55, 1]}},
    {"type": "Corvale.Lumora.VideoPlayerResources", "fields": {"files": ["promo.txt", "clip.mp4"]}}],
  "children": [
    {"name": "Video", "layer": 5, "components": [
      {"type": "RectTransform", "fields": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0.5],
                                           "anchoredPosition": [30, 0], "sizeDelta": [320, 240]}},
      {"type": "RawImage"},
      {"type": "VideoPlayer"},
      {"type": "AudioSource", "fields": {"playOnAwake": false}},
      {"type": "Corvale.Lumora.VideoPlayerToRawImage"}],
     "children": [
      {"name": "Toggle", "layer": 5, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                                             "sizeDelta": [60, 60]}},
        {"type": "Image", "fields": {"color": [1, 1, 1, 0.8]}},
        {"type": "Corvale.Lumora.PlayPauseButton"}]}]}]})";

// Returns the archive as bytes, ready to be served, cut short or written into the cache, without a
// file in between.
inline std::vector<std::uint8_t> Bundle(const std::string& prefabName, const std::string& prefab,
                                        bool withIcon = false) {
  engine::AssetBundleWriter w;
  w.Add(prefabName, prefab);
  // The entry's name must match the sprite path in CellTemplate, so that cell needs withIcon set.
  if (withIcon) w.Add("textures/icon.png", bundletest::Png(8, 8, {0.95f, 0.6f, 0.1f, 1}));
  return w.Bytes();
}

/// Restores the shipped switch when a test ends.
struct DriveLoader {
  // The switch is static and read when a loader is created, so it has to be off before the scene
  // with the loader is loaded.
  DriveLoader() { AdsAssetsLoader::removeAtCreation = false; }
  ~DriveLoader() { AdsAssetsLoader::removeAtCreation = true; }
};

/// Downloader notices in arrival order.
struct Spy {
  // Holds the shared datas and not a snapshot: what the downloader changes in them later also
  // shows in a notice recorded earlier.
  struct Notice {
    std::string kind, path;
    Datas datas;
  };
  std::vector<Notice> notices;
  // The listeners capture this spy by address, so it must not be moved or destroyed while the
  // downloader can still send notices.
  void Attach(AssetsDownloader* d) {
    d->downloadPartCompleted.Add(
        AssetsDownloader::Notice::Listener([this](const std::string& p, const Datas& x) {
          notices.push_back({"part", p, x});
        }));
    d->downloadFailed.Add(
        AssetsDownloader::Notice::Listener([this](const std::string& p, const Datas& x) {
          notices.push_back({"failed", p, x});
        }));
  }
  int Count(const std::string& kind) const {
    int n = 0;
    // The comparison counts as 1 or 0, so the sum is the number of matching notices.
    for (const auto& x : notices) n += x.kind == kind;
    return n;
  }
};

// The members are built in the order they are declared and destroyed in reverse: the server is
// there before the world and goes after it. A test may reset the server pointer to go offline, but
// only with ownServer, since the shared server is also held by Shared().
class PromotionWorld {
 public:
  /// ownServer: a server of its own that the test may stop; otherwise the
  /// process's shared one, emptied for this world.
  explicit PromotionWorld(engine::testing::World::Options o = Quick(), bool withLoader = true,
                          bool ownServer = false)
      : server(ownServer ? std::make_shared<fablewick::testing::HttpTestServer>() : Shared()),
        world(o) {
    // The shared server still has the files and request counts of the previous test. Clearing them
    // lets a test expect exact counts such as 1 or 0.
    server->Clear();
    Corvale::RegisterAllTypes();
    // gtest's ASSERT macros return from the function and cannot be used in a constructor, so this
    // check only records the failure.
    EXPECT_TRUE(server->running()) << server->startError();
    base = server->url();
    // The fragment starts with a comma because it follows StampPlace in the list of children; left
    // empty, the list is still valid JSON. Its "ref" names the id given to StampPlace in the scene
    // below.
    std::string loader =
        withLoader
            ? R"(,
      {"name": "Ads", "layer": 5, "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
        {"type": "Corvale.Lumora.AdsAssetsLoader", "fields": {"link": ")" +
                  base + R"(", "timbrePlace": {"ref": "place", "component": "RectTransform"}}}]})"
            : "";
    world.LoadSceneJson("Promotion", R"({"objects": [
      {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
      {"template": "templates/ParentalGate.template.json"},
      {"name": "UI", "layer": 5, "components": [{"type": "RectTransform"},
        {"type": "Canvas", "fields": {"sortingOrder": 5}}],
       "children": [
        {"name": "StampPlace", "id": "place", "layer": 5, "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                               "anchoredPosition": [40, 40], "sizeDelta": [160, 160]}}]})" +
                                         loader + "]}]}");
    world.Step();
  }

  /// One server per test process: starting Python costs more than a test.
  static std::shared_ptr<fablewick::testing::HttpTestServer> Shared() {
    // A local static is built at the first call and kept until the process ends.
    static auto shared = std::make_shared<fablewick::testing::HttpTestServer>();
    return shared;
  }

  // A frame counts as 0.1 s of game time, so 20 frames pass 2 s for timers whatever the real time.
  static engine::testing::World::Options Quick() {
    engine::testing::World::Options o;
    o.deltaTime = 0.1f;
    return o;
  }

  // Null when the world was built without a loader or when the Ads object has been destroyed.
  AdsAssetsLoader* Loader() const {
    engine::GameObject* go = world.Find("Ads");
    return go ? go->GetComponent<AdsAssetsLoader>() : nullptr;
  }
  AssetsDownloader* Downloader() const { return AssetsDownloader::Instance(); }
  // The path is asked for anew each time because SetDirectoryCache can change it during a test.
  std::string Cache() const { return AssetsDownloader::Instance()->GetCachePath(); }

  /// Steps frames (giving the network a moment each) until done() or maxFrames.
  template <class F>
  bool Pump(F done, int maxFrames = 600) {
    // The condition is tested before each step, so one that already holds costs no frame. With the
    // defaults, 600 frames pass 60 s of game time but sleep for only about 0.3 s of real time,
    // plus the work of the frames.
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      world.Step();
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // One more test picks up what the last frame brought.
    return done();
  }

  /// Serves the list "ads.txt" and one bundle (manifest and archive) per entry.
  void ServeList(int version, const std::vector<std::pair<std::string, int>>& entries) {
    server->Put("ads.txt", ListManifest(version, entries));
  }
  // The archive has the bare name and its manifest the same name with ".manifest", which is how
  // the downloader gets from one to the other.
  void ServeBundle(const std::string& name, int version, const std::vector<std::uint8_t>& bytes) {
    server->Put(name + ".manifest", BundleManifest(version));
    server->Put(name, bytes);
  }
  // A full set: main frame, stamp, a plain cell and a video cell with its two extra files. The
  // list has cellA (20) before cellV (10), yet the cells end up as "10", "20", so a test can tell
  // the order of the values from that of the list.
  void ServeStandardSet(int version = 1) {
    ServeList(version, {{"mainframe", 0}, {"timbre", 0}, {"cellA", 20}, {"cellV", 10}});
    ServeBundle("mainframe", version, Bundle("mainframe.prefab", kMainFrame));
    ServeBundle("timbre", version, Bundle("timbre.prefab", kStamp));
    ServeBundle("cellA", version,
                Bundle("cell.prefab",
                       CellTemplate("https://play.google.com/store/apps/details?id=com.corvale.a",
                                    "[0.55, 0.8, 0.95, 1]"),
                       true));
    ServeBundle("cellV", version, Bundle("video.prefab", kVideoCell));
    server->Put("promo.txt", "Play with shapes!");
    // WriteTestVideo returns an error text, empty on success, so a failure shows its reason in the
    // check below.
    std::string why = fablewick::testing::WriteTestVideo(server->root() / "clip.mp4");
    EXPECT_EQ(why, "");
  }
  std::string ListUrl() const { return base + "ads.txt"; }

  std::shared_ptr<fablewick::testing::HttpTestServer> server;
  engine::testing::World world;
  std::string base;
  // Although declared last, it is built before the constructor's body runs, so the switch is
  // already off when the body loads the scene with the loader.
  DriveLoader drive;
};

// Replaces the whole file; binary mode keeps the bytes as given, so archives can be written this
// way too. The folder must exist.
inline void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}
// A missing file reads as an empty string, so tests that care about its absence use fs::exists.
inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace promotest
