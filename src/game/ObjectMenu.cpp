/*
 * Recolours a menu object when it is touched, with a timed fill that runs through material
 * property blocks. SetUp gathers the renderers in rs, gives each a block at the same index in
 * propBlock and, if the object is touchable, its colliders in c. OnPress stores the finger and its
 * ray, and OnRelease casts that ray at c and starts or queues a fill. FillColor then advances the
 * fill frame by frame through WriteBlocks and ends by setting the plain colour. The running and
 * fastForward flags link touches to the fill in progress.
 */
#include "src/game/ObjectMenu.h"

#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "src/foundation/CoroutineHolder.h"
#include "src/foundation/GameActions.h"
#include "src/game/ColorsMenu.h"
#include "src/input/TouchEventManager.h"

namespace Corvale::Fablewick {

using Corvale::Tools::GameActions;
using Corvale::Tools::PointerData;

namespace {
// A skinned renderer holds its mesh itself, while a plain mesh renderer shares its object with a
// MeshFilter that holds it. Null means there is no mesh to build a collider from.
std::shared_ptr<engine::Mesh> MeshOf(engine::Renderer* r) {
  if (auto* s = dynamic_cast<engine::SkinnedMeshRenderer*>(r)) return s->sharedMesh;
  if (!dynamic_cast<engine::MeshRenderer*>(r)) return nullptr;  // sprites, particles
  auto* f = r->gameObject()->GetComponent<engine::MeshFilter>();
  return f ? f->sharedMesh : nullptr;
}

// Falls back to opaque magenta when there is no ColorsMenu.
engine::Color RandomMenuColor() {
  ColorsMenu* menu = ColorsMenu::Instance();
  return menu ? menu->GetColor() : engine::Color(1, 0, 1, 1);
}
}  // namespace

// Reads each renderer's block back before changing it, so write needs to set only the properties
// it cares about.
template <class F>
void ObjectMenu::WriteBlocks(const F& write) {
  for (std::size_t i = 0; i < rs.size() && i < propBlock.size(); ++i) {
    try {
      engine::Renderer* r = rs[i].get();
      if (!r) continue;
      r->GetPropertyBlock(propBlock[i], 0);
      write(propBlock[i]);
      r->SetPropertyBlock(propBlock[i], 0);
    } catch (...) {
      // A renderer that fails is skipped; the others still draw.
    }
  }
}

void ObjectMenu::OnStart() {
  SetUp();
}

// Runs once, from OnStart or from an earlier Unfold, whichever comes first; started is set before
// the closing Unfold, which would otherwise call back here.
void ObjectMenu::SetUp() {
  if (started) return;
  started = true;
  idTouch = -1;
  rs.clear();
  for (engine::Renderer* r : GameActions::GetComponentsHierarchy<engine::Renderer>(transform()))
    if (!r->gameObject()->CompareTag("NonFill")) rs.emplace_back(r);
  c.clear();
  if (isTouchable) {
    // Needs rs filled, and must come before c is gathered so that the new mesh colliders are in
    // it. The colliders it replaces are disabled and fail the test below.
    ChangeColliders();
    // Unlike a paintable part, a disabled mesh collider still counts.
    for (engine::Collider* col : GameActions::GetComponentsHierarchy<engine::Collider>(transform()))
      if (col->enabled() || dynamic_cast<engine::MeshCollider*>(col)) c.emplace_back(col);
  }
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
  for (const engine::Ref<engine::Renderer>& ref : rs) {
    engine::Renderer* r = ref.get();
    if (!r) continue;
    std::shared_ptr<engine::Mesh> mesh = MeshOf(r);
    if (!mesh) continue;
    // A snapshot: the swap adds colliders to the hierarchy being walked.
    const std::vector<engine::Collider*> cols =
        GameActions::GetComponentsHierarchy<engine::Collider>(r->transform());
    for (engine::Collider* col : cols) {
      if (dynamic_cast<engine::MeshCollider*>(col)) continue;
      // Colliders below this renderer that sit on an object with another renderer, or with none,
      // are left alone here.
      if (col->gameObject()->GetComponent<engine::Renderer>() != r) continue;
      col->enabled(false);
      auto* mc = col->gameObject()->AddComponent<engine::MeshCollider>();
      mc->sharedMesh(mesh);
    }
  }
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

void ObjectMenu::Unsubscribe() {
  using Manager = Corvale::Tools::TouchEventManager;
  if (Manager* m = Corvale::Tools::MonoStatic<Manager>::Instance())
    m->OnRelease -= Manager::ReleaseListener(this);
}

void ObjectMenu::OnPress(PointerData::Ptr pe) {
  if (!pe) return;
  if (idTouch != -1) {
    // Another finger: the manager subscribed us again for it; give that
    // second subscription back, the first press keeps its own.
    Unsubscribe();
    return;
  }
  engine::Debug::Log("HIT : " + gameObject()->name());
  idTouch = pe->IdPointer();
  // The ray of the press is what OnRelease casts, so sliding the finger before lifting it does not
  // change the spot that is hit.
  ray = pe->Ray;
}

void ObjectMenu::OnRelease(PointerData::Ptr pe) {
  Unsubscribe();
  if (!pe) return;
  // A cancel, or another finger lifting, drops the press in progress.
  if (pe->Type() == PointerData::TypeEvent::Cancel || pe->IdPointer() != idTouch) {
    idTouch = -1;
    return;
  }
  for (const engine::Ref<engine::Collider>& col : c) {
    if (!col) continue;
    engine::RaycastHit hit;
    if (!col->Raycast(ray, hit, std::numeric_limits<float>::infinity())) continue;
    lastHit = hit;
    if (ColorsMenu* menu = ColorsMenu::Instance()) menu->PaintHere(lastHit.point);
    if (running) {
      // Has two effects: the current fill speeds up by timeMultiplier, and FillColor starts
      // another at lastHit when it ends. Several taps during one fill still queue only one.
      fastForward = true;
    } else {
      LaunchFilling(lastHit);
    }
    // Stops at the first collider hit in the order of c, which need not be the nearest one.
    break;
  }
  idTouch = -1;
}

void ObjectMenu::LaunchFilling(const engine::RaycastHit& hit) {
  actual = RandomMenuColor();
  const engine::Vector4 touch(hit.textureCoord.x, hit.textureCoord.y, 0, 0);
  const engine::Color fill = actual;
  WriteBlocks([&](engine::MaterialPropertyBlock& b) {
    b.SetColor("_FillColor", fill);
    b.SetVector("_Touch", touch);
    b.SetColor("_FinalColor", fill);
  });
  Corvale::Tools::CoroutineHolder::HoldCoroutine(FillColor(engine::Ref<ObjectMenu>(this)));
}

// Holds a Ref rather than this, because the menu can be destroyed between two frames; self is
// therefore tested again after each yield.
engine::FrameTask ObjectMenu::FillColor(engine::Ref<ObjectMenu> self) {
  if (!self) co_return;
  self->running = true;
  self->fastForward = false;
  float t = 0;
  for (;;) {
    if (!self) co_return;  // the menu went (scene unloaded) mid-fill
    ObjectMenu* m = self.get();
    // A time of zero or less leaves here before the division below.
    if (t >= m->time) break;
    // With time 2, timeMultiplier 4 and a frame of 0.1 s, t grows by 0.1 and _Fill by 0.05;
    // fast-forwarded, by 0.4 and 0.2.
    t += engine::Time::deltaTime() * (m->fastForward ? m->timeMultiplier : 1.0f);
    const float fill = t / m->time;
    m->WriteBlocks([fill](engine::MaterialPropertyBlock& b) { b.SetFloat("_Fill", fill); });
    co_yield engine::NextFrame{};
  }
  ObjectMenu* m = self.get();
  m->SetColor(m->actual);
  // Read before the next launch, since the new fill clears fastForward when it starts.
  const bool queued = m->fastForward;
  m->running = false;
  if (queued) m->LaunchFilling(m->lastHit);
}

}  // namespace Corvale::Fablewick
