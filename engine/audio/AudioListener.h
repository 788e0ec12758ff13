#pragma once
// AudioListener: the ears of the scene, usually on the main camera. The first
// enabled listener places the device's listener each frame; with none, the
// listener stays at the origin looking along +z.
#include "engine/core/Component.h"

namespace engine {

class AudioModule;

class AudioListener : public Behaviour {
 public:
  /// The master volume of all sound.
  static float volume();
  static void volume(float v);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioModule;
  int moduleSlot_ = -1;
};

}  // namespace engine
