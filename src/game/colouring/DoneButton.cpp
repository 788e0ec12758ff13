/*
 * Ties a UI button to the end of painting: start-up finds the button and adds one listener, and
 * each click goes through OnClick. Registration exposes both fields and OnClick by name.
 */
#include "src/game/colouring/DoneButton.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "src/game/colouring/PaintEnd.h"

namespace Corvale::Fablewick {

void RegisterDoneButtonType() {
  engine::TypeRegistry::Instance()
      .Component<DoneButton>("Corvale.Fablewick.DoneButton")
      .Field("button", &DoneButton::button)
      .Field("sound", &DoneButton::sound)
      .Method("OnClick", &DoneButton::OnClick);
}

void DoneButton::OnStart() {
  // An authored button wins; the search covers this object only, and without a button nothing is
  // bound.
  if (!button) button = gameObject()->GetComponent<engine::Button>();
  if (!button) return;
  // Through a Ref: the button may outlive this component.
  engine::Ref<DoneButton> self(this);
  button->onClick.AddListener(engine::UIEvent::Listener::Keyed(this, [self] {
    if (self) self->OnClick();
  }));
}

void DoneButton::OnClick() {
  sound.PlayAt(gameObject());
  // With no PaintEnd on this object a click is just the sound.
  if (auto* end = gameObject()->GetComponent<PaintEnd>()) end->SwitchToCamera();
}

}  // namespace Corvale::Fablewick
