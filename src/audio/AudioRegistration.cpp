/*
 * Tells the type registry about the sound records and the two emitter components under their full
 * "Corvale.Tools" names, so that content can hold them and call the remote emitter's methods. The
 * engine's sound types go first, then the records, then the components.
 */
#include "src/audio/AudioRegistration.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/audio/AudioTypes.h"
#include "src/audio/AudioSourceBank.h"
#include "src/audio/ClipBank.h"
#include "src/audio/GlobalSoundEmmiter.h"
#include "src/audio/PlayAudio.h"
#include "src/audio/RemoteSoundEmmiter.h"

namespace Corvale::Tools {

// The engine's function has the same name, so the call inside must stay qualified with engine::;
// without it this function would call itself.
void RegisterAudioTypes() {
  // Clips and sources must be known before the records that hold them.
  engine::RegisterAudioTypes();
  auto& reg = engine::TypeRegistry::Instance();

  // item, trigger and index come from the DataEnum base. They are filled one by one, without the
  // constructor that looks the name up in the bank.
  reg.Record<DataEnum_SourceBank>("Corvale.Tools.DataEnum_SourceBank")
      .Field("item", &DataEnum_SourceBank::item)
      .Field("trigger", &DataEnum_SourceBank::trigger)
      .Field("index", &DataEnum_SourceBank::index);
  reg.Record<DataEnum_ClipBank>("Corvale.Tools.DataEnum_ClipBank")
      .Field("item", &DataEnum_ClipBank::item)
      .Field("trigger", &DataEnum_ClipBank::trigger)
      .Field("index", &DataEnum_ClipBank::index);
  reg.Record<AudioSourceBank>("Corvale.Tools.AudioSourceBank")
      .Field("audioSources", &AudioSourceBank::audioSources);
  // defaultPrefab is a DataEnum_SourceBank held by value, so that record is registered earlier.
  reg.Record<ClipBank>("Corvale.Tools.ClipBank")
      .Field("defaultPrefab", &ClipBank::defaultPrefab)
      .Field("audioClips", &ClipBank::audioClips);
  reg.Record<PlayAudio>("Corvale.Tools.PlayAudio")
      .Field("play", &PlayAudio::play)
      .Field("with", &PlayAudio::with)
      .Field("useRandomPitch", &PlayAudio::useRandomPitch)
      .Field("slider", &PlayAudio::slider)
      .Field("attachToObject", &PlayAudio::attachToObject)
      .Field("loop", &PlayAudio::loop);

  // No fields: the pool is built at run time by Init and by playing sounds.
  reg.Component<GlobalSoundEmmiter>("Corvale.Tools.GlobalSoundEmmiter");
  // PlayAudio3D is overloaded; the cast picks the form that takes a single string.
  reg.Component<RemoteSoundEmmiter>("Corvale.Tools.RemoteSoundEmmiter")
      .Field("resource", &RemoteSoundEmmiter::resource)
      .Field("preventRepeat", &RemoteSoundEmmiter::preventRepeat)
      .Method("PlayAudioBank", &RemoteSoundEmmiter::PlayAudioBank)
      .Method("PlayAudio3D", static_cast<void (RemoteSoundEmmiter::*)(const std::string&)>(
                                 &RemoteSoundEmmiter::PlayAudio3D));
}

}  // namespace Corvale::Tools
