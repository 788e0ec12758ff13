/*
 * Forwards sound requests to the shared emitter, remembering the last clip's id so that
 * PlayAudio3D can drop a repeat; PlayAudioBank neither checks nor changes that id.
 */
#include "src/audio/RemoteSoundEmmiter.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Transform.h"
#include "src/audio/GlobalSoundEmmiter.h"

namespace Corvale::Tools {

void RemoteSoundEmmiter::PlayAudioBank() {
  resource.PlayAt(gameObject());
}

void RemoteSoundEmmiter::PlayAudio3D(std::shared_ptr<const engine::AudioClip> clip) {
  // The id is read before clip is moved away below. An empty clip counts as 0, which differs from
  // the initial -1.
  const std::int32_t id = clip ? clip->GetInstanceID() : 0;
  if (preventRepeat && id == _lastClipID) return;
  GlobalSoundEmmiter::PlaySound(std::move(clip), transform()->position());
  // Stored even while preventRepeat is off, so switching it on later compares against the latest
  // request.
  _lastClipID = id;
}

void RemoteSoundEmmiter::PlayAudio3D(const std::string& clipPath) {
  // The asset database reports a bad path in one line and gives null.
  PlayAudio3D(std::shared_ptr<const engine::AudioClip>(
      engine::AssetDatabase::Current().Load<engine::AudioClip>(clipPath)));
}

}  // namespace Corvale::Tools
