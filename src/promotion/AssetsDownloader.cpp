/*
 * Runs each manifest or bundle request as a frame task over a disk cache. The list task turns a
 * manifest into entries; the bundle task takes one entry, chooses server or cache by version, has
 * the bundle read on a worker and fills the entry in before notifying listeners. Both tasks hold
 * the component through a Ref that they test after each wait, and keep their path registered from
 * Begin to Done so that a second request for it is dropped. OnCreate has to run first, because it
 * sets the cache root that the other paths are built on.
 */
#include "src/promotion/AssetsDownloader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <ctime>
#include <filesystem>

#include "engine/bundle/AssetBundle.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/net/WebRequest.h"
#include "engine/services/Application.h"
#include "engine/services/WorkerPool.h"
#include "src/foundation/PercentEncoding.h"
#include "src/promotion/AdvertContent.h"
#include "src/promotion/FileHandler.h"
#include "src/promotion/PromotionManifest.h"

namespace fs = std::filesystem;

namespace Corvale::Lumora {
namespace {

using Tools::FileHandler;

// Cuts at the last dot only: "a.b.manifest" gives "a.b", and a name without a dot comes back
// whole.
std::string WithoutExtension(const std::string& name) {
  auto dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The server folder of a bundle manifest URL, ending in one "/".
std::string DirectoryOf(const std::string& m) {
  // Runs of slashes are collapsed, so "p//q/x.manifest" gives "p/q/".
  auto slash = m.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : m.substr(0, slash);
  std::string out;
  for (char c : dir)
    if (!(c == '/' && !out.empty() && out.back() == '/')) out += c;
  if (!out.empty() && out.back() == '/') out.pop_back();
  // The collapsing above also shortened the scheme's "://" to ":/"; this puts it back.
  if (auto p = out.find(":/"); p != std::string::npos) out.replace(p, 2, "://");
  return out + "/";
}

// A file URL for a cache path, escaped so that spaces, "%" or "#" in the data
// folder's path read the right file.
std::string FileUrl(const std::string& path) {
  return "file://" + Tools::PercentEncoding::Encode(path, "/");
}

// Last access as fractional days since the epoch. A failed stat gives 0, which makes the file look
// the oldest: CacheClean takes it as expired and TrimCache sorts it first.
double AccessDays(const fs::path& p) {
  struct stat st {};
  if (stat(p.c_str(), &st) != 0) return 0;
  return (static_cast<double>(st.st_atim.tv_sec) + st.st_atim.tv_nsec * 1e-9) / 86400.0;
}

double NowDays() {
  return static_cast<double>(std::time(nullptr)) / 86400.0;
}

// The condition captures the shared pointer, so the request lives at least as long as the wait on
// it.
engine::WaitUntil Until(std::shared_ptr<engine::WebRequest> req) {
  return engine::WaitUntil{[req] { return req->isDone(); }};
}

}  // namespace

std::string AssetsDownloader::FileNameOf(const std::string& path) {
  auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void AssetsDownloader::OnCreate() {
  std::string data = engine::Application::persistentDataPath();
  std::replace(data.begin(), data.end(), '\\', '/');
  assetsCachePath = data + "/" + "Assets" + "/";
  std::error_code ec;
  fs::create_directories(assetsCachePath, ec);
  // Folders a killed run left unpacked; this process's own are in use.
  const std::string mine = "bundle-" + std::to_string(getpid()) + "-";
  // The closing "-" in the prefix keeps process 12 from taking "bundle-123-" for its own. If the
  // folder does not exist, the iterator starts at its end and nothing happens.
  for (const auto& e : fs::directory_iterator(UnpackFolder(), ec))
    if (e.path().filename().string().rfind(mine, 0) != 0) fs::remove_all(e.path(), ec);
  // Offline, old files are kept, since they could not be fetched again.
  if (engine::Application::internetReachability() != engine::NetworkReachability::NotReachable)
    CacheClean(GetCachePath());
}

void AssetsDownloader::CacheClean(const std::string& basePath) {
  std::error_code ec;
  // Files are collected first and removed after the walk, so this directory does not change under
  // its own iterator.
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(basePath, ec)) {
    if (e.is_directory(ec))
      CacheClean(e.path().string());
    else if (e.is_regular_file(ec))
      files.push_back(e.path());
  }
  // Ages are compared in days: with cacheCleanTime at 7, a file last read 7.5 days ago goes and
  // one read 6.9 days ago stays.
  const double now = NowDays();
  for (const auto& f : files)
    if (now - AccessDays(f) > cacheCleanTime) fs::remove(f, ec);
}

std::string AssetsDownloader::UnpackFolder() const {
  // Beside the cache, not in it: no name from the server can reach it.
  std::string root = assetsCachePath;
  while (!root.empty() && root.back() == '/') root.pop_back();
  // With the trailing slashes gone, ".../Assets/" becomes ".../AssetsUnpacked/", a sibling; left
  // in place, they would put the folder inside the cache.
  return root + "Unpacked/";
}

// Adds up cached and unpacked bytes, then deletes cached files from the longest unused on until
// the sum fits. Unpacked files are counted but are not candidates: with a 64 MB cap, 50 MB cached
// and 20 MB unpacked, at least 6 MB of cached files go.
void AssetsDownloader::TrimCache(const std::string& keep) {
  struct File {
    fs::path path;
    std::uintmax_t size;
    double used;
  };
  std::error_code ec;
  std::vector<File> files;
  std::uintmax_t total = 0;
  for (auto it = fs::recursive_directory_iterator(assetsCachePath, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::uintmax_t size = it->file_size(ec);
    files.push_back({it->path(), size, AccessDays(it->path())});
    total += size;
  }
  // Bundles unpacked for use count too; they go when their bundle does.
  for (auto it = fs::recursive_directory_iterator(UnpackFolder(), ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec)) total += it->file_size(ec);
  if (total <= maxCacheBytes) return;
  std::sort(files.begin(), files.end(),
            [](const File& a, const File& b) { return a.used < b.used; });
  for (const auto& f : files) {
    if (total <= maxCacheBytes) break;
    // Compares the files themselves, not the spelling of their paths, so the doubled slash
    // GetCachePath yields for an empty dirCache does not matter. An empty keep protects nothing.
    if (fs::equivalent(f.path, keep, ec)) continue;
    // Only a deletion that succeeded lowers the total; otherwise the loop goes on to the next
    // oldest file.
    if (fs::remove(f.path, ec)) total -= f.size;
  }
}

bool AssetsDownloader::Store(const std::string& file, const std::vector<std::uint8_t>& bytes) {
  if (!cacheWritable_) return false;
  // Trimming could not make room for such a file. This refuses the one file and leaves the cache
  // writable for others.
  if (bytes.size() > maxCacheBytes) {
    engine::Debug::LogError("Not cached, larger than the cache: " + file);
    return false;
  }
  return Stored(file, FileHandler::TryWriteFile(file, bytes));
}

// Common end of Store and of the worker's pair write, run on the component's side. An empty why
// means success.
bool AssetsDownloader::Stored(const std::string& file, const std::string& why) {
  if (!why.empty()) {
    // A full or read-only cache stays so: said once, and no write is tried again.
    if (!cacheWritable_) return false;
    cacheWritable_ = false;
    // Tells the worker as well, so that pair writes already queued are skipped when the failure
    // came from Store.
    writable_->store(false);
    engine::Debug::LogError("The promotion cache cannot be written (" + why +
                            "); adverts are kept in memory only");
    return false;
  }
  TrimCache(file);
  return true;
}

bool AssetsDownloader::Listed(const std::string& path) const {
  return inFlight_.count(path) != 0;
}

// currDown and inFlight_ must hold the same paths. The tasks test Listed first, so a path enters
// each at most once.
void AssetsDownloader::Begin(const std::string& path) {
  currDown.push_back(path);
  inFlight_.insert(path);
}

void AssetsDownloader::Done(const std::string& path) {
  // A path not in flight leaves currDown alone, so a repeated call does nothing.
  if (inFlight_.erase(path) == 0) return;
  // Most often the latest started.
  for (auto it = currDown.end(); it != currDown.begin();)
    if (*--it == path) {
      currDown.erase(it);
      return;
    }
}

AssetsDownloader::Datas AssetsDownloader::LoadManifest(const std::string& manifestText,
                                                       const std::string& source) {
  std::string why;
  auto list = PromotionManifest::ReadList(manifestText, source, why);
  if (!list) {
    engine::Debug::LogError("Promotion manifest " + source + " rejected: " + why);
    auto d = std::make_shared<DownloadDatas>();
    // Present but empty, so ListManifestTask can walk the old list without testing it.
    d->datas.emplace();
    return d;
  }
  return FromList(*list);
}

AssetsDownloader::Datas AssetsDownloader::FromList(const PromotionManifest::List& list) {
  auto d = std::make_shared<DownloadDatas>();
  d->datas.emplace();
  d->version = list.version;
  for (const auto& e : list.entries) {
    auto b = std::make_shared<BundleDatas>();
    b->name = e.name;
    b->value = e.value;
    d->datas->push_back(b);
  }
  return d;
}

// Unreadable text counts as version -1, the same value GetVersionFile gives for an absent file.
std::int32_t AssetsDownloader::GetVersionText(const std::string& manifestText) {
  std::string why;
  return PromotionManifest::ReadVersionText(manifestText, why).value_or(-1);
}

std::int32_t AssetsDownloader::GetVersionFile(const std::string& manifestPath) {
  std::error_code ec;
  // An absent manifest is the normal first run and gives -1 without a log line; only a file that
  // is there but unreadable is logged.
  if (!fs::is_regular_file(manifestPath, ec)) return -1;
  std::string why;
  auto v = PromotionManifest::ReadVersionText(FileHandler::ReadFile(manifestPath), why);
  if (!v) engine::Debug::LogError("Cached manifest " + manifestPath + " rejected: " + why);
  return v.value_or(-1);
}

// Strictly greater: server 5 against cached 4 is newer, 5 against 5 is not, and 5 with nothing
// cached is, because it is compared with -1.
bool AssetsDownloader::DownManifestNewer(const std::string& textNewFile,
                                         const std::string& filename) {
  return GetVersionText(textNewFile) > GetVersionFile(GetCachePath() + filename);
}

// Takes the version from the manifest cached beside the bundle, so BundleTask must call it after
// the pair is written and correct the version itself if it was not.
bool AssetsDownloader::SetDataBundle(BundleDatas& datas, const std::string& pathFile,
                                     const std::shared_ptr<engine::AssetBundle>& bundle) {
  datas.bundle = bundle;
  datas.isDone = true;
  datas.version = GetVersionFile(pathFile + ".manifest");
  // The first asset name containing ".prefab" wins; with none, mainAssetPrefab keeps its earlier
  // value.
  for (const auto& n : bundle->GetAllAssetNames())
    if (n.find(".prefab") != std::string::npos) {
      datas.mainAssetPrefab = n;
      break;
    }
  return true;
}

void AssetsDownloader::DownloadListManifest(const std::string& pathMainManifest, Datas datas) {
  StartCoroutine(ListManifestTask(engine::Ref<AssetsDownloader>(this), pathMainManifest, datas));
}

void AssetsDownloader::DownloadBundleManifest(const std::string& pathManifest, Datas datas) {
  StartCoroutine(BundleTask(engine::Ref<AssetsDownloader>(this), pathManifest, datas, nullptr));
}

void AssetsDownloader::DownloadBundleManifest(const std::string& pathManifest, Datas datas,
                                              std::shared_ptr<BundleDatas> entry) {
  StartCoroutine(
      BundleTask(engine::Ref<AssetsDownloader>(this), pathManifest, datas, std::move(entry)));
}

// Parameters are taken by value because the task outlives the call that started it.
engine::FrameTask AssetsDownloader::ListManifestTask(engine::Ref<AssetsDownloader> self,
                                                     std::string path, Datas given) {
  if (self->Listed(path)) co_return;
  self->Begin(path);
  const std::string name = FileNameOf(path);
  std::string error;
  std::shared_ptr<engine::WebRequest> req;
  // The name becomes part of a cache path, so it is checked before anything is requested; a
  // refused one goes straight to the failure answer.
  if (!PromotionManifest::SafeFileName(name)) {
    error = "refused manifest file name \"" + name + "\"";
  } else {
    req = engine::WebRequest::Get(path);
    auto wait = Until(req);
    co_yield wait;
    if (!self) co_return;
    error = req->error();
    if (error.empty() && req->text().empty()) error = "empty answer";
  }
  const std::string cached = self->GetCachePath() + name;
  std::optional<PromotionManifest::List> parsed;
  if (error.empty()) {
    std::string why;
    parsed = PromotionManifest::ReadList(req->text(), path, why);
    if (!parsed) error = "malformed manifest (" + why + ")";
  }
  if (error.empty()) {
    const std::string text = req->text();
    Datas d = FromList(*parsed);
    // Must come before Store, which overwrites the cached version compared here.
    d->shouldUpdate = self->DownManifestNewer(text, name);
    if (d->shouldUpdate) {
      // Bundles dropped from the list lose their cached files: if the old list holds A and B and
      // the new one A and C, then B and B.manifest are removed.
      Datas old = self->LoadManifest(FileHandler::ReadFile(cached), cached);
      for (const auto& o : *old->datas) {
        bool kept = std::any_of(d->datas->begin(), d->datas->end(),
                                [&](const auto& e) { return e->name == o->name; });
        if (kept) continue;
        std::error_code ec;
        fs::remove(self->GetCachePath() + o->name + ".manifest", ec);
        fs::remove(self->GetCachePath() + o->name, ec);
      }
      self->Store(cached, req->data());
    }
    req.reset();
    // Released before the notice, so a listener can request the same path again at once.
    self->Done(path);
    self->downloadPartCompleted.Invoke(path, d);
    co_return;
  }
  engine::Debug::LogError(error + " " + path);
  self->Done(path);
  Datas answer;
  if (given) {
    // The caller's own object goes back with its count raised, so tries adds up when the same
    // datas is passed at each retry. Without one, the cached list is the answer.
    given->tries++;
    answer = given;
  } else if (PromotionManifest::SafeFileName(name)) {
    answer = self->LoadManifest(FileHandler::ReadFile(cached), cached);
  } else {
    answer = std::make_shared<DownloadDatas>();
    answer->datas.emplace();
  }
  self->downloadFailed.Invoke(path, answer);
}

// Releases the path before notifying, so a listener can retry from its handler. Listeners may
// destroy the component, so callers return right after this.
void AssetsDownloader::BundleFailed(const std::string& path, const std::string& message,
                                    const std::string& error, const Datas& datas) {
  engine::Debug::LogError(message);
  engine::Debug::LogError(error);
  Done(path);
  downloadFailed.Invoke(path, datas);
}

namespace {

// Writes a bundle and its manifest into the cache on a worker (a bundle may
// be 32 MB, too much for a frame): the bundle first, its manifest only then.
// One worker, so writes happen in order and one queued after a failed one is
// not tried (writable is the downloader's, shared with the worker).
struct PairWrite {
  // Publishes the other two fields: the worker sets them before the release store, and BundleTask
  // reads them only after an acquiring load sees true.
  std::atomic<bool> done{false};
  bool skipped = false;
  std::string why;
};

std::shared_ptr<PairWrite> WritePair(const std::shared_ptr<engine::WebRequest>& req,
                                     std::vector<std::uint8_t> manifest, std::string file,
                                     std::shared_ptr<std::atomic<bool>> writable) {
  auto w = std::make_shared<PairWrite>();
  // Points at the body but shares ownership of the request, so the bytes are not copied and
  // outlast the worker's use.
  std::shared_ptr<const std::vector<std::uint8_t>> bytes(req, &req->data());
  if (!engine::WorkerPool::Named("cache writes", 1)
           .Post([w, bytes, manifest = std::move(manifest), file = std::move(file), writable] {
             if (!writable->load()) {
               w->skipped = true;
             } else {
               w->why = FileHandler::TryWriteFile(file, *bytes);
               // Versions are read from the manifest. If the bundle write fails, the old manifest
               // still shows the old version, and the new bundle does not pass for cached.
               if (w->why.empty()) w->why = FileHandler::TryWriteFile(file + ".manifest", manifest);
               if (!w->why.empty()) writable->store(false);
             }
             w->done.store(true, std::memory_order_release);
           })) {
    // The job will never run, so the result is completed here; otherwise the waiting task would
    // never resume.
    w->why = "no worker thread";
    w->done.store(true, std::memory_order_release);
  }
  return w;
}

// The frame in which a bundle was last handed over: one a frame, so a frame
// instantiates at most one placement.
int& LastHandOver() {
  static int frame = -1;
  return frame;
}

struct BundleRead {
  std::shared_ptr<engine::AssetBundle> bundle;
  std::string why;
};

// Reads a request's body as a bundle on the bundle worker, with the adverts'
// rules, then waits for a frame in which no other bundle was handed over.
engine::FrameTask ReadAndWaitTurn(std::shared_ptr<engine::WebRequest> req, std::string unpackInto,
                                  std::shared_ptr<BundleRead> out) {
  // The bytes stay with the request, which the job holds.
  std::shared_ptr<const std::vector<std::uint8_t>> bytes(req, &req->data());
  // Unpacked files may take half of the cache's cap, 32 MB at the default of 64 MB.
  auto pending = engine::AssetBundle::ReadAsync(
      bytes, req->url(), AdvertContent::Rules(unpackInto, AssetsDownloader::maxCacheBytes / 2));
  engine::WaitUntil read{[pending] { return pending.isDone(); }};
  co_yield read;
  engine::WaitWhile turn{[] { return LastHandOver() == engine::Time::frameCount(); }};
  // Several tasks can see the same frame as free; one resumed earlier in it may have claimed it,
  // so the test is repeated after the wait.
  do {
    co_yield turn;
  } while (LastHandOver() == engine::Time::frameCount());
  // No wait lies between the test and this claim, so no other task can slip in.
  LastHandOver() = engine::Time::frameCount();
  out->bundle = pending.Take(&out->why);
}

}  // namespace

engine::FrameTask AssetsDownloader::BundleTask(engine::Ref<AssetsDownloader> self, std::string path,
                                               Datas d, std::shared_ptr<BundleDatas> b) {
  if (self->Listed(path)) co_return;
  self->Begin(path);
  const std::string stem = WithoutExtension(FileNameOf(path));
  // A caller's entry is used only if its name matches the path; otherwise the list is searched.
  if (b && b->name != stem) b = nullptr;
  if (!b && d && d->datas)
    for (const auto& e : *d->datas)
      if (e && e->name == stem) {
        b = e;
        break;
      }
  if (!b || !PromotionManifest::SafeFileName(b->name)) {
    self->BundleFailed(path, path, "no bundle of that name in the list", d);
    co_return;
  }
  const std::string k = self->GetCachePath();
  const std::string server = DirectoryOf(path);
  // With neither flag set, the cached bundle is used without asking the server. Datas must not be
  // null even when an entry is passed, since it is read here.
  bool fromCache = !d->shouldUpdate && !b->shouldUpdate;
  if (!fromCache) {
    // Counts attempts at the server only; reads from the cache do not raise it.
    b->tries++;
    auto req = engine::WebRequest::Get(path);
    auto wait = Until(req);
    co_yield wait;
    if (!self) co_return;
    if (!req->error().empty()) {
      self->BundleFailed(path, path, req->error(), d);
      co_return;
    }
    const std::string text = req->text();
    std::string why;
    if (!PromotionManifest::ReadVersionText(text, why)) {
      self->BundleFailed(path, path, "malformed manifest (" + why + ")", d);
      co_return;
    }
    // The flag stays set after a failed download, so a retry skips the comparison. On the first
    // attempt, equal versions send the task on to the cached copy below.
    if (!b->shouldUpdate) {
      b->shouldUpdate = self->DownManifestNewer(text, b->name + ".manifest");
      fromCache = !b->shouldUpdate;
    }
    if (!fromCache) {
      // Copied because the request is released before the bundle download, while the manifest is
      // written only after it.
      const std::vector<std::uint8_t> manifestBytes = req->data();
      req.reset();
      std::error_code ec;
      // Read now, since the pair write replaces this manifest.
      if (fs::is_regular_file(k + b->name + ".manifest", ec))
        b->oldVersion = self->GetVersionFile(k + b->name + ".manifest");
      auto breq = engine::WebRequest::Get(server + b->name);
      auto wait2 = Until(breq);
      co_yield wait2;
      if (!self) co_return;
      if (!breq->error().empty()) {
        self->BundleFailed(path, server + b->name, breq->error(), d);
        co_return;
      }
      auto read = std::make_shared<BundleRead>();
      co_yield ReadAndWaitTurn(breq, self->UnpackFolder(), read);
      if (!self) co_return;
      // The cache takes the new bundle and its manifest only once the bundle
      // reads: a failed or corrupt download leaves the old pair whole.
      auto bundle = read->bundle;
      if (!bundle) {
        self->BundleFailed(path, server + b->name, "the answer is no asset bundle: " + read->why,
                           d);
        co_return;
      }
      // A cache that cannot take the pair leaves the older one whole; the
      // bundle is used from memory all the same (no fetching it again).
      bool cached = false;
      if (self->cacheWritable() && breq->data().size() > maxCacheBytes) {
        engine::Debug::LogError("Not cached, larger than the cache: " + k + b->name);
      } else if (self->cacheWritable()) {
        auto write = WritePair(breq, manifestBytes, k + b->name, self->writable_);
        engine::WaitUntil written{[write] { return write->done.load(std::memory_order_acquire); }};
        co_yield written;
        if (!self) co_return;
        // A skipped write is not reported again: the failure that caused the skipping is logged
        // through Stored.
        cached = !write->skipped && self->Stored(k + b->name, write->why);
      }
      self->SetDataBundle(*b, k + b->name, bundle);
      // Kept in memory only: its version is the new manifest's, not the cached one's.
      if (!cached)
        b->version = self->GetVersionText(std::string(manifestBytes.begin(), manifestBytes.end()));
      breq.reset();
      self->Done(path);
      self->downloadPartCompleted.Invoke(path, d);
      co_return;
    }
  }
  // Cached bundles are read through the same request type as downloads, so both go through
  // ReadAndWaitTurn.
  auto creq = engine::WebRequest::Get(FileUrl(k + b->name));
  auto wait3 = Until(creq);
  co_yield wait3;
  if (!self) co_return;
  if (!creq->error().empty()) {
    self->BundleFailed(path, path, creq->error(), d);
    co_return;
  }
  auto read = std::make_shared<BundleRead>();
  co_yield ReadAndWaitTurn(creq, self->UnpackFolder(), read);
  if (!self) co_return;
  auto bundle = read->bundle;
  if (!bundle) {
    self->BundleFailed(path, path, "the cached bundle is no asset bundle: " + read->why, d);
    co_return;
  }
  self->SetDataBundle(*b, k + b->name, bundle);
  // Equal versions tell listeners that this bundle was not updated.
  b->oldVersion = b->version;
  // Listeners run while the path is still listed: a request they make for it is dropped.
  self->downloadPartCompleted.Invoke(path, d);
  // A listener may have destroyed the component during the notice.
  if (self) self->Done(path);
}

}  // namespace Corvale::Lumora
