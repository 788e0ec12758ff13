/*
 * Computes a UI element's rectangle from its parent's on request and keeps the Transform's local
 * x/y in step through Sync. The rect is not cached: rect() recurses up the parents, so a resized
 * parent shows at once in the size, while the position follows at the next Sync. The anchor, pivot
 * and size setters call Sync before they store, so that a position written straight to the
 * Transform is taken in under the old layout; the Transform then moves at the next Sync.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

RectTransform* RectTransform::NewUIObject(std::string name, Transform* parent) {
  GameObject* go = GameObject::New(std::move(name));
  go->layer(kUILayer);
  if (parent) go->transform()->SetParent(parent, false);
  return go->AddComponent<RectTransform>();
}

RectTransform* RectTransform::Of(const GameObject* go) {
  if (!go) return nullptr;
  // Layout asks this for every parent of every element, every pass: compare the
  // class's ops instead of a dynamic_cast per component (the class is final).
  const ComponentOps* ops = &ComponentOps::Of<RectTransform>();
  for (auto& c : go->components())
    if (c->ops() == ops) return static_cast<RectTransform*>(c.get());
  return nullptr;
}
RectTransform* RectTransform::Of(const Transform* t) {
  return t ? Of(t->gameObject()) : nullptr;
}

void RectTransform::anchorMin(Vector2 v) {
  if (anchorMin_ == v) return;
  Sync();
  anchorMin_ = v;
}
void RectTransform::anchorMax(Vector2 v) {
  if (anchorMax_ == v) return;
  Sync();
  anchorMax_ = v;
}
void RectTransform::pivot(Vector2 v) {
  if (pivot_ == v) return;
  Sync();
  pivot_ = v;
}
void RectTransform::sizeDelta(Vector2 v) {
  if (sizeDelta_ == v) return;
  Sync();
  sizeDelta_ = v;
}

Vector2 RectTransform::anchoredPosition() const {
  Sync();
  return anchoredPosition_;
}
void RectTransform::anchoredPosition(Vector2 v) {
  Sync();
  // Compared after Sync, which may just have replaced the stored value with one read from the
  // Transform.
  if (anchoredPosition_ == v) return;
  anchoredPosition_ = v;
  Sync();
}

Vector2 RectTransform::offsetMin() const {
  return anchoredPosition() - sizeDelta_ * pivot_;
}
// Moves the lower-left corner and holds the upper-right one. With size 100, pivot 0.5 and position
// 0, going from -50 to -30 gives off 20, size 80 and position 10, so offsetMax stays 50.
void RectTransform::offsetMin(Vector2 v) {
  Vector2 off = v - offsetMin();
  sizeDelta(sizeDelta_ - off);
  anchoredPosition(anchoredPosition_ + off * (Vector2(1) - pivot_));
}
Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + sizeDelta_ * (Vector2(1) - pivot_);
}
void RectTransform::offsetMax(Vector2 v) {
  Vector2 off = v - offsetMax();
  sizeDelta(sizeDelta_ + off);
  anchoredPosition(anchoredPosition_ + off * pivot_);
}

Rect RectTransform::ParentRect() const {
  Transform* p = transform()->parent();
  RectTransform* prt = Of(p);
  return prt ? prt->rect() : Rect{};
}

// With anchors 0 and 1, pivot 0.5 and a parent of x -100 and width 200, the point is -100 + 200 *
// 0.5 = 0.
Vector2 RectTransform::AnchorReference(const Rect& parent) const {
  Vector2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
  return Vector2(parent.x, parent.y) + Vector2(parent.width, parent.height) * anchor;
}

Rect RectTransform::rect() const {
  Rect parent = ParentRect();
  Vector2 size = Vector2(parent.width, parent.height) * (anchorMax_ - anchorMin_) + sizeDelta_;
  // The pivot is the origin: a width of 200 with pivot 0.25 starts at x -50.
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::GetLocalCorners(Vector3 (&c)[4]) const {
  Rect r = rect();
  c[0] = {r.xMin(), r.yMin(), 0};
  c[1] = {r.xMin(), r.yMax(), 0};
  c[2] = {r.xMax(), r.yMax(), 0};
  c[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 (&c)[4]) const {
  Sync();
  GetLocalCorners(c);
  const Matrix4x4& m = transform()->localToWorldMatrix();
  for (auto& p : c) p = Vector3(m * Vector4(p, 1));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  Rect parent = ParentRect();
  float parentSize = i == 0 ? parent.width : parent.height;
  Vector2 d = sizeDelta_;
  // The anchors already supply their share of the parent: 300 wanted in a 200 wide parent with
  // anchors 0 to 1 leaves a sizeDelta of 100.
  d[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
  sizeDelta(d);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  bool end = edge == Edge::Top || edge == Edge::Right;
  Sync();
  float a = end ? 1.0f : 0.0f;
  // The pivot lies inwards from the edge. For inset 10, size 40 and pivot 0.5 that is 30 from the
  // left or bottom, -30 from the right or top.
  float pos = end ? -inset - size * (1 - pivot_[axis]) : inset + size * pivot_[axis];
  if (anchorMin_[axis] == a && anchorMax_[axis] == a && sizeDelta_[axis] == size &&
      anchoredPosition_[axis] == pos)
    return;
  anchorMin_[axis] = a;
  anchorMax_[axis] = a;
  sizeDelta_[axis] = size;
  anchoredPosition_[axis] = pos;
  Sync();
}

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
  Sync();
  const Matrix4x4& m = transform()->localToWorldMatrix();
  // Unrotated UI (nearly all of it): undo scale and offset without a 4x4 inverse.
  if (m[0][1] == 0 && m[0][2] == 0 && m[1][0] == 0 && m[1][2] == 0 && m[0][0] != 0 && m[1][1] != 0)
    return {(screen.x - m[3][0]) / m[0][0], (screen.y - m[3][1]) / m[1][1]};
  // The point is given the world z of this element's origin, since a screen point has no depth of
  // its own.
  Vector3 p = transform()->InverseTransformPoint(Vector3(screen, m[3][2]));
  return {p.x, p.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 screen) const {
  Rect r = rect();
  Vector2 p = ScreenToLocal(screen);
  // Closed on all sides: a touch on the very edge of a button still hits it.
  return p.x >= r.xMin() && p.x <= r.xMax() && p.y >= r.yMin() && p.y <= r.yMax();
}

void RectTransform::Sync() const {
  Transform* t = transform();
  if (!t) return;
  Vector3 local = t->localPosition();
  Rect parent = ParentRect();
  Vector2 ref = AnchorReference(parent);
  // Someone moved the Transform itself: that position wins.
  if (synced_ && (local.x != written_.x || local.y != written_.y))
    anchoredPosition_ = Vector2(local.x, local.y) - ref;
  // On the first run synced_ is false, so the stored anchoredPosition wins over whatever the
  // Transform holds.
  Vector2 want = ref + anchoredPosition_;
  synced_ = true;
  // Stored even when nothing moves, because the next Sync detects an outside move by comparing
  // with it. If 10 was written, the Transform now says 25 and ref is 5, anchoredPosition becomes
  // 20 and want is 25.
  written_ = want;
  if (want.x != local.x || want.y != local.y) t->localPosition({want.x, want.y, local.z});
}

}  // namespace engine
