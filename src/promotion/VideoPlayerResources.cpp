/*
 * Adds a clip check to the base class's download cycle. Redownload starts a download that ends in
 * this Load again, so a missing clip goes round the loop until it is found or the redownloads_
 * budget is spent.
 */
#include "src/promotion/VideoPlayerResources.h"

#include <filesystem>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/video/VideoPlayer.h"
#include "src/foundation/GameActions.h"
#include "src/promotion/PromotionManifest.h"

namespace Corvale::Lumora {

void VideoPlayerResources::OnEnable() {
  AssetsResources::OnEnable();
  if (!init) {
    vp = engine::Ref<engine::VideoPlayer>(
        Tools::GameActions::GetComponentHierarchy<engine::VideoPlayer>(transform()));
    init = true;
  }
}

void VideoPlayerResources::Load() {
  // Load can run before the object was ever enabled, and vp is looked up only in OnEnable.
  if (!init) VideoPlayerResources::OnEnable();
  const std::string k = CacheFolder();
  for (const auto& f : files) {
    if (f.find(".mp4") == std::string::npos) continue;
    // Names come from the bundle: one that could leave the cache folder is refused.
    if (!PromotionManifest::SafeFileName(f)) {
      engine::Debug::LogError("Refused advert clip name \"" + f + "\"");
      continue;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(k + f, ec)) continue;
    if (vp) {
      vp->source = engine::VideoSource::Url;
      vp->url(k + f);
    }
    // A found clip restores the full budget, so only failures in a row count.
    redownloads_ = 0;
    AssetsResources::Load();
    return;
  }
  if (redownloads_ < maxRedownloads) {
    ++redownloads_;
    Redownload();
  }
  AssetsResources::Load();
}

}  // namespace Corvale::Lumora
