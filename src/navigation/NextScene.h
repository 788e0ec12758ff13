#pragma once
// NextScene: loads a scene at once, without a transition (replacing every
// loaded scene at the start of the next frame).
#include <string>

#include "engine/core/Component.h"

class NextScene : public engine::Behaviour {
 public:
  NextScene() = default;
  NextScene(const NextScene&) = default;

  void ChangeScene(const std::string& sceneName);
};
