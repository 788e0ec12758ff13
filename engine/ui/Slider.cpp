/*
 * Keeps a number within a range, maps pointer positions to it and places the fill and handle
 * through their anchors. A press or drag goes to UpdateDrag, which makes a fraction of the track;
 * normalizedValue maps that to the range, and Set clamps, stores, redraws and notifies. Changing
 * the range or wholeNumbers also passes through Set, so it can fire onValueChanged.
 */
#include "engine/ui/Slider.h"

#include <cmath>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Slider::minValue(float v) {
  minValue_ = v;
  Set(value_, true);
  // Set returns early when the value survives the new range, yet its fraction may have changed, so
  // the visuals are refreshed here too.
  UpdateVisuals();
}
void Slider::maxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}
void Slider::wholeNumbers(bool on) {
  wholeNumbers_ = on;
  Set(value_, true);
  UpdateVisuals();
}

float Slider::ClampValue(float v) const {
  if (!std::isfinite(v)) v = minValue_;  // NaN from bad data would stick forever
  // The bounds may be given in either order: 10 to 0 clamps to 0..10.
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  return v;
}

float Slider::value() const {
  return ClampValue(value_);
}

float Slider::normalizedValue() const {
  if (Mathf::Approximately(minValue_, maxValue_)) return 0;
  return Mathf::InverseLerp(minValue_, maxValue_, value());
}
void Slider::normalizedValue(float t) {
  value(Mathf::Lerp(minValue_, maxValue_, t));
}

void Slider::Set(float v, bool notify) {
  float nv = ClampValue(v);
  // Compared after clamping, so dragging on past the end does not repeat the event.
  if (value_ == nv) return;
  value_ = nv;
  UpdateVisuals();
  if (!notify) return;
  // Listeners run after the value and visuals are in place. One that throws a std::exception is
  // logged, and the new value stays.
  try {
    onValueChanged.Invoke(nv);
  } catch (const std::exception& e) {
    Debug::LogError("onValueChanged of '" + gameObject()->name() + "' failed: " + e.what());
  }
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Written to the field directly, so enabling does not fire onValueChanged.
  value_ = ClampValue(value_);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  int axis = (direction == Direction::BottomToTop || direction == Direction::TopToBottom) ? 1 : 0;
  if (RectTransform* fill = fillRect.get()) {
    // At t 0.3 the fill spans 0 to 0.3 of its parent, or 0.7 to 1 when reversed.
    Vector2 lo(0), hi(1);
    if (reverse)
      lo[axis] = 1 - t;
    else
      hi[axis] = t;
    fill->anchorMin(lo);
    fill->anchorMax(hi);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vector2 lo(0), hi(1);
    // Equal anchors on this axis keep the handle's own size along it, while it stretches across
    // the other.
    lo[axis] = hi[axis] = reverse ? 1 - t : t;
    handle->anchorMin(lo);
    handle->anchorMax(hi);
  }
}

void Slider::UpdateDrag(const PointerEventData& e) {
  // The handle moves inside its parent; without a handle the fill's parent, else ourselves.
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect.get()) area = RectTransform::Of(h->transform()->parent());
  if (!area)
    if (RectTransform* f = fillRect.get()) area = RectTransform::Of(f->transform()->parent());
  if (!area) area = RectTransform::Of(gameObject());
  if (!area) return;
  Rect r = area->rect();
  Vector2 local = area->ScreenToLocal(e.position);
  int axis = (direction == Direction::BottomToTop || direction == Direction::TopToBottom) ? 1 : 0;
  float size = axis == 0 ? r.width : r.height;
  if (size <= 0) return;
  // Subtracting r.x removes the pivot offset: local.x -50 in a 200 wide rect with pivot 0.5 gives
  // (-50 + 100) / 200 = 0.25.
  float t = ((axis == 0 ? local.x - r.x : local.y - r.y)) / size;
  t = Mathf::Clamp01(t);
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
  normalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  UpdateDrag(e);
}

}  // namespace engine
