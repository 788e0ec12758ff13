/*
 * Points a video player at a cached clip before the base class loads the rest, with a bounded
 * number of new downloads when no clip is found.
 */
#include "src/promotion/VideoPlayerResources.h"

#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/video/VideoPlayer.h"
#include "src/foundation/GameActions.h"

namespace Corvale::Lumora {

void VideoPlayerResources::OnEnable() {
  AssetsResources::OnEnable();
  // The flag is set even if no player is found, so the search runs once.
  if (!init) {
    vp = engine::Ref<engine::VideoPlayer>(
        Tools::GameActions::GetComponentHierarchy<engine::VideoPlayer>(transform()));
    init = true;
  }
}

void VideoPlayerResources::Load() {
  if (!init) VideoPlayerResources::OnEnable();
  const std::string k = CacheFolder();
  for (const auto& f : files) {
    std::error_code ec;
    // The error_code overload makes a failed file query count as a missing clip instead of
    // throwing.
    if (f.find(".mp4") == std::string::npos || !std::filesystem::is_regular_file(k + f, ec))
      continue;
    if (vp) {
      vp->source = engine::VideoSource::Url;
      vp->url(k + f);
    }
    redownloads_ = 0;
    AssetsResources::Load();
    return;
  }
  // Misses one to three each ask for a download; the fourth does not, until a hit resets the
  // count.
  if (redownloads_ < maxRedownloads) {
    ++redownloads_;
    Redownload();
  }
  AssetsResources::Load();
}

}  // namespace Corvale::Lumora
