#include "src/game/reactions/WaterEffect.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"

void WaterEffect::OnStart() {
  projector = engine::Ref<engine::Projector>(gameObject()->GetComponent<engine::Projector>());
  NextFrame();
  due_ = engine::Time::timeAsDouble() + 1.0 / fps;
}

void WaterEffect::OnUpdate() {
  if (!(fps > 0)) return;
  const double period = 1.0 / fps;
  const double now = engine::Time::timeAsDouble();
  // After a pause (disabled, a long frame) the cycle picks up, it does not race to catch up.
  if (now - due_ > 4 * period) due_ = now;
  while (now + 1e-6 >= due_) {
    NextFrame();
    due_ += period;
  }
}

void WaterEffect::NextFrame() {
  if (frames.empty()) {
    // A modulo by zero otherwise; said once, as it would come every step.
    if (!reported_)
      engine::Debug::LogError("WaterEffect on '" + gameObject()->name() +
                              "' has no frames to show");
    reported_ = true;
    return;
  }
  frameIndex = ((frameIndex % static_cast<int>(frames.size())) + static_cast<int>(frames.size())) %
               static_cast<int>(frames.size());
  if (projector && projector->material)
    projector->material->SetTexture("_ShadowTex", frames[static_cast<std::size_t>(frameIndex)]);
  frameIndex = (frameIndex + 1) % static_cast<int>(frames.size());
}
