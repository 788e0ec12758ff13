#include "src/game/PartTouch.h"

#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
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
#include "src/foundation/RunStatic.h"
#include "src/game/Painter.h"
#include "src/input/TouchEventManager.h"

namespace Corvale::Fablewick {

using Corvale::Tools::GameActions;
using Corvale::Tools::PointerData;

namespace {
engine::Color Rgba(const std::string& name) {
  Painter* p = Painter::Instance();
  return p ? p->GetColor(name) : engine::Color(1, 1, 1, 1);
}

std::shared_ptr<engine::Mesh> MeshOf(engine::Renderer* r) {
  if (auto* s = dynamic_cast<engine::SkinnedMeshRenderer*>(r)) return s->sharedMesh;
  if (!dynamic_cast<engine::MeshRenderer*>(r)) return nullptr;  // sprites, particles
  auto* f = r->gameObject()->GetComponent<engine::MeshFilter>();
  return f ? f->sharedMesh : nullptr;
}
}  // namespace

engine::Event<void(PartTouch*)>& PartTouch::FillSettled() {
  static Corvale::Tools::RunStatic<engine::Event<void(PartTouch*)>> settled;
  return settled.Get();
}

template <class F>
void PartTouch::WriteBlocks(const F& write) {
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

void PartTouch::Init(bool spawned) {
  idTouch = -1;
  rs.clear();
  for (engine::Renderer* r : GameActions::GetComponentsHierarchy<engine::Renderer>(transform()))
    if (!r->gameObject()->CompareTag("NonFill")) rs.emplace_back(r);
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
  idTouch = -1;
  active = false;
  running = false;
  fastForward = false;
  lastHit = engine::RaycastHit();
}

void PartTouch::ChangeColliders() {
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
      // Only the collider of this renderer's own object: a child with its own
      // renderer is swapped for that renderer.
      if (col->gameObject()->GetComponent<engine::Renderer>() != r) continue;
      col->enabled(false);
      auto* mc = col->gameObject()->AddComponent<engine::MeshCollider>();
      mc->sharedMesh(mesh);
    }
  }
}

void PartTouch::RevertColliders() {
  for (const engine::Ref<engine::Collider>& col : c)
    if (col) engine::Destroy(col.get());
  c.clear();
}

void PartTouch::SetColor(const std::string& newColor) {
  actual = newColor;
  const engine::Color rgba = Rgba(actual);
  WriteBlocks([&](engine::MaterialPropertyBlock& b) { b.SetColor("_Color", rgba); });
}

void PartTouch::Unsubscribe() {
  using Manager = Corvale::Tools::TouchEventManager;
  if (Manager* m = Corvale::Tools::MonoStatic<Manager>::Instance())
    m->OnRelease -= Manager::ReleaseListener(this);
}

void PartTouch::OnPress(PointerData::Ptr pe) {
  if (!pe) return;
  if (idTouch != -1) {
    // Another finger: the manager subscribed us again for it; that second
    // subscription would outlive both presses, so give it back now. The first
    // press keeps its own.
    Unsubscribe();
    return;
  }
  engine::Debug::Log("HIT : " + gameObject()->name());
  idTouch = pe->IdPointer();
  ray = pe->Ray;
}

void PartTouch::OnRelease(PointerData::Ptr pe) {
  if (!pe) return;
  if (pe->Type() == PointerData::TypeEvent::Cancel) {
    Unsubscribe();
    idTouch = -1;
    return;
  }
  if (pe->IdPointer() != idTouch) return;
  for (const engine::Ref<engine::Collider>& col : c) {
    if (!col) continue;
    engine::RaycastHit hit;
    if (!col->Raycast(ray, hit, std::numeric_limits<float>::infinity())) continue;
    lastHit = hit;
    if (running) {
      fastForward = true;
    } else {
      LaunchFilling(lastHit);
    }
    if (Painter* p = Painter::Instance()) p->PaintHere(lastHit.point, ray);
    break;
  }
  idTouch = -1;
  Unsubscribe();
}

void PartTouch::LaunchFilling(const engine::RaycastHit& hit) {
  Painter* p = Painter::Instance();
  if (p) actual = p->MixColor(actual);
  const engine::Color fill = p ? p->CurrentColor() : engine::Color(1, 1, 1, 1);
  const engine::Color finalRgba = Rgba(actual);
  const engine::Vector4 touch(hit.textureCoord.x, hit.textureCoord.y, 0, 0);
  WriteBlocks([&](engine::MaterialPropertyBlock& b) {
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
    if (t >= part->time) break;
    const int frame = engine::Time::frameCount();
    if (frame != lastFrame) {
      lastFrame = frame;
      t += engine::Time::deltaTime() * (part->fastForward ? part->timeMultiplier : 1.0f);
      const float fill = t / part->time;
      part->WriteBlocks([fill](engine::MaterialPropertyBlock& b) { b.SetFloat("_Fill", fill); });
    }
    co_yield engine::NextFrame{};
  }
  PartTouch* part = self.get();
  part->SetColor(part->actual);
  const bool queued = part->fastForward;
  part->running = false;
  FillSettled().Invoke(part);
  if (queued && self) part->LaunchFilling(part->lastHit);
}

}  // namespace Corvale::Fablewick
