/*
 * Runs a video panel as a small state machine over two flags. Prepare clears ready and waits in a
 * coroutine, Assign sets ready when the player is prepared, and play remembers a request that came
 * too early. Init looks up the parts on first use, so the public methods can be called in any
 * order. A list shared by the panels lets the one that starts hide the others.
 */
#include "src/promotion/VideoPlayerToRawImage.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/video/VideoPlayer.h"
#include "src/foundation/GameActions.h"
#include "src/foundation/RunStatic.h"
#include "src/promotion/PlayPauseButton.h"

namespace Corvale::Lumora {
namespace {

using Tools::GameActions;

// Adds a transform before its children, so the panel's own transform comes first in items.
void Collect(engine::Transform* t, std::vector<engine::Ref<engine::Transform>>& out) {
  out.emplace_back(t);
  for (engine::Transform* c : t->children()) Collect(c, out);
}

}  // namespace

// A copy takes over just the setting; its references and flags start empty, so Init finds the
// parts of its own hierarchy.
VideoPlayerToRawImage::VideoPlayerToRawImage(const VideoPlayerToRawImage& o)
    : engine::Behaviour(o), shutOtherInstancesOnPlay(o.shutOtherInstancesOnPlay) {}

std::vector<engine::Ref<VideoPlayerToRawImage>>& VideoPlayerToRawImage::instances() {
  // Per engine run, so test worlds do not see each other's panels.
  static Tools::RunStatic<std::vector<engine::Ref<VideoPlayerToRawImage>>> list;
  return list.Get();
}

void VideoPlayerToRawImage::OnCreate() {
  instances().emplace_back(this);
}

void VideoPlayerToRawImage::OnDestroy() {
  auto& list = instances();
  // Dead references are dropped along with this panel.
  list.erase(std::remove_if(list.begin(), list.end(),
                            [this](const auto& r) { return !r || r.get() == this; }),
             list.end());
}

void VideoPlayerToRawImage::OnDisable() {
  Hide();
}

void VideoPlayerToRawImage::Init() {
  if (init) return;
  // Set before the lookups, so a nested call returns at once.
  init = true;
  ri = engine::Ref<engine::RawImage>(GetComponent<engine::RawImage>());
  if (ri) ri->raycastTarget(false);
  vp = engine::Ref<engine::VideoPlayer>(GetComponent<engine::VideoPlayer>());
  auto* audio = GetComponent<engine::AudioSource>();
  if (!audio) {
    // An added source must not start by itself; playback is left to the video player.
    audio = gameObject()->AddComponent<engine::AudioSource>();
    audio->playOnAwake = false;
  }
  audio->volume = 0.5f;
  if (vp) {
    vp->controlledAudioTrackCount = 1;
    vp->SetTargetAudioSource(0, audio);
  }
  items.clear();
  Collect(transform(), items);
  slider =
      engine::Ref<engine::Slider>(GameActions::GetComponentHierarchy<engine::Slider>(transform()));
  if (slider) {
    slider->minValue(0);
    slider->maxValue(1);
  }
  button = engine::Ref<PlayPauseButton>(
      GameActions::GetComponentHierarchy<PlayPauseButton>(transform()));
}

void VideoPlayerToRawImage::Hide() {
  Init();
  // A snapshot: deactivating our own object calls back into Hide.
  auto list = items;
  for (const auto& t : list)
    if (t) t->gameObject()->SetActive(false);
  if (vp) vp->Stop();
  if (ri) ri->raycastTarget(false);
}

void VideoPlayerToRawImage::Prepare() {
  Init();
  for (const auto& t : items)
    if (t) t->gameObject()->SetActive(false);
  // Our own object is in items too, so the loop above has just switched it off.
  gameObject()->SetActive(true);
  if (ri) {
    engine::Color c = ri->color();
    c.a = 0;
    ri->color(c);
  }
  if (vp) vp->Prepare();
  // Cleared on every Prepare, so a Play that follows is stored until Assign runs.
  ready = false;
  engine::Ref<VideoPlayerToRawImage> self(this);
  StartCoroutine(
      GameActions::WaitUntil([self] { return !self || !self->vp || self->vp->isPrepared(); },
                             [self] {
                               // The wait also ends when the panel or its player is gone, and then
                               // nothing is assigned.
                               if (self && self->vp) self->Assign();
                             }));
}

void VideoPlayerToRawImage::Assign() {
  for (const auto& t : items)
    if (t) t->gameObject()->SetActive(true);
  if (ri) {
    engine::Color c = ri->color();
    c.a = 1;
    ri->color(c);
    ri->texture(vp->texture());
    ri->raycastTarget(true);
  }
  ready = true;
  // Carries out the request stored by an early Play, as ShowAndPlay relies on.
  if (play) Play();
}

void VideoPlayerToRawImage::Play() {
  Init();
  if (!ready) {
    play = true;
    return;
  }
  play = false;
  if (!vp) return;
  if (vp->isPlaying()) {
    if (button) button->OnPause();
    vp->Pause();
  } else {
    if (button) button->OnPlay();
    if (shutOtherInstancesOnPlay) {
      auto others = instances();  // Hide may disable panels that are listed
      for (const auto& o : others)
        if (o && o.get() != this) o->Hide();
    }
    vp->Play();
  }
}

void VideoPlayerToRawImage::ShowAndPlay() {
  Init();
  Prepare();
  Play();
}

}  // namespace Corvale::Lumora
