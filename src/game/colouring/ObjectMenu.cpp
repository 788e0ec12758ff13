/*
 * Floods a menu object with random palette colours on touch. SetUp gathers renderers, colliders
 * and one property block per renderer; a release that hits goes to LaunchFilling, which writes the
 * colours and start point, and the FillColor coroutine then advances "_Fill" each frame. The flags
 * running and fastForward link the two: a touch during a fill sets a flag instead of starting a
 * second coroutine.
 */
#include "src/game/colouring/ObjectMenu.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Renderer.h"
#include "src/foundation/CoroutineHolder.h"
#include "src/foundation/GameActions.h"
#include "src/game/colouring/ColorsMenu.h"
#include "src/game/colouring/FillTargets.h"

namespace Corvale::Fablewick {

using Corvale::Tools::GameActions;
using Corvale::Tools::PointerData;

namespace {
// Opaque magenta stands in when there is no ColorsMenu.
engine::Color RandomMenuColor() {
  ColorsMenu* menu = ColorsMenu::Instance();
  return menu ? menu->GetColor() : engine::Color(1, 0, 1, 1);
}
}  // namespace

void ObjectMenu::OnStart() {
  SetUp();
}

void ObjectMenu::SetUp() {
  if (started) return;
  // Set before the closing Unfold, which would otherwise call SetUp again without end.
  started = true;
  press.Clear();
  rs = FillTargets::Collect(transform());
  c.clear();
  if (isTouchable) {
    // The swap precedes the gathering, so c holds the new mesh colliders and leaves out the
    // primitives just disabled.
    ChangeColliders();
    // Unlike a paintable part, a disabled mesh collider still counts.
    for (engine::Collider* col : GameActions::GetComponentsHierarchy<engine::Collider>(transform()))
      if (col->enabled() || dynamic_cast<engine::MeshCollider*>(col)) c.emplace_back(col);
  }
  // Blocks and renderers are paired by index, so both lists must keep the same length and order.
  propBlock.assign(rs.size(), engine::MaterialPropertyBlock());
  Unfold();
}

void ObjectMenu::Unfold() {
  if (!started) {
    SetUp();  // ends with Unfold
    return;
  }
  SetColor(RandomMenuColor());
}

void ObjectMenu::ChangeColliders() {
  FillTargets::ChangeColliders(rs);
}

void ObjectMenu::SetColor(const engine::Color& newColor) {
  actual = newColor;
  for (std::size_t i = 0; i < rs.size() && i < propBlock.size(); ++i) {
    engine::Renderer* r = rs[i].get();
    if (!r) continue;
    r->GetPropertyBlock(propBlock[i], 0);
    propBlock[i].SetColor("_Color", newColor);
    r->SetPropertyBlock(propBlock[i], 0);
  }
}

void ObjectMenu::OnPress(PointerData::Ptr pe) {
  if (!pe || !press.Take(this, *pe)) return;
  engine::Debug::Log("HIT : " + gameObject()->name());
}

void ObjectMenu::OnRelease(PointerData::Ptr pe) {
  Corvale::Tools::HeldPress::Unsubscribe(this);
  if (!pe) return;
  // A cancel, or another finger lifting, drops the press in progress.
  if (pe->Type() == PointerData::TypeEvent::Cancel || pe->IdPointer() != press.Id()) {
    press.Clear();
    return;
  }
  if (press.Cast(c, lastHit)) {
    if (ColorsMenu* menu = ColorsMenu::Instance()) menu->PaintHere(lastHit.point);
    if (running) {
      // A flag, not a counter: three touches during one fill still queue a single extra fill,
      // which starts from the latest hit.
      fastForward = true;
    } else {
      LaunchFilling(lastHit);
    }
  }
  press.Clear();
}

void ObjectMenu::LaunchFilling(const engine::RaycastHit& hit) {
  // actual changes at once, but "_Color" keeps the old colour until the fill ends.
  actual = RandomMenuColor();
  const engine::Vector4 touch(hit.textureCoord.x, hit.textureCoord.y, 0, 0);
  const engine::Color fill = actual;
  FillTargets::Write(rs, propBlock, [&](engine::MaterialPropertyBlock& b) {
    b.SetColor("_FillColor", fill);
    b.SetVector("_Touch", touch);
    b.SetColor("_FinalColor", fill);
  });
  Corvale::Tools::CoroutineHolder::HoldCoroutine(FillColor(engine::Ref<ObjectMenu>(this)));
}

// Static and given a Ref because the coroutine is held outside the object and can outlive it; self
// is tested again after every yield.
engine::FrameTask ObjectMenu::FillColor(engine::Ref<ObjectMenu> self) {
  if (!self) co_return;
  self->running = true;
  self->fastForward = false;
  float t = 0;
  for (;;) {
    if (!self) co_return;  // the menu went (scene unloaded) mid-fill
    ObjectMenu* m = self.get();
    if (t >= m->time) break;
    // With a multiplier of 2, a 0.02 s frame adds 0.04 once a touch has set fastForward.
    t += engine::Time::deltaTime() * (m->fastForward ? m->timeMultiplier : 1.0f);
    // The last step can pass 1: with time 1, t going from 0.99 to 1.01 writes 1.01. A time of 0
    // leaves the loop before this division.
    const float fill = t / m->time;
    FillTargets::Write(m->rs, m->propBlock,
                       [fill](engine::MaterialPropertyBlock& b) { b.SetFloat("_Fill", fill); });
    co_yield engine::NextFrame{};
  }
  ObjectMenu* m = self.get();
  // Reads actual now, so a colour set by Unfold during the fill is the one that stays.
  m->SetColor(m->actual);
  const bool queued = m->fastForward;
  // Cleared before the next launch, since clearing it afterwards could wipe the flag the new fill
  // sets. fastForward is saved first because a new fill resets it.
  m->running = false;
  if (queued) m->LaunchFilling(m->lastHit);
}

}  // namespace Corvale::Fablewick
