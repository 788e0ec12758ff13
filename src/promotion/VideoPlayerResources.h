#pragma once
// VideoPlayerResources: AssetsResources for a cell with a video: Load()
// points the first video player of its hierarchy at the first cached ".mp4"
// of files. A clip missing from the cache asks for a fresh download, at most
// maxRedownloads times in a row, so a clip the server never gives does not
// make it fetch for ever.
#include "engine/core/Object.h"
#include "src/promotion/AssetsResources.h"

namespace engine {
class VideoPlayer;
}

namespace Corvale::Lumora {

class VideoPlayerResources : public AssetsResources {
 public:
  static constexpr int maxRedownloads = 3;

  VideoPlayerResources() = default;
  VideoPlayerResources(const VideoPlayerResources&) = default;

  engine::Ref<engine::VideoPlayer> vp;
  bool init = false;

  void OnEnable() override;
  void Load() override;

 private:
  int redownloads_ = 0;
};

}  // namespace Corvale::Lumora
