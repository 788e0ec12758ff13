#pragma once
// SafeArea: keeps a UI element clear of notches, rounded corners and system
// bars. Its authored anchors are read as fractions of the part of its
// parent's rectangle that lies in the screen's safe area (Screen::safeArea)
// instead of the whole parent: a button anchored to a screen corner sits in
// the safe corner, a stretched panel fills the safe part. With no insets it
// changes nothing.
//
// With shrinkToFit it is also scaled down (never up, about its pivot) until
// it fits that safe part less padding, in canvas units: so a row of buttons
// leaves room for its neighbours on a narrow screen (a palette beside the
// done button on a 4:3 tablet).
//
// Applied by the UI layout pass, before the element is placed; anchors or a
// scale set from code later are taken as the new authored ones.
#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

class SafeArea : public Behaviour {
 public:
  bool shrinkToFit = false;
  RectOffset padding;

  /// Layout pass: sets rt's anchors inside the safe part of its parent.
  void Place(RectTransform& rt);
  /// Layout pass, after rt is placed: the scale that fits (shrinkToFit).
  void Fit(RectTransform& rt);

 private:
  // The parent's safe part as fractions of its rectangle.
  static bool SafeFractions(const RectTransform& rt, Vector2& lo, Vector2& hi);

  bool placed_ = false;
  Vector2 authoredMin_, authoredMax_, setMin_, setMax_;
  bool scaled_ = false;
  Vector3 authoredScale_, setScale_;
};

}  // namespace engine
