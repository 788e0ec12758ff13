/*
 * Tracks which pointer holds the object and, when that pointer lets go in Touch mode, plays the
 * touch reaction through Reactions. A ball's Hit takes a separate path that looks at neither
 * pointer nor mode.
 */
#include "src/game/reactions/ReactionTouch.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "src/foundation/GameActions.h"
#include "src/game/reactions/Reactions.h"
#include "src/input/TouchCovfefe.h"
#include "src/input/TouchEventManager.h"

namespace Corvale::Fablewick {

using Corvale::Tools::PointerData;

void ReactionTouch::OnStart() {
  cofee = gameObject()->GetComponent<Corvale::Tools::TouchCovfefe>();
  SetStates({GameMode::States::EndStatic});
  GameState::OnStart();
}

void ReactionTouch::OnStateEnable(GameMode::States) {
  enabled(true);
  // Enabled() answers from this flag, so it changes together with the component's own switch.
  active = true;
}

void ReactionTouch::OnStateDisable(GameMode::States) {
  enabled(false);
  active = false;
}

void ReactionTouch::Hit() {
  Corvale::Tools::GameActions::PlayAnimations(onHit);
}

void ReactionTouch::OnPress(PointerData::Ptr pe) {
  // -1 means no pointer holds the object; while one does, a second finger's press is ignored.
  if (pe && idInterraction == -1) idInterraction = pe->IdPointer();
}

void ReactionTouch::OnRelease(PointerData::Ptr pe) {
  using Manager = Corvale::Tools::TouchEventManager;
  if (Manager* m = Corvale::Tools::MonoStatic<Manager>::Instance())
    m->OnRelease -= Manager::ReleaseListener(this);
  if (!pe) return;
  if (pe->IdPointer() == idInterraction) {
    // Cleared before the mode check, so a release in another mode still frees the object.
    idInterraction = -1;
    Reactions* r = Reactions::Instance();
    if (!r || r->CurrentAction() != Reactions::Actions::Touch) return;
    engine::Debug::Log(std::string("Reaction : ") + Reactions::Name(r->CurrentAction()) + " On " +
                       gameObject()->name());
    // With a null parent the position is not used.
    Reactions::PlayTouchReaction(cofee.get(), onTouchSounds, onTouchEffect, onTouchParticle,
                                 nullptr, engine::Vector3(0));
  } else if (pe->Type() == PointerData::TypeEvent::Cancel) {
    idInterraction = -1;
  }
}

}  // namespace Corvale::Fablewick
