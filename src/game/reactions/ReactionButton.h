#pragma once
// ReactionButton: one button of the free-play row. Before its first frame it
// binds OnClick to its button's click (the ButtonRepeatable on its object
// when none is authored) and, as the default button, selects its mode. A
// click cancels every press in progress, then selects the mode; when another
// mode is selected later, onDeselect plays once. Every tap of the button
// plays `sound`, the mode already chosen or not; the default selection before
// the first frame is silent.
#include "engine/core/Component.h"
#include "src/audio/PlayAudio.h"
#include "src/foundation/DataEnum_Animation.h"
#include "src/game/reactions/Reactions.h"

namespace engine {
class Button;
}

namespace Corvale::Fablewick {

class ReactionButton : public engine::Behaviour {
 public:
  ReactionButton() = default;
  ReactionButton(const ReactionButton&) = default;

  /// Cancels all pointers; selects action unless it is already the mode,
  /// plays onClick and waits (on the shared holder) for the next change of
  /// mode to play onDeselect. The wait ends quietly if this button goes.
  void OnClick();

  void OnStart() override;

  // Authored.
  bool defaultButton = false;
  engine::Ref<engine::Button> button;
  Corvale::Tools::DataEnum_Animation onClick;
  Corvale::Tools::DataEnum_Animation onDeselect;
  Reactions::Actions action = Reactions::Actions::None;
  Corvale::Tools::PlayAudio sound;
};

}  // namespace Corvale::Fablewick
