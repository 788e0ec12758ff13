#include "src/game/colouring/OcclusionShader.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "src/foundation/CoroutineHolder.h"

namespace Corvale::Fablewick {

namespace {
constexpr const char* kOcclu = "_Occlu";
}

void OcclusionShader::Write() {
  if (!r) return;
  // Read back first: other behaviours write their own properties into the block.
  r->GetPropertyBlock(mpb, 0);
  mpb.SetFloat(kOcclu, currentOcclu);
  r->SetPropertyBlock(mpb, 0);
}

void OcclusionShader::OnCreate() {
  // A copy of a running behaviour has no loop of its own yet.
  running = false;
  abort = false;
}

void OcclusionShader::OnEnable() {
  r = gameObject()->GetComponent<engine::Renderer>();
  if (!r)
    engine::Debug::LogWarning("OcclusionShader: no renderer on " + gameObject()->name() +
                              ", nothing to darken");
  mpb = engine::MaterialPropertyBlock();
  occlusion = 1.0f;
  currentOcclu = 1.0f;
  Write();
  if (running) {
    // Disabled and enabled again before the loop saw the request: the loop
    // goes on, as a new one would end at once beside it.
    abort = false;
    return;
  }
  Corvale::Tools::CoroutineHolder::HoldCoroutine(UpdateOcclusion(this));
}

void OcclusionShader::OnDisable() {
  abort = true;
}

engine::FrameTask OcclusionShader::UpdateOcclusion(engine::Ref<OcclusionShader> self) {
  if (!self || self->running) co_return;
  self->running = true;
  while (self) {
    if (self->abort) {
      self->abort = false;
      self->running = false;
      co_return;
    }
    if (self->occlusion != self->currentOcclu) {
      self->currentOcclu = self->occlusion;
      self->Write();
    }
    co_yield engine::NextFrame{};
  }
}

}  // namespace Corvale::Fablewick
