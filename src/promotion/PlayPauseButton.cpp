/*
 * Finds the Image on its own object at creation and swaps its sprite; without one, both calls do
 * nothing.
 */
#include "src/promotion/PlayPauseButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace Corvale::Lumora {

void PlayPauseButton::OnCreate() {
  img = engine::Ref<engine::Image>(GetComponent<engine::Image>());
}

void PlayPauseButton::OnPause() {
  if (img) img->sprite(playButton);
}

void PlayPauseButton::OnPlay() {
  if (img) img->sprite(pauseButton);
}

}  // namespace Corvale::Lumora
