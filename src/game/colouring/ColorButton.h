#pragma once
// ColorButton: one palette button. Before its first frame it tints its image
// with its colour, binds OnClick to its button's click and, as the default
// button, selects its colour. A click first cancels every press in progress
// (no part fills with the colour being left), then selects the colour; when
// another colour is selected later, onDeselect plays once. Every tap of the
// button plays `sound`, the colour already selected or not; the default
// selection before the first frame is silent.
#include <string>

#include "engine/core/Component.h"
#include "src/audio/PlayAudio.h"
#include "src/foundation/DataEnum_Animation.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace Corvale::Fablewick {

class ColorButton : public engine::Behaviour {
 public:
  ColorButton() = default;
  ColorButton(const ColorButton&) = default;

  /// Cancels all pointers; selects colorToUse unless it is already selected,
  /// plays onClick and waits (on the shared holder) for the next change of
  /// colour to play onDeselect. The wait ends quietly if this button goes.
  void OnClick();

  void OnStart() override;

  // Authored.
  bool defaultButton = false;
  std::string colorToUse;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Button> button;
  Corvale::Tools::DataEnum_Animation onClick;
  Corvale::Tools::DataEnum_Animation onDeselect;
  Corvale::Tools::PlayAudio sound;
};

}  // namespace Corvale::Fablewick
