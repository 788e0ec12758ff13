/*
 * Runs the order in which objects are coloured. OnCreate sorts each object into the current slot,
 * the queue or its spawner's list; entering Paint activates the current one, and Finish hands the
 * slot to the next. All instances share one ClassState, so anything that removes an object must
 * clear it there too. With idActivation 0, 1 and 2, object 0 starts as current, finishing it
 * enables 1, and finishing 2 finds the queue empty and leads to End.
 */
#include "src/game/colouring/ObjectColor.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "src/foundation/GameActions.h"
#include "src/foundation/RunStatic.h"
#include "src/game/colouring/Painter.h"
#include "src/game/colouring/PartTouch.h"
#include "src/game/flow/Coordinator.h"
#include "src/game/flow/GameMode.h"
#include "src/game/reactions/Reactions.h"
#include "src/input/TouchCovfefe.h"
#include "src/input/TouchEventManager.h"

namespace Corvale::Fablewick {

using Corvale::Tools::GameActions;
using Corvale::Tools::PointerData;

namespace {
struct ClassState {
  Corvale::Tools::PriorityQueue<ObjectColor> queue;
  engine::Ref<ObjectColor> currentObject;
  engine::Event<void(ObjectColor*)> finishedEvent;
};
// The local static is built on first use, so callers do not depend on the order of static
// initialisation.
ClassState& Shared() {
  static Corvale::Tools::RunStatic<ClassState> state;
  return state.Get();
}
}  // namespace

ObjectColor* ObjectColor::Current() {
  return Shared().currentObject.get();
}

Corvale::Tools::PriorityQueue<ObjectColor>& ObjectColor::Queue() {
  return Shared().queue;
}

// A negative result puts this object ahead: 1 against 3 gives -2. Equal values give 0.
int ObjectColor::Prioritize(ObjectColor* toCompare) {
  return idActivation - toCompare->idActivation;
}

void ObjectColor::OnCreate() {
  // A copy (Instantiate) is a new object: its original's progress and its
  // original's copies are not its own. Copies that named this object as their
  // spawner before it was created stay.
  current = false;
  finished = false;
  activated = false;
  idInterraction = -1;
  active = false;
  std::erase_if(
      spawns, [this](const engine::Ref<ObjectColor>& r) { return !r || r->spawner.get() != this; });
  touches.clear();
  // The order of the hierarchy walk fixes each part's index, and Spawn pairs a copy's parts with
  // its spawner's by that index.
  for (PartTouch* p : GameActions::GetComponentsHierarchy<PartTouch>(transform()))
    touches.emplace_back(p);
  startTrigger.item = gameObject();
  endTrigger.item = gameObject();
  spawnTrigger.item = gameObject();
  if (!target) target = transform();

  if (!isSpawn) {
    for (auto& p : touches)
      if (p) p->Init(false);
    if (idActivation == 0) {
      Enable();
    } else if (idActivation > 0) {
      Queue().Push(this);
    } else {
      return;  // never coloured; its parts stay switched off
    }
    // Being current is not enough to accept touches: even object 0 keeps its parts off until Paint
    // is entered.
    Deactivate();
    return;
  }

  // A copy never enters the queue or the current slot. Its colliders stay off until EndStatic
  // switches them on, so it cannot be touched while others are painted.
  idActivation = -1;
  for (auto& p : touches) {
    if (!p) continue;
    p->Init(true);
    for (engine::Collider* col :
         GameActions::GetComponentsHierarchy<engine::Collider>(p->transform()))
      col->enabled(false);
  }
  // Once: a spawner copied together with its copies already lists them.
  if (spawner && std::find(spawner->spawns.begin(), spawner->spawns.end(),
                           engine::Ref<ObjectColor>(this)) == spawner->spawns.end())
    spawner->spawns.emplace_back(this);
}

void ObjectColor::OnStart() {
  active = false;
  SetStates({GameMode::States::Paint, GameMode::States::EndStatic});
  cofee = gameObject()->GetComponent<Corvale::Tools::TouchCovfefe>();
  GameState::OnStart();
}

void ObjectColor::OnStateEnable(GameMode::States) {
  enabled(true);
  // Every object registered for Paint gets this call, but only the current one may start. Copies
  // and finished objects are just enabled.
  if (current && !finished && !isSpawn) Activate();
  if (GameMode::Instance()->currentState() == GameMode::States::EndStatic) {
    // From here the object itself takes touches, which need the colliders that finishing or
    // OnCreate had switched off.
    active = true;
    SwitchPartColliders(true);
  }
}

void ObjectColor::OnStateDisable(GameMode::States) {
  enabled(false);
  Deactivate();
}

void ObjectColor::Enable() {
  current = true;
  Shared().currentObject = this;
}

void ObjectColor::Activate() {
  activated = true;
  engine::Debug::Log("Start Painting " + gameObject()->name());
  for (auto& p : touches)
    if (p) p->Enabled(true);
  GameActions::PlayAnimations(startTrigger);
}

void ObjectColor::Deactivate() {
  for (auto& p : touches)
    if (p) p->Enabled(false);
}

void ObjectColor::Finish() {
  finished = true;
  // Emptied before the level moves on, so after the last object Current() returns null during the
  // switch to End.
  Shared().currentObject = engine::Ref<ObjectColor>();
  engine::Debug::Log("Finishing " + gameObject()->name());
  GameActions::PlayAnimations(endTrigger);
  // A copy of the list: a spawn's animation may destroy a copy.
  const std::vector<engine::Ref<ObjectColor>> copies = spawns;
  for (const auto& s : copies)
    if (s) s->Spawn();
  if (Queue().Count() == 0) {
    Coordinator::Instance()->SwitchToEnd();
  } else {
    // The next object takes the slot before the switch, so Current() already names it when the
    // Camera phase begins.
    if (ObjectColor* next = Queue().Pop()) next->Enable();
    Coordinator::Instance()->SwitchToCamera();
  }
  DropPartColliders();
  // Last on purpose: listeners see the copies coloured, the next object in place and the colliders
  // gone.
  ObjectFinished().Invoke(this);
}

void ObjectColor::DropPartColliders() {
  for (auto& p : touches) {
    if (!p) continue;
    // Reverting comes first; the loop then disables whatever colliders remain on the part and
    // below it.
    p->RevertColliders();
    for (engine::Collider* col :
         GameActions::GetComponentsHierarchy<engine::Collider>(p->transform()))
      col->enabled(false);
  }
}

void ObjectColor::RestoreFinished() {
  // A second call does nothing, and neither does a call on an object that Finish has already
  // handled.
  if (isSpawn || finished) return;
  finished = true;
  ClassState& s = Shared();
  // The slot is cleared only if it holds this object. Nothing here pops the queue, so restoring
  // the current object leaves the slot empty.
  if (s.currentObject.get() == this) s.currentObject = engine::Ref<ObjectColor>();
  s.queue.Remove(this);
  Deactivate();
  DropPartColliders();
}

engine::Event<void(ObjectColor*)>& ObjectColor::ObjectFinished() {
  return Shared().finishedEvent;
}

void ObjectColor::Spawn() {
  engine::Debug::Log("Spawning " + gameObject()->name());
  GameActions::PlayAnimations(spawnTrigger, this);
  // A copy without a spawner still plays its animation, but its parts keep their colours.
  if (!spawner) return;
  const auto& from = spawner->touches;
  if (from.size() != touches.size())
    engine::Debug::LogError("ObjectColor: spawned copy " + gameObject()->name() + " has " +
                            std::to_string(touches.size()) + " parts but its spawner " +
                            spawner->gameObject()->name() + " has " + std::to_string(from.size()) +
                            "; only the common ones are coloured");
  Painter* painter = Painter::Instance();
  // Limits the loop to indices both lists have: with 5 parts against 3, parts 0 to 2 are coloured.
  const std::size_t n = std::min(from.size(), touches.size());
  for (std::size_t i = 0; i < n; ++i) {
    // A destroyed part leaves an empty entry instead of shifting the others, so the remaining
    // indices still match.
    if (!touches[i] || !from[i]) continue;
    const std::string& colour = from[i]->CurrentColor();
    // Without a Painter the part takes the spawner's exact colour.
    touches[i]->SetColor(painter ? painter->GetVariantColor(colour) : colour);
  }
}

void ObjectColor::SwitchPartColliders(bool on) {
  for (auto& p : touches) {
    if (!p) continue;
    for (engine::Collider* col :
         GameActions::GetComponentsHierarchy<engine::Collider>(p->transform()))
      col->enabled(on);
  }
}

void ObjectColor::Hit() {
  GameActions::PlayAnimations(onHit);
}

void ObjectColor::Unsubscribe() {
  using Manager = Corvale::Tools::TouchEventManager;
  if (Manager* m = Corvale::Tools::MonoStatic<Manager>::Instance())
    m->OnRelease -= Manager::ReleaseListener(this);
}

void ObjectColor::OnPress(PointerData::Ptr pe) {
  // -1 means free. While pointer 0 holds the object, a press by pointer 1 is ignored.
  if (pe && idInterraction == -1) idInterraction = pe->IdPointer();
}

void ObjectColor::OnRelease(PointerData::Ptr pe) {
  // Comes before the null check, so a release without pointer data also ends the listening.
  Unsubscribe();
  if (!pe) return;
  if (pe->IdPointer() == idInterraction) {
    // Freed before the mode is checked, so the object can be pressed again even when no reaction
    // follows.
    idInterraction = -1;
    Reactions* r = Reactions::Instance();
    if (!r || r->CurrentAction() != Reactions::Actions::Touch) return;
    engine::Debug::Log(std::string("Reaction : ") + Reactions::Name(r->CurrentAction()) + " On " +
                       gameObject()->name());
    Reactions::PlayTouchReaction(cofee.get(), onTouchSounds, onTouchEffect, onTouchParticle,
                                 transform(), transform()->position() + offsetParticle);
  } else if (pe->Type() == PointerData::TypeEvent::Cancel) {
    // A cancel from a different pointer also frees the object, without a reaction.
    idInterraction = -1;
  }
}

void ObjectColor::OnDestroy() {
  GameState::OnDestroy();
  ClassState& s = Shared();
  if (s.currentObject.get() == this) s.currentObject = engine::Ref<ObjectColor>();
  // The sweep also drops entries whose objects are already gone. The same is done for the
  // spawner's list, so Finish does not meet a dead copy there.
  std::erase_if(s.queue.list,
                [this](const engine::Ref<ObjectColor>& r) { return !r || r.get() == this; });
  if (spawner) {
    auto& list = spawner->spawns;
    std::erase_if(list,
                  [this](const engine::Ref<ObjectColor>& r) { return !r || r.get() == this; });
  }
}

}  // namespace Corvale::Fablewick
