/*
 * Waits in a coroutine until mainFrame is set and only then hooks up the button, since the frame
 * arrives after creation.
 */
#include "src/promotion/StampAds.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "src/foundation/GameActions.h"

namespace Corvale::Lumora {

void StampAds::OnCreate() {
  engine::Ref<StampAds> self(this);
  StartCoroutine(Tools::GameActions::WaitUntil(
      [self] { return !self || self->mainFrame; },
      [self] {
        // The wait also ends when the component is gone, so that case is sorted out here.
        if (!self) return;
        if (auto* b = self->GetComponent<engine::Button>())
          b->onClick.AddListener(engine::Delegate<void()>::Keyed(self.get(), [self] {
            if (self) self->OnTouch();
          }));
      }));
}

void StampAds::OnTouch() {
  if (mainFrame) mainFrame->SetActive(true);
}

}  // namespace Corvale::Lumora
