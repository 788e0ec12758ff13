/*
 * Stacks the object's active children in one go: it gathers those that have a RectTransform,
 * measures them while summing their heights, and only then places them, since vertical alignment
 * needs the height of the whole block before the first child can be put down.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void VerticalLayoutGroup::SetLayout() {
  RectTransform* self = RectTransform::Of(gameObject());
  if (!self) return;
  std::vector<RectTransform*> items;
  for (Transform* c : transform()->children())
    if (c->gameObject()->activeSelf())
      if (RectTransform* rt = RectTransform::Of(c)) items.push_back(rt);
  if (items.empty()) return;

  Rect area = self->rect();
  float innerWidth = area.width - padding.horizontal();
  float innerHeight = area.height - padding.vertical();
  float n = static_cast<float>(items.size());

  std::vector<Vector2> sizes;
  sizes.reserve(items.size());
  float total = spacing * (n - 1);
  for (RectTransform* rt : items) {
    Rect r = rt->rect();
    Vector2 s(r.width, r.height);
    if (childControlWidth && childForceExpandWidth) s.x = innerWidth;
    // With both height flags set, the gaps come off before sharing: three children in 100 units
    // with spacing 5 get (100 - 10) / 3 = 30 each. The block then fills the area exactly and
    // vertical alignment has nothing left to shift.
    if (childControlHeight && childForceExpandHeight) s.y = (innerHeight - spacing * (n - 1)) / n;
    sizes.push_back(s);
    total += s.y;
  }

  // The block of children may be taller than the area: alignment then moves it past the edges.
  float y = padding.top + (innerHeight - total) * AnchorFromTop(childAlignment);
  float ax = AnchorX(childAlignment);
  for (std::size_t i = 0; i < items.size(); ++i) {
    RectTransform* rt = items[i];
    Vector2 s = sizes[i];
    float x = padding.left + (innerWidth - s.x) * ax;
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, x, s.x);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, y, s.y);
    y += s.y + spacing;
  }
}

}  // namespace engine
