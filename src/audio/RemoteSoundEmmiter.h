#pragma once
// RemoteSoundEmmiter: plays sounds from its own position for UI events and
// animation events, which can only call a component's methods by name.
// With preventRepeat, PlayAudio3D never plays the same clip twice in a row,
// however far apart the requests are.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "src/audio/PlayAudio.h"

namespace engine {
class AudioClip;
}

namespace Corvale::Tools {

class RemoteSoundEmmiter : public engine::Behaviour {
 public:
  RemoteSoundEmmiter() = default;
  RemoteSoundEmmiter(const RemoteSoundEmmiter&) = default;

  /// Plays the authored request at the own world position, on the own object.
  void PlayAudioBank();
  /// Plays clip on a default source at the own world position.
  void PlayAudio3D(std::shared_ptr<const engine::AudioClip> clip);
  /// The same, for authored bindings: the clip's content path ("sounds/pop.wav").
  void PlayAudio3D(const std::string& clipPath);

  bool preventRepeat = false;

 private:
  friend void RegisterAudioTypes();

  PlayAudio resource;
  std::int32_t _lastClipID = -1;
};

}  // namespace Corvale::Tools
