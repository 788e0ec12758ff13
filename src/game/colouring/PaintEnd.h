#pragma once
// PaintEnd: the done button of the painting UI.
#include "engine/core/Component.h"

namespace Corvale::Fablewick {

class PaintEnd : public engine::Behaviour {
 public:
  PaintEnd() = default;
  PaintEnd(const PaintEnd&) = default;

  /// Finishes the current object if painting of it has started; else nothing
  /// (no current object, or its camera flight is still under way).
  void SwitchToCamera();
};

}  // namespace Corvale::Fablewick
