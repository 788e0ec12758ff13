#pragma once
// AlbumBin: the album's bin, safe against a stray tap. The first tap arms it
// (it shakes, shows armedSprite and plays armSound); only a second tap while
// armed, within armedTime seconds, deletes the shown picture (galerie's
// RemoveImage, with deleteSound). A press anywhere else, the time running out
// or the bin being switched off (the album closing) disarms it.
//
// Bind Tap to the bin button's click. Presses are watched each frame, so a
// tap on another button disarms before that button acts.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "src/audio/PlayAudio.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace Corvale::Fablewick {

class Galerie;

class AlbumBin : public engine::Behaviour {
 public:
  AlbumBin() = default;
  AlbumBin(const AlbumBin& o);

  /// A tap on the bin: arms it, or deletes when it is armed.
  void Tap();
  bool Armed() const { return armed_; }

  void OnStart() override;
  void OnUpdate() override;
  void OnDisable() override;

  // Authored.
  engine::Ref<Galerie> galerie;
  std::shared_ptr<engine::Sprite> armedSprite;
  /// Seconds the bin stays armed.
  float armedTime = 3;
  Corvale::Tools::PlayAudio armSound;
  Corvale::Tools::PlayAudio deleteSound;

 private:
  void Disarm();
  /// Whether a press went down this frame anywhere but on the bin.
  bool PressedElsewhere();

  engine::Ref<engine::Image> image_;
  std::shared_ptr<engine::Sprite> idleSprite_;
  bool armed_ = false;
  float armedAt_ = 0;
  /// Game time the shake started; negative when still.
  float shakeFrom_ = -1;
};

}  // namespace Corvale::Fablewick
