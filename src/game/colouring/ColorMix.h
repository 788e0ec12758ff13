#pragma once
// ColorMix: the recipe panel. At creation it shows the painter's recipes as
// rows (toCopy first, copies of it under the panel for the rest), at most
// instances of them (0: all), shuffled when random. While enabled it pauses
// the touch manager, so no touch reaches the scene behind it.
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace Corvale::Fablewick {

class ColorMix : public engine::Behaviour {
 public:
  ColorMix() = default;
  ColorMix(const ColorMix&) = default;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Authored.
  engine::Ref<engine::GameObject> toCopy;
  std::int32_t instances = 0;
  bool random = false;
};

}  // namespace Corvale::Fablewick
