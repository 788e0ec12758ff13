#include "src/game/colouring/ColorButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "src/foundation/CoroutineHolder.h"
#include "src/foundation/GameActions.h"
#include "src/game/colouring/Painter.h"
#include "src/input/TouchEventManager.h"

namespace Corvale::Fablewick {

using Corvale::Tools::CoroutineHolder;
using Corvale::Tools::GameActions;

void ColorButton::OnStart() {
  if (!image) image = gameObject()->GetComponent<engine::Image>();
  if (image) {
    if (Painter* p = Painter::Instance()) image->color(p->GetColor(colorToUse));
  }
  if (!button) button = gameObject()->GetComponent<engine::Button>();
  if (button) {
    // Through a Ref: the button may outlive this component.
    engine::Ref<ColorButton> self(this);
    button->onClick.AddListener(engine::UIEvent::Listener::Keyed(this, [self] {
      if (!self) return;
      self->sound.Play(self->transform()->position(), self->gameObject());
      self->OnClick();
    }));
  }
  if (defaultButton) OnClick();
}

void ColorButton::OnClick() {
  if (auto* m = Corvale::Tools::TouchEventManager::Instance()) m->ReleaseAll();
  Painter* painter = Painter::Instance();
  if (!painter) return;
  if (painter->CurrentColorRaw() == colorToUse) return;
  painter->SelectColor(colorToUse);
  GameActions::PlayAnimations(onClick);

  // The wait lives on the persistent holder; without the button check it would
  // outlast the level and wait for a painter that never comes back.
  engine::Ref<ColorButton> self(this);
  const std::string mine = colorToUse;
  CoroutineHolder::HoldCoroutine(GameActions::WaitUntil(
      [self, mine] {
        if (!self) return true;
        Painter* p = Painter::Instance();
        return p && p->CurrentColorRaw() != mine;
      },
      [self] {
        if (self) GameActions::PlayAnimations(self->onDeselect);
      }));
}

}  // namespace Corvale::Fablewick
