/*
 * Tells the engine how to load sound files and how to reach the audio components by name. The
 * asset database gets a loader that goes through AudioClip::Load, so assets share that function's
 * cache.
 */
#include "engine/audio/AudioTypes.h"

#include <mutex>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void RegisterAudioTypes() {
  static std::once_flag once;
  // Later or concurrent calls find the flag set and register nothing twice.
  std::call_once(once, [] {
    AssetDatabase::RegisterLoader<AudioClip>(
        {".wav", ".ogg", ".flac"}, [](const AssetSource& s) -> std::shared_ptr<AudioClip> {
          return AudioClip::Load(s.fullPath.string());
        });
    auto& reg = TypeRegistry::Instance();
    reg.Enum<AudioRolloffMode>("AudioRolloffMode", {{"Logarithmic", AudioRolloffMode::Logarithmic},
                                                    {"Linear", AudioRolloffMode::Linear}});
    // The clip is bound through its getter and setter, so assigning it by name stops a playing
    // source as in code. The casts pick one overload each, since clip names both functions. The
    // other settings are plain fields.
    reg.Component<AudioSource>("AudioSource")
        .Property("clip",
                  static_cast<const std::shared_ptr<const AudioClip>& (AudioSource::*)() const>(
                      &AudioSource::clip),
                  static_cast<void (AudioSource::*)(std::shared_ptr<const AudioClip>)>(
                      &AudioSource::clip))
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("rolloffMode", &AudioSource::rolloffMode)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
    reg.Component<AudioListener>("AudioListener");
  });
}

}  // namespace engine
