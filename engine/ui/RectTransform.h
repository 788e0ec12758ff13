#pragma once
// RectTransform: the rectangle of a UI element, laid out in its parent's
// rectangle. It sits beside the object's Transform (one per UI object) and
// drives that Transform's local x/y: the Transform's local position is the
// pivot's position relative to the parent's pivot, so world positions of UI
// under a screen-space canvas are screen pixels.
//
//   rect size          = parent size * (anchorMax - anchorMin) + sizeDelta
//   pivot (parent-local) = anchor reference point + anchoredPosition, where the
//                        reference point is the anchor rectangle sampled at pivot
//
// Writing the Transform's local position directly is honoured: the next read
// or layout pass takes the new x/y into anchoredPosition. Reach the rectangle
// of any transform with RectTransform::Of(transform).
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/render/Rect.h"

namespace engine {

/// The layer UI objects live on ("UI").
inline constexpr int kUILayer = 5;

class RectTransform final : public Component {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  RectTransform() = default;
  RectTransform(const RectTransform&) = default;

  /// A new UI object on the "UI" layer with a RectTransform, under parent
  /// (keeping its local values) or as a root when parent is null.
  static RectTransform* NewUIObject(std::string name, Transform* parent = nullptr);
  /// The RectTransform of t's object, or null when it has none.
  static RectTransform* Of(const Transform* t);
  static RectTransform* Of(const GameObject* go);

  Vector2 anchorMin() const { return anchorMin_; }
  void anchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchorMax_; }
  void anchorMax(Vector2 v);
  Vector2 pivot() const { return pivot_; }
  void pivot(Vector2 v);
  Vector2 anchoredPosition() const;
  void anchoredPosition(Vector2 v);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void sizeDelta(Vector2 v);
  /// Lower-left and upper-right corners relative to the anchors.
  Vector2 offsetMin() const;
  void offsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void offsetMax(Vector2 v);

  /// The rectangle in local space (relative to the pivot).
  Rect rect() const;
  /// Corners in local / world space: bottom-left, top-left, top-right, bottom-right.
  void GetLocalCorners(Vector3 (&corners)[4]) const;
  void GetWorldCorners(Vector3 (&corners)[4]) const;
  /// Makes the size along axis equal to size, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  /// Anchors to one parent edge, at inset from it, with the given size.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  /// A screen point (pixels) in this rectangle's local space.
  Vector2 ScreenToLocal(Vector2 screen) const;
  /// Whether a screen point lies inside the rectangle.
  bool ContainsScreenPoint(Vector2 screen) const;

  /// Brings the Transform's local x/y in line with the layout (called by the
  /// UI layout pass, parents before children; cheap when nothing changed).
  void Sync() const;

 private:
  Rect ParentRect() const;
  Vector2 AnchorReference(const Rect& parent) const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  mutable Vector2 anchoredPosition_{0, 0};
  Vector2 sizeDelta_{100, 100};
  // The local x/y this component last wrote into the Transform.
  mutable Vector2 written_{0, 0};
  mutable bool synced_ = false;
};

}  // namespace engine
