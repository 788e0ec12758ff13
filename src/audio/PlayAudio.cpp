/*
 * Turns an authored request into one call on the shared emitter, settling pitch and parent first;
 * PlayAt only chooses the position and then goes through Play.
 */
#include "src/audio/PlayAudio.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "src/audio/GlobalSoundEmmiter.h"

namespace Corvale::Tools {

PlayAudio::PlayAudio(DataEnum_ClipBank play_, DataEnum_SourceBank with_, bool useRandomPitch_,
                     MinMaxSlider slider_, bool attachToObject_, bool loop_)
    : play(std::move(play_)),
      with(std::move(with_)),
      useRandomPitch(useRandomPitch_),
      slider(slider_),
      attachToObject(attachToObject_),
      loop(loop_) {}

engine::AudioSource* PlayAudio::Play(const engine::Vector3& pos, engine::GameObject* obj) const {
  const float pitch = useRandomPitch ? engine::Random::Range(slider.min, slider.max) : 1.0f;
  // Without obj the parent stays null even when attachToObject is set, and the emitter then takes
  // pos as a world position.
  engine::Transform* parent = attachToObject && obj ? obj->transform() : nullptr;
  // No release condition is passed, so by the emitter's rules a request with loop set keeps its
  // source for good.
  return GlobalSoundEmmiter::PlaySound(&play, &with, pos, pitch, nullptr, loop, nullptr, parent);
}

engine::AudioSource* PlayAudio::PlayAt(engine::GameObject* obj) const {
  if (!obj || attachToObject) return Play(engine::Vector3(0), obj);
  return Play(obj->transform()->position(), obj);
}

}  // namespace Corvale::Tools
