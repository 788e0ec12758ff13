/*
 * Turns a press and release into a timed colour flood across the part's renderers. Init gathers
 * renderers, colliders and property blocks; OnRelease tests the hit and reports an unchanged
 * colour, calls LaunchFilling, or sets fastForward while a fill runs. LaunchFilling writes the
 * fill colours and hands FillColor to the coroutine holder; that task advances _Fill, settles the
 * colour and starts a queued fill.
 */
#include "src/game/colouring/PartTouch.h"

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Renderer.h"
#include "src/foundation/CoroutineHolder.h"
#include "src/foundation/GameActions.h"
#include "src/foundation/RunStatic.h"
#include "src/game/colouring/FillTargets.h"
#include "src/game/colouring/Painter.h"
#include "src/input/TouchCovfefe.h"

namespace Corvale::Fablewick {

using Corvale::Tools::GameActions;
using Corvale::Tools::PointerData;

namespace {
engine::Color Rgba(const std::string& name) {
  Painter* p = Painter::Instance();
  return p ? p->GetColor(name) : engine::Color(1, 1, 1, 1);
}
}  // namespace

engine::Event<void(PartTouch*)>& PartTouch::FillSettled() {
  static Corvale::Tools::RunStatic<engine::Event<void(PartTouch*)>> settled;
  return settled.Get();
}

// Order matters: ChangeColliders works on rs, the enabled colliders are gathered after the swap so
// the disabled primitives stay out, and propBlock must match rs in length before SetColor writes
// through it.
void PartTouch::Init(bool spawned) {
  press.Clear();
  rs = FillTargets::Collect(transform());
  c.clear();
  if (!spawned) {
    ChangeColliders();
    for (engine::Collider* col : GameActions::GetComponentsHierarchy<engine::Collider>(transform()))
      if (col->enabled()) c.emplace_back(col);
  }
  propBlock.assign(rs.size(), engine::MaterialPropertyBlock());
  Painter* p = Painter::Instance();
  SetColor(p ? p->BaseColorRaw() : std::string());
}

void PartTouch::OnCreate() {
  // A copy made mid-fill has no task behind these: it would never settle and
  // every touch would only queue a fill that never starts.
  press.Clear();
  active = false;
  running = false;
  fastForward = false;
  lastHit = engine::RaycastHit();
}

void PartTouch::ChangeColliders() {
  FillTargets::ChangeColliders(rs);
}

void PartTouch::RevertColliders() {
  for (const engine::Ref<engine::Collider>& col : c)
    if (col) engine::Destroy(col.get());
  c.clear();
}

void PartTouch::SetColor(const std::string& newColor) {
  actual = newColor;
  const engine::Color rgba = Rgba(actual);
  FillTargets::Write(rs, propBlock,
                     [&](engine::MaterialPropertyBlock& b) { b.SetColor("_Color", rgba); });
}

void PartTouch::OnPress(PointerData::Ptr pe) {
  if (!pe || !press.Take(this, *pe)) return;
  engine::Debug::Log("HIT : " + gameObject()->name());
}

void PartTouch::OnRelease(PointerData::Ptr pe) {
  if (!pe) return;
  if (pe->Type() == PointerData::TypeEvent::Cancel) {
    Corvale::Tools::HeldPress::Unsubscribe(this);
    press.Clear();
    return;
  }
  // Another finger's release leaves the press held; the Cancel branch above comes before this
  // test, so a cancel frees the part whatever its pointer.
  if (pe->IdPointer() != press.Id()) return;
  if (press.Cast(c, lastHit)) {
    // A part in the base colour always fills. A Red part touched with Red selected and no such
    // recipe gets Red back from MixOf and takes the unchanged branch.
    Painter* p = Painter::Instance();
    // During a fill a touch still hurries it and queues one more, whatever
    // that one will mix: the colour selected when it starts.
    if (!running && p && actual != p->BaseColorRaw() && p->MixOf(actual) == actual) {
      p->NothingMixedHere();
      if (auto* wobble = gameObject()->GetComponent<Corvale::Tools::TouchCovfefe>())
        wobble->StartCase(0);
    } else {
      if (running) {
        fastForward = true;
      } else {
        // Runs before PaintHere because MixColor records the mix that ParticleColor may read for
        // the splash.
        LaunchFilling(lastHit);
      }
      if (p) p->PaintHere(lastHit.point, press.Ray());
    }
  }
  press.Clear();
  Corvale::Tools::HeldPress::Unsubscribe(this);
}

// The mixed name goes into actual at the start, so CurrentColor() is ahead of the drawing during a
// fill. With Yellow selected on a Blue part and a recipe giving Green, _FillColor is Yellow while
// actual and _FinalColor are Green.
void PartTouch::LaunchFilling(const engine::RaycastHit& hit) {
  Painter* p = Painter::Instance();
  if (p) actual = p->MixColor(actual);
  const engine::Color fill = p ? p->CurrentColor() : engine::Color(1, 1, 1, 1);
  const engine::Color finalRgba = Rgba(actual);
  const engine::Vector4 touch(hit.textureCoord.x, hit.textureCoord.y, 0, 0);
  FillTargets::Write(rs, propBlock, [&](engine::MaterialPropertyBlock& b) {
    b.SetColor("_FillColor", fill);
    b.SetVector("_Touch", touch);
    b.SetColor("_FinalColor", finalRgba);
  });
  Corvale::Tools::CoroutineHolder::HoldCoroutine(FillColor(engine::Ref<PartTouch>(this)), true);
}

engine::FrameTask PartTouch::FillColor(engine::Ref<PartTouch> self) {
  if (!self) co_return;
  self->running = true;
  self->fastForward = false;
  float t = 0;
  // A fill queued from the pump's pass is pumped once more in that same pass;
  // counting frames keeps it at one advance per frame, so it lasts its time.
  int lastFrame = -1;
  for (;;) {
    if (!self) co_return;  // the part went (scene unloaded) mid-fill
    PartTouch* part = self.get();
    // Tested before the division below, so a time of zero settles at once. With time 1 and frames
    // of 0.4 s, t goes 0.4, 0.8, 1.2 and the next step ends the loop, so _Fill can pass 1.
    if (t >= part->time) break;
    const int frame = engine::Time::frameCount();
    if (frame != lastFrame) {
      lastFrame = frame;
      t += engine::Time::deltaTime() * (part->fastForward ? part->timeMultiplier : 1.0f);
      const float fill = t / part->time;
      FillTargets::Write(part->rs, part->propBlock,
                         [fill](engine::MaterialPropertyBlock& b) { b.SetFloat("_Fill", fill); });
    }
    co_yield engine::NextFrame{};
  }
  PartTouch* part = self.get();
  part->SetColor(part->actual);
  const bool queued = part->fastForward;
  part->running = false;
  // running is cleared first, so listeners see an idle part. A listener may destroy the part,
  // hence the check of self before the queued fill.
  FillSettled().Invoke(part);
  if (queued && self) part->LaunchFilling(part->lastHit);
}

}  // namespace Corvale::Fablewick
