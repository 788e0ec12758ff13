#pragma once
// LoadLevel: a level's play button. A click starts the scene transition to
// `scene`. A scene that is not in the scene list yet (a level still to be
// built) makes the button inert: one log line per click, no transition.
// Without a Button on its object nothing is subscribed.
#include <string>

#include "engine/core/Component.h"

namespace Corvale::Fablewick {

class LoadLevel : public engine::Behaviour {
 public:
  LoadLevel() = default;
  LoadLevel(const LoadLevel&) = default;

  void OnClickEvent();
  void OnCreate() override;

  // Authored.
  std::string scene;
};

}  // namespace Corvale::Fablewick
