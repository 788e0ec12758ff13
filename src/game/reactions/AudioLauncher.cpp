#include "src/game/reactions/AudioLauncher.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Corvale::Fablewick {

namespace {

// An attached sound is placed at the given position read as local to the
// object; the object's world position would put it as far again away. So
// the lent source's root, when it hangs under the object, goes to its origin.
void PlayAtObject(const Tools::PlayAudio& play, engine::GameObject* go) {
  engine::AudioSource* s = play.Play(go->transform()->position(), go);
  if (!s) return;
  for (engine::Transform* t = s->transform(); t; t = t->parent()) {
    if (t->parent() == go->transform()) {
      t->localPosition(engine::Vector3(0));
      return;
    }
  }
}

}  // namespace

void AudioLauncher::BuildSound() {
  PlayAtObject(onBuild, gameObject());
}

void AudioLauncher::FinishSound() {
  PlayAtObject(onFinish, gameObject());
}

}  // namespace Corvale::Fablewick
