#pragma once
// Consequence: a self-contained authored action on given objects: fire a
// trigger, play a state, set a bool, or switch scene objects on or off. A value
// type: copies are independent. Empty targets are skipped; nothing fails.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "src/foundation/AnimatorSeam.h"

namespace Corvale::Tools {

struct Consequence {
  enum class Etype : std::int32_t {
    AnimatorTrigger = 0,
    AnimatorToPlay = 1,
    AnimatorBoolean = 2,
    GameobjectToEnable = 3,
    GameobjectToDisable = 4,
  };

  Etype _type = Etype::AnimatorTrigger;
  std::vector<engine::Ref<engine::GameObject>> _gameObjects;
  std::string _name;
  engine::Ref<Animator> _animator;
  bool _boolValue = false;

  /// Carries the consequence out by _type; an unknown kind does nothing.
  void Resolve();
  void ResolveAnimationTrigger();
  /// Switches _animator straight to the state _name (a direct play, not a
  /// trigger): a state that is not playing starts from its beginning; the
  /// playing one keeps its time.
  void ResolveAnimationToPlay();
  void ResolveAnimationBoolean();
  void ResolveGameObjectsEnable();
  void ResolveGameObjectsDisable();
};

}  // namespace Corvale::Tools
