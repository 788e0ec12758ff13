#include "src/input/VerticalLayoutExpand.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace Corvale::Tools {

void VerticalLayoutExpand::OnEnable() {
  layout = engine::Ref<engine::VerticalLayoutGroup>(GetComponent<engine::VerticalLayoutGroup>());
  count = -1;
  StartCoroutine(Watch(engine::Ref<VerticalLayoutExpand>(this), run_));
}

void VerticalLayoutExpand::OnDisable() {
  started = false;
  ++run_;
}

engine::FrameTask VerticalLayoutExpand::Watch(engine::Ref<VerticalLayoutExpand> self,
                                              unsigned run) {
  if (!self || self->started) co_return;
  self->started = true;
  co_yield engine::NextFrame{};
  if (!self || self->run_ != run) co_return;
  // Disabling alone does not stop a task; the run number does, so a disable
  // and re-enable in one frame still leaves exactly one watcher.
  auto live = [self, run] { return self && self->run_ == run; };
  while (live()) {
    // Tested now as well as in later frames, so a fresh enable resizes one
    // frame after it rather than two (a wait is first tested next frame).
    if (self->transform()->childCount() == self->count) {
      // A named wait: GCC 12 destroys a capturing lambda twice when it is a
      // temporary inside the co_yield expression.
      engine::WaitUntil changed{
          [self, live] { return !live() || self->transform()->childCount() != self->count; }};
      co_yield std::move(changed);
      if (!live()) co_return;
    }
    self->count = self->transform()->childCount();
    self->SetRectSize();
  }
}

void VerticalLayoutExpand::SetRectSize() {
  engine::Transform* t = transform();
  const int n = t->childCount();
  size_ = 0;
  if (n > 0) {
    const engine::VerticalLayoutGroup* group = layout.get();
    if (group) size_ = static_cast<float>(group->padding.top + group->padding.bottom);
    if (group) size_ += group->spacing * static_cast<float>(n - 1);
    for (int i = 0; i < n; ++i)
      if (auto* rt = engine::RectTransform::Of(t->GetChild(i))) size_ += rt->rect().height;
  }
  if (auto* own = engine::RectTransform::Of(gameObject()))
    own->sizeDelta(engine::Vector2(0, std::trunc(size_)));
}

}  // namespace Corvale::Tools
