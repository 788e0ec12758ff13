#pragma once
// VerticalLayoutGroup: stacks the active children of its object from the top
// down, inside padding, spacing apart, aligned by childAlignment (the block
// of children vertically, each child horizontally). Children keep their own
// sizes unless childControlWidth/Height says the group sets them (then with
// childForceExpand they fill the free width / share the free height). Runs in
// each UI layout pass, before the children's rectangles are placed.
#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class VerticalLayoutGroup : public Behaviour {
 public:
  RectOffset padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  /// Places the children now.
  void SetLayout();
};

}  // namespace engine
