#pragma once
// VideoPlayerToRawImage: a video panel. The picture of the video player on
// its object is shown in the raw image beside it, with a play/pause toggle.
// Prepare() hides the panel's content and makes the image transparent until
// the video is prepared; Play() before that plays once it is; Play() toggles
// play and pause. With shutOtherInstancesOnPlay, starting one panel hides
// (and stops) every other. Disabling hides.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class RawImage;
class Slider;
class VideoPlayer;
}  // namespace engine

namespace Corvale::Lumora {

class PlayPauseButton;

class VideoPlayerToRawImage : public engine::Behaviour {
 public:
  VideoPlayerToRawImage() = default;
  VideoPlayerToRawImage(const VideoPlayerToRawImage& o);

  /// Every live panel, in creation order.
  static std::vector<engine::Ref<VideoPlayerToRawImage>>& instances();

  bool shutOtherInstancesOnPlay = true;
  engine::Ref<engine::VideoPlayer> vp;
  engine::Ref<engine::RawImage> ri;
  engine::Ref<engine::Slider> slider;
  std::vector<engine::Ref<engine::Transform>> items;
  engine::Ref<PlayPauseButton> button;
  bool init = false;
  bool ready = false;
  bool play = false;

  void ShowAndPlay();
  void Prepare();
  void Play();
  void Hide();

  void OnCreate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Init();
  void Assign();
};

}  // namespace Corvale::Lumora
