#pragma once
// The concrete records of the toolkit that are not animation records (see
// DataEnum_Animation.h for those).
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "src/foundation/Data.h"
#include "src/foundation/EngineTypes.h"

namespace Corvale::Tools {

/// Base of the animation records: a scene object and a name.
struct DataEnum_Object : DataEnum<engine::Ref<engine::GameObject>> {};
struct DataEnum_Particle : DataEnum<engine::Ref<engine::ParticleSystem>> {};
// Clips are shared assets, not scene objects.
struct DataEnum_Sound : DataEnum<std::shared_ptr<const engine::AudioClip>> {};
struct DataEnum_Source : DataEnum<engine::Ref<engine::AudioSource>> {};
struct DataEnum_Source_Volume : DataEnum_Source {
  float delay = 0;
};
struct DataEvent_Sound : DataEvent<std::shared_ptr<const engine::AudioClip>> {};
struct DataEvent_Particle : DataEvent<engine::Ref<engine::ParticleSystem>> {};

}  // namespace Corvale::Tools
