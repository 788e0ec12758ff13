#pragma once
// OnClick: a touchable that calls its authored UI event when the touch manager
// presses it. It ignores releases.
#include <cstdint>

#include "engine/assets/UIEvent.h"
#include "engine/core/Component.h"
#include "src/input/ITouchable.h"

namespace Corvale::Fablewick {

class OnClick : public engine::Behaviour, public Tools::ITouchable {
 public:
  OnClick() = default;
  OnClick(const OnClick&) = default;

  int IdInterraction() const override { return idInterraction; }
  bool Enabled() const override { return active; }
  void Enabled(bool value) override { active = value; }
  /// Invokes onPress.
  void OnPress(Tools::PointerData::Ptr pe) override;

  std::int32_t idInterraction = 0;  // not authored
  bool active = true;               // not authored
  // Authored.
  engine::UIEvent onPress;
};

}  // namespace Corvale::Fablewick
