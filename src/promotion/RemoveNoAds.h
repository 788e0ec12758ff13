#pragma once
// RemoveNoAds: a marker whose whole scene object is removed right after its creation.
#include "engine/core/Component.h"

namespace Corvale::Tessary {

class RemoveNoAds : public engine::Behaviour {
 public:
  RemoveNoAds() = default;
  RemoveNoAds(const RemoveNoAds&) = default;
  void OnCreate() override;
};

}  // namespace Corvale::Tessary
