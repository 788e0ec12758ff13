#include "engine/app/StandardModules.h"

#include "engine/animation/AnimationModule.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/particles/ParticleModule.h"
#include "engine/physics/Physics2DWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderModule.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/UIModule.h"

namespace engine {

RenderModule& StandardModules::AddTo(Engine& engine) {
  // Made up front: made on first use inside another module's hook, they would
  // grow the module list while the frame walks it.
  engine.AddModule<AssetDatabase>();
  engine.AddModule<SceneManager>();
  // Physics makes nothing until a collider or body joins.
  engine.AddModule<PhysicsWorld>();
  engine.AddModule<Physics2DWorld>();
  if (platform) platform(engine);
  // The animation step: animators, particles, sound.
  engine.AddModule<AnimationModule>();
  engine.AddModule<ParticleModule>();
  engine.AddModule<AudioModule>(audio);
  if (beforeRender) beforeRender(engine);
  if (!device) device = std::make_unique<NullRenderDevice>();
  auto& render =
      engine.AddModule<RenderModule>(std::move(device), screenWidth, screenHeight, present);
  QualitySettings::antiAliasing(antiAliasing);  // after the module reset it
  // UI: layout, pointer events and draw lists; costs nothing without canvases.
  engine.AddModule<UIModule>();
  return render;
}

}  // namespace engine
