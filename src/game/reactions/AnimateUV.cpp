/*
 * Scales the material's texture down to one cell and steps its offset through the sheet on a timed
 * task. OnStart sets the scale and each enable restarts the task at the first cell; both reach the
 * material through Copy, so either may run first.
 */
#include "src/game/reactions/AnimateUV.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

// Leaves out materialCopy and task_, so a copied component takes its own material and starts its
// own task.
AnimateUV::AnimateUV(const AnimateUV& o)
    : Behaviour(o),
      Columns(o.Columns),
      Rows(o.Rows),
      FramesPerSecond(o.FramesPerSecond),
      RunOnce(o.RunOnce) {}

// The default 5 x 5 cells at 10 per second give 2.5 seconds.
float AnimateUV::RunTimeInSeconds() const {
  return static_cast<float>(Columns * Rows) / FramesPerSecond;
}

engine::Material* AnimateUV::Copy() {
  // Enabling runs before the first frame's start: whichever comes first makes the copy.
  if (!materialCopy)
    if (auto* r = gameObject()->GetComponent<engine::Renderer>()) materialCopy = r->material();
  return materialCopy.get();
}

void AnimateUV::OnStart() {
  engine::Material* m = Copy();
  if (m && Columns > 0 && Rows > 0)
    m->mainTextureScale({1.0f / static_cast<float>(Columns), 1.0f / static_cast<float>(Rows)});
}

void AnimateUV::OnEnable() {
  StopCoroutine(task_);
  task_ = StartCoroutine(Tiling());
}

void AnimateUV::OnDisable() {
  StopCoroutine(task_);
  task_ = {};
}

engine::FrameTask AnimateUV::Tiling() {
  // A sheet without cells, or without a frame rate, has nothing to play.
  if (Columns <= 0 || Rows <= 0 || !(FramesPerSecond > 0)) co_return;
  do {
    // Offsets count from the bottom, so the top of 5 rows is i = 4, offset 0.8.
    for (int i = Rows - 1; i >= 0; --i) {
      for (int j = 0; j < Columns; ++j) {
        if (engine::Material* m = Copy())
          m->mainTextureOffset(
              {static_cast<float>(j) / Columns, static_cast<float>(i) / static_cast<float>(Rows)});
        co_yield engine::WaitForSeconds{1.0f / FramesPerSecond};
      }
    }
  } while (!RunOnce);
}
