#pragma once
// Selectable: the base of widgets that react to pointers (Button, Slider).
// It tracks whether a pointer is inside and down, and tints its target
// graphic per state: normal, highlighted (pointer over), pressed, disabled
// (not interactable). The tint multiplies the graphic's own colour and fades
// over fadeDuration seconds of unscaled time.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
  Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
  Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None = 0, ColorTint = 1 };
  enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Disabled = 3 };

  Selectable() = default;
  Selectable(const Selectable&) = default;

  bool interactable() const { return interactable_; }
  void interactable(bool on);
  /// Interactable, enabled and active.
  bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  /// What the tint goes to (the Graphic on the same object when not set).
  Ref<Graphic> targetGraphic;

  SelectionState currentSelectionState() const;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  bool isPointerInside() const { return isPointerInside_; }
  bool isPointerDown() const { return isPointerDown_; }
  /// Re-applies the tint of the current state (instant when instant).
  void EvaluateAndTransition(bool instant);

 private:
  bool interactable_ = true;
  bool isPointerInside_ = false;
  bool isPointerDown_ = false;
};

}  // namespace engine
