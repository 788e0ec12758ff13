// Frame times of the promotion module under hostile content: the longest
// frame (max_frame_ms) while a clip whose every picture is stamped at time 0
// plays, while adverts whose templates are as wide as a bundle allows are
// read and placed, and while a list of 10,000 entries is answered. Goal:
// every frame under 20 ms (the work is on workers and handed over a bounded
// amount a frame). The network is never reached: the cache answers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/bundle/AssetBundle.h"
#include "engine/bundle/AssetBundleWriter.h"
#include "engine/core/GameObject.h"
#include "engine/testing/World.h"
#include "engine/video/VideoPlayer.h"
#include "src/Registration.h"
#include "src/promotion/AdsAssetsLoader.h"
#include "src/promotion/AssetsDownloader.h"
#include "tests/engine/video/TestVideo.h"

namespace {

using Corvale::Lumora::AdsAssetsLoader;
using Corvale::Lumora::AssetsDownloader;
namespace fs = std::filesystem;

// Steps frames until done() or maxFrames, giving the workers a moment
// between frames (not counted); the longest frame in ms.
template <class F>
double LongestFrame(engine::testing::World& world, F done, int maxFrames) {
  double longest = 0;
  for (int i = 0; i < maxFrames && !done(); ++i) {
    auto t0 = std::chrono::steady_clock::now();
    world.Step();
    auto t1 = std::chrono::steady_clock::now();
    longest = std::max(longest, std::chrono::duration<double, std::milli>(t1 - t0).count());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return longest;
}

void BM_PromotionClipStampedAtTimeZero(benchmark::State& state) {
  for (auto _ : state) {
    engine::testing::World world;
    const fs::path clip = world.dataPath() / "zero.mp4";
    // 600 pictures in 10 ms: every one is due in the first frame.
    fablewick::testing::WriteTestVideo(clip, {320, 240, 600, 60000, false});
    engine::VideoPlayer* vp = nullptr;
    world.LoadScene("Clip", [&](engine::Scene&) {
      vp = engine::GameObject::New("Screen")->AddComponent<engine::VideoPlayer>();
    });
    vp->url(clip.string());
    vp->Play();
    LongestFrame(
        world, [&] { return vp->isPlaying(); }, 2000);
    state.counters["max_frame_ms"] = LongestFrame(
        world, [&] { return !vp->isPlaying(); }, 5000);
    state.counters["pictures"] = static_cast<double>(vp->frame());
  }
}
BENCHMARK(BM_PromotionClipStampedAtTimeZero)->Iterations(1)->Unit(benchmark::kMillisecond);

std::string ListText(int version, int entries) {
  std::string s = "ManifestFileVersion: " + std::to_string(version) + "\nCRC: 1\nH: -\nB:\n";
  for (int i = 0; i < entries; ++i) {
    const std::string name = i == 0 ? "mainframe" : i == 1 ? "timbre" : "c" + std::to_string(i);
    s += "- Bundle: x\n  Name: " + name + "\n  Info: -\n  Value: " + std::to_string(i) + "\n";
  }
  return s;
}

// A loader answered from the cache (the server is never reached), with
// cells entries; wide: each cell a template of the largest size a bundle takes.
double Placements(int cells, bool bundles, std::size_t* placed) {
  engine::testing::World::Options o;
  o.deltaTime = 0.1f;
  engine::testing::World world(o);
  Corvale::RegisterAllTypes();
  world.LoadSceneJson("Ads", R"({"objects": [{"name": "UI", "layer": 5, "components": [
    {"type": "RectTransform"}, {"type": "Canvas"}], "children": [{"name": "Ads", "layer": 5,
    "components": [{"type": "RectTransform"}]}]}]})");
  world.Step();
  const std::string k = AssetsDownloader::Instance()->GetCachePath();
  std::ofstream(k + "ads.txt", std::ios::binary) << ListText(1, cells + 2);
  if (bundles) {
    auto put = [&](const std::string& name, const std::string& prefab) {
      engine::AssetBundleWriter w;
      w.Add("main.prefab", prefab);
      w.Write(k + name);
      std::ofstream(k + name + ".manifest", std::ios::binary) << "ManifestFileVersion: 1\n";
    };
    put("mainframe", R"({"name": "MainFrame", "layer": 5, "components": [{"type": "RectTransform"}],
      "children": [{"name": "List", "layer": 5, "components": [{"type": "RectTransform"},
      {"type": "VerticalLayoutGroup"}, {"type": "Corvale.Tools.VerticalLayoutExpand"}]}]})");
    put("timbre",
        R"({"name": "Stamp", "layer": 5, "components": [{"type": "RectTransform"}, {"type": "Button"}]})");
    std::string wide =
        R"({"name": "Cell", "layer": 5, "components": [{"type": "RectTransform"}], "children": [)";
    for (std::size_t i = 0; i + 1 < engine::AssetBundle::kMaxTemplateObjects; ++i)
      wide +=
          std::string(i ? "," : "") +
          R"({"name": "x", "layer": 5, "components": [{"type": "RectTransform"}, {"type": "Image"}]})";
    wide += "]}";
    for (int i = 2; i < cells + 2; ++i) put("c" + std::to_string(i), wide);
  }
  AdsAssetsLoader::removeAtCreation = false;
  auto* l = world.Find("Ads")->AddComponent<AdsAssetsLoader>();
  AdsAssetsLoader::removeAtCreation = true;
  l->link = "http://127.0.0.1:1/";
  l->StartLoading("http://127.0.0.1:1/ads.txt");
  const std::size_t want = bundles ? static_cast<std::size_t>(cells) : 0;
  const double longest = LongestFrame(
      world, [&] { return bundles && l->mainReady && l->content.size() >= want; },
      bundles ? 20000 : 300);
  *placed = l->content.size();
  return longest;
}

void BM_PromotionWideTemplatesPlaced(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t placed = 0;
    state.counters["max_frame_ms"] = Placements(10, true, &placed);
    state.counters["cells"] = static_cast<double>(placed);
  }
}
BENCHMARK(BM_PromotionWideTemplatesPlaced)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_PromotionListOf10000Entries(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t placed = 0;
    state.counters["max_frame_ms"] = Placements(10000, false, &placed);
  }
}
BENCHMARK(BM_PromotionListOf10000Entries)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
