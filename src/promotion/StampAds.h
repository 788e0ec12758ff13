#pragma once
// StampAds: the stamp button of the house adverts. Once the loader has told
// it the main frame, a click on its button shows that frame.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Corvale::Lumora {

class StampAds : public engine::Behaviour {
 public:
  StampAds() = default;
  StampAds(const StampAds& o) : engine::Behaviour(o), mainFrame(o.mainFrame) {}

  /// Set by the loader; not authored.
  engine::Ref<engine::GameObject> mainFrame;

  void OnTouch();
  void OnCreate() override;
};

}  // namespace Corvale::Lumora
