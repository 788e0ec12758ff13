#pragma once
// PlayPauseButton: the picture of a video panel's play/pause toggle.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace Corvale::Lumora {

class PlayPauseButton : public engine::Behaviour {
 public:
  PlayPauseButton() = default;
  PlayPauseButton(const PlayPauseButton&) = default;

  std::shared_ptr<engine::Sprite> playButton;
  std::shared_ptr<engine::Sprite> pauseButton;
  engine::Ref<engine::Image> img;

  /// The video paused: the button offers play.
  void OnPause();
  /// The video plays: the button offers pause.
  void OnPlay();
  void OnCreate() override;
};

}  // namespace Corvale::Lumora
