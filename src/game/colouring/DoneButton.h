#pragma once
// DoneButton: binds the done button of the painting UI. Before its first frame
// it listens to its object's Button (or the authored one); a click plays
// `sound` and calls PaintEnd::SwitchToCamera on the same object, which
// finishes the current object only once its painting has started.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "src/audio/PlayAudio.h"

namespace engine {
class Button;
}

namespace Corvale::Fablewick {

void RegisterDoneButtonType();

class DoneButton : public engine::Behaviour {
 public:
  DoneButton() = default;
  DoneButton(const DoneButton&) = default;

  /// What a click does: the sound, then the end of the current object.
  void OnClick();
  void OnStart() override;

  // Authored.
  engine::Ref<engine::Button> button;
  Corvale::Tools::PlayAudio sound;
};

}  // namespace Corvale::Fablewick
