#pragma once
// ParticleColor: tints the particle system on its object with a colour of the
// painter each time it is enabled: the selected colour, or the result of the
// latest mix. Nothing happens without a particle system or a painter.
#include <cstdint>

#include "engine/core/Component.h"

namespace Corvale::Fablewick {

class ParticleColor : public engine::Behaviour {
 public:
  enum class ColorType : std::int32_t { SelectedColor = 0, MixColor = 1 };

  ParticleColor() = default;
  ParticleColor(const ParticleColor&) = default;

  /// Sets the system's start colour from the painter.
  void OnEnable() override;

  // Authored.
  ColorType typeColor = ColorType::SelectedColor;
};

}  // namespace Corvale::Fablewick
