/*
 * Wires the advert's button to the parental gate and the gate's answer to the store link, holding
 * only Refs in both callbacks so that a click or answer arriving after the advert is gone does
 * nothing.
 */
#include "src/promotion/AdsLink.h"

#include "engine/core/GameObject.h"
#include "engine/services/Analytics.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "src/gate/ParentalCheckManager.h"

namespace Corvale::Lumora {

void AdsLink::OnCreate() {
  // Copied once here, so a urlGoogle set after creation is not picked up.
  url = urlGoogle;
  parentalControl =
      engine::Ref<Tools::ParentalCheckManager>(Tools::ParentalCheckManager::Instance());
  if (auto* b = GetComponent<engine::Button>()) {
    engine::Ref<AdsLink> self(this);
    b->onClick.AddListener(engine::Delegate<void()>::Keyed(this, [self] {
      if (self) self->OnTouch();
    }));
  }
}

void AdsLink::OnTouch() {
  if (!parentalControl) return;
  // The gate may outlive this advert: the callback holds a handle, not this.
  engine::Ref<AdsLink> self(this);
  parentalControl->NewControl([self](bool pass) {
    if (self) self->OnControlPass(pass);
  });
}

void AdsLink::OnControlPass(bool pass) {
  engine::Analytics::CustomEvent("vantic.confirmClickApp", {{url, pass}});
  if (pass) engine::Application::OpenURL(url);
}

}  // namespace Corvale::Lumora
