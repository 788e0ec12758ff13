#pragma once
// VerticalLayoutExpand: sits on a UI element whose children a vertical layout
// group stacks, and sizes that element to the height of its contents whenever
// the number of children changes (checked once per frame, starting one frame
// after it is enabled). A child that only changes its height does not resize.
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Object.h"

namespace engine {
class VerticalLayoutGroup;
}

namespace Corvale::Tools {

class VerticalLayoutExpand : public engine::Behaviour {
 public:
  VerticalLayoutExpand() = default;
  VerticalLayoutExpand(const VerticalLayoutExpand& o) : engine::Behaviour(o) {}

  void OnEnable() override;
  void OnDisable() override;

  /// The height set at the last resize.
  float size() const { return size_; }

 private:
  static engine::FrameTask Watch(engine::Ref<VerticalLayoutExpand> self, unsigned run);
  void SetRectSize();

  engine::Ref<engine::VerticalLayoutGroup> layout;
  int count = -1;
  float size_ = 0;
  bool started = false;
  /// Bumped on each disable, so a watcher from an earlier enable never resumes.
  unsigned run_ = 0;
};

}  // namespace Corvale::Tools
