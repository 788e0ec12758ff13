/*
 * Fills the type registry with the engine's render, UI, animation, particle and audio types, then
 * the demo's component, then the game's own types.
 */
#include "app/GameTypes.h"

#include "app/DemoSpin.h"
#include "engine/animation/AnimationTypes.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioTypes.h"
#include "engine/particles/ParticleTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "src/Registration.h"

namespace fablewick {

void RegisterGameTypes() {
  engine::RegisterRenderTypes();
  engine::RegisterUiTypes();
  engine::RegisterAnimationTypes();
  engine::RegisterParticleTypes();
  engine::RegisterAudioTypes();
  // DemoSpin is registered here directly, with its speed as a named field.
  engine::TypeRegistry::Instance()
      .Component<DemoSpin>("DemoSpin")
      .Field("degreesPerSecond", &DemoSpin::degreesPerSecond);
  Corvale::RegisterAllTypes();
}

}  // namespace fablewick
