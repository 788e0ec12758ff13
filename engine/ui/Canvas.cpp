/*
 * Connects a canvas to the UI module, which draws it, and to the renderer, which calls it as an
 * overlay. Sorting order and scale are resolved through the hierarchy, so a nested canvas can
 * report its root's values instead of its own. FitScreen maps the root's units to screen pixels.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"

namespace engine {

// A nested canvas without overrideSorting reports the root's order: with 5 stored here and 2 on
// the root, the result is 2.
int Canvas::sortingOrder() const {
  if (drawsOnItsOwn()) return sortingOrder_;
  Canvas* root = rootCanvas();
  return root ? root->sortingOrder_ : sortingOrder_;
}

void Canvas::sortingOrder(int order) {
  if (order == sortingOrder_) return;
  sortingOrder_ = order;
  if (auto* ui = UIModule::Current()) ui->SetStructureDirty();
}

void Canvas::overrideSorting(bool on) {
  if (on == overrideSorting_) return;
  overrideSorting_ = on;
  if (auto* ui = UIModule::Current()) ui->SetStructureDirty();
}

float Canvas::scaleFactor() const {
  if (isRootCanvas()) return scaleFactor_;
  Canvas* root = rootCanvas();
  return root ? root->scaleFactor_ : scaleFactor_;
}

bool Canvas::isRootCanvas() const {
  Transform* p = transform()->parent();
  return !p || !p->gameObject()->GetComponentInParent<Canvas>();
}

// Climbs to the top without stopping at the first canvas, so the last one found wins. Starting
// from this canvas keeps the result from being null.
Canvas* Canvas::rootCanvas() const {
  Canvas* top = const_cast<Canvas*>(this);
  for (Transform* t = transform()->parent(); t; t = t->parent())
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) top = c;
  return top;
}

void Canvas::OnCreate() {
  if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
  if (auto* ui = UIModule::Current()) ui->CanvasChanged(this, true);
  if (auto* render = RenderModule::Current()) render->AddOverlay(this);
}

void Canvas::OnDisable() {
  if (auto* render = RenderModule::Current()) render->RemoveOverlay(this);
  if (auto* ui = UIModule::Current()) ui->CanvasChanged(this, false);
}

void Canvas::DrawOverlay(OverlayDrawList& list) {
  if (auto* ui = UIModule::Current()) ui->DrawCanvas(*this, list);
}

// With a 1280x720 screen and a scale factor of 2, the rectangle becomes 640x360 units, centred at
// pixel (640, 360) with scale 2. Values that already match are not written again.
void Canvas::FitScreen(Vector2 screen) {
  if (!isRootCanvas()) return;
  RectTransform* rt = gameObject()->GetComponent<RectTransform>();
  if (!rt) return;
  float s = scaleFactor_;
  Vector2 size = screen / s;
  if (rt->sizeDelta() != size || rt->anchorMin() != Vector2(0.5f) ||
      rt->anchorMax() != Vector2(0.5f) || rt->pivot() != Vector2(0.5f)) {
    rt->anchorMin(Vector2(0.5f));
    rt->anchorMax(Vector2(0.5f));
    rt->pivot(Vector2(0.5f));
    rt->sizeDelta(size);
  }
  Transform* t = transform();
  Vector3 centre(screen.x * 0.5f, screen.y * 0.5f, 0);
  // The canvas object is where screen pixels start: keep it unrotated at the centre.
  if (t->position() != centre) t->position(centre);
  if (t->rotation() != Quaternion(1, 0, 0, 0)) t->rotation(Quaternion(1, 0, 0, 0));
  Vector3 scale(s, s, s);
  if (t->localScale() != scale) t->localScale(scale);
  // Must follow the position write above, because it copies the resulting local position into the
  // rectangle.
  rt->anchoredPosition(Vector2(t->localPosition()));
}

}  // namespace engine
