/*
 * Fetches a cell's files one after another into the download cache and signals progress through
 * onReload and onLoad. VersionDifference either loads at once or goes through Redownload, which
 * deletes the cached copies and starts the Download coroutine; that ends in the virtual Load, so a
 * subclass can add its own step there. On an inactive object the request waits in mustRedownload
 * until OnEnable starts it.
 */
#include "src/promotion/AssetsResources.h"

#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/WebRequest.h"
#include "src/promotion/AssetsDownloader.h"
#include "src/promotion/PromotionManifest.h"

namespace Corvale::Lumora {
namespace {

std::string Unescaped(const std::string& url) {
  std::string why;
  const engine::CurlLibrary* curl = engine::CurlLibrary::Get(why);
  if (!curl) return url;
  int n = 0;
  char* raw = curl->easy_unescape(nullptr, url.c_str(), static_cast<int>(url.size()), &n);
  if (!raw) return url;
  // The decoded text may hold a zero byte (from %00), so its length comes from n, not from a
  // terminator.
  std::string out(raw, static_cast<std::size_t>(n));
  curl->free(raw);
  // A decoded control character must not split the log line.
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  return out;
}

}  // namespace

std::string AssetsResources::CacheFolder() {
  AssetsDownloader* d = AssetsDownloader::Instance();
  return d ? d->GetCachePath() : std::string();
}

void AssetsResources::VersionDifference(bool d) {
  mustRedownload = d;
  if (d)
    Redownload();
  else
    Load();
}

void AssetsResources::OnEnable() {
  if (mustRedownload) StartDownload();
}

void AssetsResources::StartDownload() {
  StartCoroutine(Download(engine::Ref<AssetsResources>(this)));
}

void AssetsResources::Redownload() {
  loaded = false;
  mustRedownload = true;
  onReload.Invoke();
  const std::string k = CacheFolder();
  for (const auto& f : files) {
    if (!PromotionManifest::SafeFileName(f)) continue;
    std::error_code ec;
    // With ec a file that is missing or cannot be removed throws nothing, and the loop goes on.
    std::filesystem::remove(k + f, ec);
  }
  if (gameObject()->activeInHierarchy()) StartDownload();
}

void AssetsResources::Load() {
  loaded = true;
  onLoad.Invoke();
}

engine::FrameTask AssetsResources::Download(engine::Ref<AssetsResources> self) {
  if (self->started) co_return;
  co_yield engine::NextFrame{};
  // The object may be destroyed while the coroutine is suspended, so self is tested again after
  // each yield.
  if (!self) co_return;
  self->started = true;
  // A copy, since the member can change while the loop waits across frames.
  const std::vector<std::string> files = self->files;
  for (const auto& f : files) {
    if (!PromotionManifest::SafeFileName(f)) {
      engine::Debug::LogError("Refused advert file name \"" + f + "\"");
      continue;
    }
    auto req = engine::WebRequest::Get(self->link + f);
    engine::WaitUntil wait{[req] { return req->isDone(); }};
    co_yield wait;
    if (!self) co_return;
    if (req->error().empty()) {
      self->mustRedownload = false;
      if (AssetsDownloader* d = AssetsDownloader::Instance())
        d->Store(CacheFolder() + f, req->data());
    } else {
      engine::Debug::LogError("Couldn't load file " + Unescaped(req->url()));
    }
  }
  self->started = false;
  self->Load();
}

}  // namespace Corvale::Lumora
