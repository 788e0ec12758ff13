/*
 * Runs the two-tap delete as a small state machine: Tap arms the bin or deletes, and OnUpdate
 * watches for the time limit or a press elsewhere and drives the shake. Disarm is the common way
 * back to idle.
 */
#include "src/game/album/AlbumBin.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "src/game/album/Galerie.h"

namespace Corvale::Fablewick {

namespace {
// A quick shake about the bin's centre that dies away.
constexpr float kShakeSeconds = 0.6f;
constexpr float kShakeDegrees = 14;
}  // namespace

// Copies the authored fields only, so a copy of an armed or shaking bin starts idle and finds its
// own image in OnStart.
AlbumBin::AlbumBin(const AlbumBin& o)
    : engine::Behaviour(o),
      galerie(o.galerie),
      armedSprite(o.armedSprite),
      armedTime(o.armedTime),
      armSound(o.armSound),
      deleteSound(o.deleteSound) {}

void AlbumBin::OnStart() {
  image_ = GetComponent<engine::Image>();
  if (image_) idleSprite_ = image_->sprite();
}

void AlbumBin::Tap() {
  if (!armed_) {
    armed_ = true;
    armedAt_ = engine::Time::time();
    shakeFrom_ = armedAt_;
    if (image_ && armedSprite) image_->sprite(armedSprite);
    armSound.PlayAt(gameObject());
    return;
  }
  // Back to idle before deleting, so the next tap arms again rather than removing a second
  // picture.
  Disarm();
  deleteSound.PlayAt(gameObject());
  if (galerie) galerie->RemoveImage();
}

void AlbumBin::OnUpdate() {
  if (armed_ && (engine::Time::time() - armedAt_ > armedTime || PressedElsewhere())) Disarm();
  if (shakeFrom_ < 0) return;
  const float t = engine::Time::time() - shakeFrom_;
  float angle = 0;
  // The swing starts at 14 degrees, is down to about 5 after 0.2 s and under 1 at 0.6 s, where it
  // is cut to zero; it swings about six times a second.
  if (t < kShakeSeconds)
    angle = kShakeDegrees * std::exp(-t / 0.2f) * std::cos(t * 38.0f);
  else
    shakeFrom_ = -1;
  transform()->localRotation(engine::Euler({0, 0, angle}));
}

void AlbumBin::OnDisable() {
  Disarm();
}

void AlbumBin::Disarm() {
  armed_ = false;
  if (shakeFrom_ >= 0) {
    shakeFrom_ = -1;
    transform()->localRotation(engine::Euler({0, 0, 0}));
  }
  if (image_ && idleSprite_) image_->sprite(idleSprite_);
}

bool AlbumBin::PressedElsewhere() {
  const auto* rect = engine::RectTransform::Of(transform());
  // Without a rectangle to test against, a press at any position counts as elsewhere.
  auto away = [&](engine::Vector2 p) { return !rect || !rect->ContainsScreenPoint(p); };
  const auto& touches = engine::Input::touches();
  for (const engine::Touch& t : touches)
    if (t.phase == engine::TouchPhase::Began && away(t.position)) return true;
  // The mouse counts only in frames without touches, as the UI reads it.
  return touches.empty() && engine::Input::GetMouseButtonDown(0) &&
         away(engine::Input::mousePosition());
}

}  // namespace Corvale::Fablewick
