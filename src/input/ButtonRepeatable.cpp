/*
 * Passes each pointer event to the base button first, then fires the matching UI event.
 */
#include "src/input/ButtonRepeatable.h"

namespace Corvale::Tools {

void ButtonRepeatable::OnPointerDown(engine::PointerEventData& e) {
  Button::OnPointerDown(e);
  onPointerDown.Invoke();
}

void ButtonRepeatable::OnPointerUp(engine::PointerEventData& e) {
  Button::OnPointerUp(e);
  onPointerUp.Invoke();
}

void ButtonRepeatable::OnPointerEnter(engine::PointerEventData& e) {
  Button::OnPointerEnter(e);
  // Calls this class's own override, so onPointerDown fires as well.
  if (hoverIsPress_) OnPointerDown(e);
}

// Fires without a preceding press too, so listeners must accept an unmatched up.
void ButtonRepeatable::OnPointerExit(engine::PointerEventData& e) {
  Button::OnPointerExit(e);
  onPointerUp.Invoke();
}

}  // namespace Corvale::Tools
