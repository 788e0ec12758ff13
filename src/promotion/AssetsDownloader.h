#pragma once
// AssetsDownloader: fetches the promotion module's manifests and asset
// bundles from the promotion server into a cache under the persistent data
// folder ("Assets"), and answers from the cache when the server's copy is not
// newer or cannot be reached. One shared instance; every download is a frame
// task on it, and callers learn the outcome through downloadPartCompleted and
// downloadFailed (path, DownloadDatas). It never retries by itself.
//
// Safety: names from the server never leave the cache folder (a refused name
// is one line and its entry is skipped); malformed manifests are rejected;
// downloads are capped (WebRequest limits), the cache with the folder its
// bundles are unpacked into is capped at maxCacheBytes (least recently used
// files go first), and cached files are replaced only once a download is
// complete and, for bundles, readable. Bundles are read on a worker with the
// rules of AdvertContent, and handed over at most one a frame. A cache that
// cannot be written is said once (one line); the bundles are then used from
// memory and nothing more is written to it.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/FrameTask.h"
#include "src/foundation/MonoSingleton.h"
#include "src/promotion/PromotionManifest.h"

namespace engine {
class AssetBundle;
class WebRequest;
}  // namespace engine

namespace Corvale::Lumora {

class AssetsDownloader : public Tools::MonoSingleton<AssetsDownloader> {
 public:
  static constexpr const char* kFullTypeName = "Corvale.Lumora.AssetsDownloader";

  class BundleDatas {
   public:
    std::int32_t tries = 0;
    std::string name;
    bool isDone = false;
    std::int32_t oldVersion = 0;
    std::int32_t version = 0;
    bool shouldUpdate = false;
    std::string mainAssetPrefab;
    std::int32_t value = 0;
    std::shared_ptr<engine::AssetBundle> bundle;
  };

  class DownloadDatas {
   public:
    std::int32_t version = -1;
    bool shouldUpdate = false;
    /// Empty (no array) for a new state; set by every parsed manifest.
    std::optional<std::vector<std::shared_ptr<BundleDatas>>> datas;
    std::int32_t tries = 0;
  };

  using Datas = std::shared_ptr<DownloadDatas>;
  using Notice = engine::Event<void(const std::string&, const Datas&)>;

  static inline std::int32_t maxTries = 20;
  static inline float delayTries = 2.0f;
  static inline std::int32_t manifestHeader = 4;
  static inline std::int32_t bundleInfosSize = 4;
  /// The cache never grows past this many bytes.
  static inline std::uint64_t maxCacheBytes = 64ull * 1024 * 1024;

  AssetsDownloader() = default;
  AssetsDownloader(const AssetsDownloader&) = default;

  std::string assetsCachePath = "Assets";
  std::string dirCache;
  std::int32_t cacheCleanTime = 7;
  Notice downloadCompleted;
  Notice downloadPartCompleted;
  Notice downloadFailed;
  std::vector<std::string> currDown;

  void SetDirectoryCache(const std::string& dir) { dirCache = dir; }
  std::string GetCachePath() const { return assetsCachePath + dirCache + "/"; }

  /// Starts the list-manifest task; datas may be null.
  void DownloadListManifest(const std::string& pathMainManifest, Datas datas);
  /// Starts the bundle task for the bundle manifest at pathManifest, listed in datas.
  void DownloadBundleManifest(const std::string& pathManifest, Datas datas);
  /// The same for an entry of datas the caller already holds (no search, so
  /// starting a task for every entry of a list is linear).
  void DownloadBundleManifest(const std::string& pathManifest, Datas datas,
                              std::shared_ptr<BundleDatas> entry);

  /// Deletes the least recently used files of the cache root (never keep)
  /// until the cache holds at most maxCacheBytes.
  void TrimCache(const std::string& keep = "");
  /// The part of a URL or path after its last "/".
  static std::string FileNameOf(const std::string& path);
  /// Where bundles are unpacked while they are loaded (counted in the cache's cap).
  std::string UnpackFolder() const;
  /// False once a write to the cache failed (said once).
  bool cacheWritable() const { return cacheWritable_ && writable_->load(); }
  /// Writes bytes as a cache file and trims the cache; false (and from then
  /// on false without trying) once a write failed, said in one line.
  bool Store(const std::string& file, const std::vector<std::uint8_t>& bytes);

  void OnCreate() override;

 private:
  static engine::FrameTask ListManifestTask(engine::Ref<AssetsDownloader> self, std::string path,
                                            Datas datas);
  static engine::FrameTask BundleTask(engine::Ref<AssetsDownloader> self, std::string path,
                                      Datas datas, std::shared_ptr<BundleDatas> entry);
  void BundleFailed(const std::string& path, const std::string& message, const std::string& error,
                    const Datas& datas);
  Datas LoadManifest(const std::string& manifestText, const std::string& source);
  static Datas FromList(const PromotionManifest::List& list);
  std::int32_t GetVersionText(const std::string& manifestText);
  std::int32_t GetVersionFile(const std::string& manifestPath);
  bool DownManifestNewer(const std::string& textNewFile, const std::string& filename);
  bool SetDataBundle(BundleDatas& datas, const std::string& pathFile,
                     const std::shared_ptr<engine::AssetBundle>& bundle);
  void CacheClean(const std::string& basePath);
  /// Takes the result of a cache write: trims the cache, or says once that it cannot be written.
  bool Stored(const std::string& file, const std::string& why);
  bool Listed(const std::string& path) const;
  void Begin(const std::string& path);
  void Done(const std::string& path);

  bool cacheWritable_ = true;
  /// The same, shared with the worker writing bundles into the cache.
  std::shared_ptr<std::atomic<bool>> writable_ = std::make_shared<std::atomic<bool>>(true);
  std::unordered_set<std::string> inFlight_;  // currDown, for a lookup that does not walk it
};

}  // namespace Corvale::Lumora
