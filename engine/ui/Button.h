#pragma once
// Button: a Selectable that calls onClick's listeners when a pointer that
// went down on it comes up on it, once per click, and only while it is
// interactable. Derived widgets override the pointer handlers and call the
// base first to keep the press, tint and click behaviour.
#include "engine/assets/UIEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Button() = default;
  Button(const Button&) = default;

  UIEvent onClick;

  void OnPointerClick(PointerEventData& eventData) override;

 protected:
  /// Calls onClick when interactable and active.
  void Press();
};

}  // namespace engine
