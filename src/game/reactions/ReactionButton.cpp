/*
 * Links one button to the shared mode in Reactions: a click changes the mode, and a waiting
 * coroutine notices when that mode is left.
 */
#include "src/game/reactions/ReactionButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "src/foundation/CoroutineHolder.h"
#include "src/foundation/GameActions.h"
#include "src/input/ButtonRepeatable.h"
#include "src/input/TouchEventManager.h"

namespace Corvale::Fablewick {

using Corvale::Tools::CoroutineHolder;
using Corvale::Tools::GameActions;

void ReactionButton::OnStart() {
  if (!button) button = gameObject()->GetComponent<Corvale::Tools::ButtonRepeatable>();
  if (button) {
    // Through a Ref: the button may outlive this component.
    engine::Ref<ReactionButton> self(this);
    button->onClick.AddListener(engine::UIEvent::Listener::Keyed(this, [self] {
      if (!self) return;
      self->sound.Play(self->transform()->position(), self->gameObject());
      self->OnClick();
    }));
  }
  // Calls OnClick directly, bypassing the listener that plays the sound.
  if (defaultButton) OnClick();
}

void ReactionButton::OnClick() {
  if (auto* m = Corvale::Tools::TouchEventManager::Instance()) m->ReleaseAll();
  Reactions* reactions = Reactions::Instance();
  if (!reactions) return;
  // Choosing the current mode again stops here, so no second wait is queued for the same
  // selection.
  if (reactions->CurrentAction() == action) return;
  // Must come before the wait below, whose test would otherwise be true at once and play
  // onDeselect.
  reactions->CurrentAction(action);
  GameActions::PlayAnimations(onClick);

  engine::Ref<ReactionButton> self(this);
  const Reactions::Actions mine = action;
  CoroutineHolder::HoldCoroutine(GameActions::WaitUntil(
      [self, mine] {
        // A lost button ends the wait; with no Reactions instance it goes on.
        if (!self) return true;
        Reactions* r = Reactions::Instance();
        return r && r->CurrentAction() != mine;
      },
      [self] {
        if (self) GameActions::PlayAnimations(self->onDeselect);
      }));
}

}  // namespace Corvale::Fablewick
