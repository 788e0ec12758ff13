#include "src/gate/LaunchLink.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "src/gate/ParentalCheckManager.h"

namespace Corvale::Tools {

void LaunchLink::OnCreate() {
  auto* button = GetComponent<engine::Button>();
  if (!button) {
    engine::Debug::LogError("No Button Component to launch.");
    return;
  }
  button->onClick.AddListener(engine::Delegate<void()>(this, &LaunchLink::OnClick));
}

void LaunchLink::OnClick() {
  ParentalCheckManager* gate = ParentalCheckManager::Instance();
  // No gate, no way out: a link is never opened unchecked.
  if (!gate) {
    engine::Debug::LogError("LaunchLink: no parental gate in the scene; the link stays closed");
    return;
  }
  // The gate may outlive this button: the callback holds a handle, not this.
  engine::Ref<LaunchLink> self(this);
  gate->NewControl([self](bool pass) {
    if (self) self->ControlResult(pass);
  });
}

void LaunchLink::ControlResult(bool pass) {
  if (pass) engine::Application::OpenURL(link);
}

}  // namespace Corvale::Tools
