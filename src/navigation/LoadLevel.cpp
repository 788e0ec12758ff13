/*
 * Subscribes to the Button on its own object at creation; each click then looks up the build index
 * of scene before starting the transition.
 */
#include "src/navigation/LoadLevel.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "src/navigation/Transition.h"

namespace Corvale::Fablewick {

void LoadLevel::OnCreate() {
  auto* button = gameObject()->GetComponent<engine::Button>();
  if (!button) return;
  // The listener tests this Ref, so a click arriving after the component is destroyed does
  // nothing.
  engine::Ref<LoadLevel> self(this);
  button->onClick.AddListener(engine::Delegate<void()>::Keyed(this, [self]() {
    if (self) self->OnClickEvent();
  }));
}

void LoadLevel::OnClickEvent() {
  if (engine::SceneManager::GetBuildIndex(scene) < 0) {
    engine::Debug::Log("LoadLevel: the level \"" + scene + "\" is not in the game yet");
    return;
  }
  Corvale::Tools::Transition::To(scene);
}

}  // namespace Corvale::Fablewick
