#pragma once
// DevTools: the developer's kit, on one object that survives scene loads,
// made only in developer mode (--dev): the frame-rate read-out, the
// transparent screenshot key (F12) and, on F2, the free-flying camera on the
// main camera (F2 again gives the view back to the game).
#include "engine/core/Component.h"

namespace Corvale::Utils {

class DevTools : public engine::Behaviour {
 public:
  DevTools() = default;
  DevTools(const DevTools&) = default;

  /// Makes the kit in developer mode; null (and nothing made) otherwise.
  static DevTools* Install();

  void OnUpdate() override;
};

}  // namespace Corvale::Utils
