/*
 * Carries out one authored effect chosen by _type: three kinds drive the animator using _name, two
 * switch the objects in _gameObjects on or off. Resolve runs at most one handler per call, and a
 * missing animator or object is skipped silently.
 */
#include "src/foundation/Consequence.h"

namespace Corvale::Tools {

void Consequence::Resolve() {
  // There is no default case: a _type outside these five does nothing.
  switch (_type) {
    case Etype::AnimatorTrigger:
      ResolveAnimationTrigger();
      break;
    case Etype::AnimatorToPlay:
      ResolveAnimationToPlay();
      break;
    case Etype::AnimatorBoolean:
      ResolveAnimationBoolean();
      break;
    case Etype::GameobjectToEnable:
      ResolveGameObjectsEnable();
      break;
    case Etype::GameobjectToDisable:
      ResolveGameObjectsDisable();
      break;
  }
}

void Consequence::ResolveAnimationTrigger() {
  if (Animator* a = _animator.get()) a->SetTrigger(_name);
}

void Consequence::ResolveAnimationToPlay() {
  if (Animator* a = _animator.get()) a->Play(_name);
}

void Consequence::ResolveAnimationBoolean() {
  if (Animator* a = _animator.get()) a->SetBool(_name, _boolValue);
}

void Consequence::ResolveGameObjectsEnable() {
  // A copy: activation callbacks may change the list.
  auto targets = _gameObjects;
  for (auto& go : targets)
    if (go) go->SetActive(true);
}

void Consequence::ResolveGameObjectsDisable() {
  // Copied here too, since deactivation callbacks may change _gameObjects during the loop.
  auto targets = _gameObjects;
  for (auto& go : targets)
    if (go) go->SetActive(false);
}

}  // namespace Corvale::Tools
