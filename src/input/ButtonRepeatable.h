#pragma once
// ButtonRepeatable: a UI button that also reports when a pointer goes down on
// it and when it comes up or leaves, so a listener can act for as long as the
// button is held. Each handler first does what the button does.
#include "engine/assets/UIEvent.h"
#include "engine/ui/Button.h"

namespace Corvale::Tools {

void RegisterInputTypes();

class ButtonRepeatable : public engine::Button {
 public:
  ButtonRepeatable() = default;
  ButtonRepeatable(const ButtonRepeatable&) = default;

  engine::UIEvent onPointerDown;
  /// Also called when the pointer leaves the button: leaving ends a hold.
  engine::UIEvent onPointerUp;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  /// With hoverIsPress, an entering pointer presses the button in full.
  void OnPointerEnter(engine::PointerEventData& eventData) override;
  void OnPointerExit(engine::PointerEventData& eventData) override;

  bool hoverIsPress() const { return hoverIsPress_; }
  void hoverIsPress(bool on) { hoverIsPress_ = on; }

 private:
  friend void RegisterInputTypes();
  bool hoverIsPress_ = false;
};

}  // namespace Corvale::Tools
