#pragma once
// ReturnHome: closes the main frame of the house adverts, on its OnTouch
// (authored UI events) or when the back key goes down.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Corvale::Lumora {

class ReturnHome : public engine::Behaviour {
 public:
  ReturnHome() = default;
  ReturnHome(const ReturnHome& o) : engine::Behaviour(o), root(o.root) {}

  /// The frame to close; set by the loader.
  engine::Ref<engine::GameObject> root;

  void OnTouch();
  void OnUpdate() override;
};

}  // namespace Corvale::Lumora
