/*
 * Turns pointer events and the enabled state into one of four states and fades the target graphic
 * to that state's colour. The pointer handlers update the inside and down flags, then
 * EvaluateAndTransition reads them back through currentSelectionState. A derived widget that
 * overrides a handler or OnEnable must call the base version, or the flags and tint fall behind.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

void Selectable::interactable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  // Drops a press under way, so turning interactable on again before the release does not show
  // Pressed.
  if (!on) isPointerDown_ = false;
  EvaluateAndTransition(false);
}

Selectable::SelectionState Selectable::currentSelectionState() const {
  // Disabled outranks the pointer flags. A press dragged outside shows Normal, and Pressed again
  // if it returns before the release.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (isPointerDown_ && isPointerInside_) return SelectionState::Pressed;
  if (isPointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::OnCreate() {
  if (!targetGraphic) targetGraphic = Ref<Graphic>(gameObject()->GetComponent<Graphic>());
}

void Selectable::OnEnable() {
  EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
  isPointerDown_ = false;
  isPointerInside_ = false;
  // Applied at once, whatever the transition setting and without colorMultiplier.
  if (Graphic* g = targetGraphic.get()) g->CrossFadeColor(colors.normalColor, 0, true, true);
}

void Selectable::EvaluateAndTransition(bool instant) {
  if (transition != Transition::ColorTint) return;
  // Finds a graphic that was added after OnCreate.
  if (!targetGraphic) targetGraphic = Ref<Graphic>(gameObject()->GetComponent<Graphic>());
  Graphic* g = targetGraphic.get();
  if (!g) return;
  Color c;
  switch (currentSelectionState()) {
    case SelectionState::Highlighted:
      c = colors.highlightedColor;
      break;
    case SelectionState::Pressed:
      c = colors.pressedColor;
      break;
    case SelectionState::Disabled:
      c = colors.disabledColor;
      break;
    case SelectionState::Normal:
    default:
      c = colors.normalColor;
      break;
  }
  g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0 : colors.fadeDuration, true, true);
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  isPointerDown_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  isPointerDown_ = false;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  isPointerInside_ = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  isPointerInside_ = false;
  EvaluateAndTransition(false);
}

}  // namespace engine
