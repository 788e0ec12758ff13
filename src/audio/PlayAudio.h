#pragma once
// PlayAudio: an authored play request that components embed in their own data
// (a clip of a clip bank, a source kind of a source bank, pitch, placement).
// Play hands it to the shared emitter; it keeps no state of its own.
#include "engine/math/Math.h"
#include "src/audio/DataEnum_ClipBank.h"
#include "src/audio/DataEnum_SourceBank.h"
#include "src/foundation/MinMaxSlider.h"

namespace engine {
class GameObject;
class AudioSource;
}  // namespace engine

namespace Corvale::Tools {

void RegisterAudioTypes();

class PlayAudio {
 public:
  PlayAudio() = default;
  explicit PlayAudio(DataEnum_ClipBank play, DataEnum_SourceBank with = {},
                     bool useRandomPitch = false, MinMaxSlider slider = {-3, 3, 1, 1},
                     bool attachToObject = false, bool loop = false);

  /// Plays the clip at pos (world), or, with attachToObject, at pos local to
  /// obj and as its child. Pitch is drawn from [slider.min, slider.max] when
  /// useRandomPitch, else 1. Returns the source lent, or null when nothing plays.
  engine::AudioSource* Play(const engine::Vector3& pos, engine::GameObject* obj) const;
  /// Plays the clip where obj is: at its world position, or, with
  /// attachToObject, as its child at its origin (Play would read the world
  /// position as local and put the sound as far again away).
  engine::AudioSource* PlayAt(engine::GameObject* obj) const;

 private:
  friend void RegisterAudioTypes();

  DataEnum_ClipBank play;
  DataEnum_SourceBank with;
  bool useRandomPitch = false;
  MinMaxSlider slider{-3, 3, 1, 1};
  bool attachToObject = false;
  bool loop = false;
};

}  // namespace Corvale::Tools
