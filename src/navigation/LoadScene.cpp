/*
 * Plays a timed curtain animation around a scene load. Play hands the static Curtain task to the
 * shared CoroutineHolder, passing a handle instead of a bare pointer. The task tests that handle
 * after every wait, so destroying the component midway just ends the run.
 */
#include "src/navigation/LoadScene.h"

#include "engine/core/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "src/foundation/CoroutineHolder.h"
#include "src/foundation/GameActions.h"

namespace Corvale::Tools {

void LoadScene::OnCreate() {
  animator = gameObject()->GetComponent<Animator>();
  engine::DontDestroyOnLoad(gameObject());
  if (loadOnAwake) Play(false);
}

void LoadScene::Reload() {
  gameObject()->SetActive(true);
  Play(true);
}

void LoadScene::Play(bool) {
  CoroutineHolder::HoldCoroutine(Curtain(engine::Ref<LoadScene>(this)));
}

engine::FrameTask LoadScene::Curtain(engine::Ref<LoadScene> self) {
  if (!self) co_return;
  // A missing Animator skips only the triggers; the waits, the load and the final destroy still
  // happen.
  if (self->animator) GameActions::PlayAnimations(self->animator.get(), "In");
  co_yield engine::WaitForSeconds{0.85f};
  if (!self) co_return;
  engine::SceneManager::LoadScene(self->sceneToLoad);
  // The load lands at the next frame's start; "Out" plays over the new scene.
  engine::WaitUntil once{[]() { return true; }};
  co_yield once;
  if (!self) co_return;
  if (self->animator) GameActions::PlayAnimations(self->animator.get(), "Out");
  co_yield engine::WaitForSeconds{2.5f};
  if (self) engine::Destroy(self->gameObject());
}

}  // namespace Corvale::Tools
