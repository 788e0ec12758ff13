#include "engine/ui/SafeArea.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool SafeArea::SafeFractions(const RectTransform& rt, Vector2& lo, Vector2& hi) {
  RectTransform* parent = RectTransform::Of(rt.transform()->parent());
  if (!parent) return false;
  const Rect pr = parent->rect();
  if (pr.width <= 0 || pr.height <= 0) return false;
  const Rect safe = Screen::safeArea();
  Vector2 a = parent->ScreenToLocal({safe.xMin(), safe.yMin()});
  Vector2 b = parent->ScreenToLocal({safe.xMax(), safe.yMax()});
  auto frac = [&](Vector2 p) {
    return Vector2(std::clamp((p.x - pr.x) / pr.width, 0.0f, 1.0f),
                   std::clamp((p.y - pr.y) / pr.height, 0.0f, 1.0f));
  };
  lo = frac(Vector2(std::min(a.x, b.x), std::min(a.y, b.y)));
  hi = frac(Vector2(std::max(a.x, b.x), std::max(a.y, b.y)));
  return true;
}

void SafeArea::Place(RectTransform& rt) {
  if (!isActiveAndEnabled()) return;
  // Anchors that are not the ones this set last came from the author or code.
  if (!placed_ || rt.anchorMin() != setMin_ || rt.anchorMax() != setMax_) {
    authoredMin_ = rt.anchorMin();
    authoredMax_ = rt.anchorMax();
  }
  Vector2 lo, hi;
  if (!SafeFractions(rt, lo, hi)) lo = Vector2(0), hi = Vector2(1);
  setMin_ = lo + (hi - lo) * authoredMin_;
  setMax_ = lo + (hi - lo) * authoredMax_;
  placed_ = true;
  rt.anchorMin(setMin_);
  rt.anchorMax(setMax_);
}

void SafeArea::Fit(RectTransform& rt) {
  if (!shrinkToFit || !isActiveAndEnabled()) return;
  Transform* t = transform();
  if (!scaled_ || t->localScale() != setScale_) authoredScale_ = t->localScale();
  scaled_ = true;
  RectTransform* parent = RectTransform::Of(t->parent());
  Vector2 lo, hi;
  if (!parent || !SafeFractions(rt, lo, hi)) return;
  const Rect pr = parent->rect();
  // The box to stay in, in the parent's local space (where the pivot sits).
  const float x0 = pr.x + pr.width * lo.x + static_cast<float>(padding.left);
  const float x1 = pr.x + pr.width * hi.x - static_cast<float>(padding.right);
  const float y0 = pr.y + pr.height * lo.y + static_cast<float>(padding.bottom);
  const float y1 = pr.y + pr.height * hi.y - static_cast<float>(padding.top);
  const Vector3 pos = t->localPosition();
  const Rect own = rt.rect();
  const float sx = std::abs(authoredScale_.x), sy = std::abs(authoredScale_.y);
  float s = 1;
  // Each edge that reaches out of the box limits the scale.
  auto limit = [&s](float room, float reach) {
    if (reach > 0 && room < reach) s = std::min(s, room / reach);
  };
  limit(x1 - pos.x, own.xMax() * sx);
  limit(pos.x - x0, -own.xMin() * sx);
  limit(y1 - pos.y, own.yMax() * sy);
  limit(pos.y - y0, -own.yMin() * sy);
  // A pivot outside the box cannot be fitted by scaling: keep it visible.
  s = std::max(s, 0.05f);
  setScale_ = Vector3(authoredScale_.x * s, authoredScale_.y * s, authoredScale_.z);
  if (t->localScale() != setScale_) t->localScale(setScale_);
}

}  // namespace engine
