#pragma once
// PartTouch: one paintable part of a colourable object. Its renderers (except
// those tagged "NonFill") draw its colour through per-renderer property blocks
// of material 0 — "_Color" (settled), "_FillColor", "_FinalColor", "_Touch"
// (u, v, 0, 0) and "_Fill" (progress) — so shared materials never change.
//
// A press while the part is Enabled() records the pointer and its ray; the
// matching release casts that ray at the part's own colliders and, on a hit,
// floods the part with the mix of the selected colour and its colour over
// `time` seconds (a frame task on the holder's pump, first step in the
// releasing frame). A touch during a fill makes the running fill go
// timeMultiplier times faster and queues exactly one more fill, from the
// latest hit. Outside a fill, a touch on a coloured part that no recipe
// changes (the mix is the colour the part has) starts no fill: the painter
// answers with its unchanged sound instead of the paint feedback, and the
// part wobbles (case 0 of its own touch feedback, when it has one). A cancel
// frees the part without filling.
//
// Guarantees: a fill advances at most once per frame; a part destroyed
// during a fill ends it quietly; a failing renderer is skipped.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/FrameTask.h"
#include "engine/math/Math.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "src/input/HeldPress.h"
#include "src/input/ITouchableAndRelease.h"

namespace engine {
class Collider;
class Renderer;
}  // namespace engine

namespace Corvale::Fablewick {

class PartTouch : public engine::Behaviour, public Corvale::Tools::ITouchableAndRelease {
 public:
  PartTouch() = default;
  PartTouch(const PartTouch&) = default;

  /// Set-up by the owning object at its creation: collects the fillable
  /// renderers, (not spawned) swaps colliders and collects the enabled ones,
  /// makes the property blocks and draws the base colour.
  void Init(bool spawned);
  /// Sets the colour name and draws it as "_Color".
  void SetColor(const std::string& newColor);
  /// Gives every fillable mesh renderer a mesh collider in place of the
  /// primitive colliders on its own object (they are disabled).
  void ChangeColliders();
  /// Destroys the touch colliders collected by Init.
  void RevertColliders();
  /// Mixes the colour, writes the fill's properties and starts the fill.
  void LaunchFilling(const engine::RaycastHit& hit);

  /// Class-wide for the run: a fill has settled on the part's colour (before
  /// a queued fill starts). For observers such as the saved progress; the
  /// colouring itself does not listen.
  static engine::Event<void(PartTouch*)>& FillSettled();

  int IdInterraction() const override { return press.Id(); }
  bool Enabled() const override { return active; }
  void Enabled(bool value) override { active = value; }
  const std::string& CurrentColor() const { return actual; }
  /// Whether a fill is running / one more is queued behind it.
  bool Running() const { return running; }
  bool FastForward() const { return fastForward; }
  const engine::RaycastHit& LastHit() const { return lastHit; }
  /// The colliders tested on release and the renderers drawn.
  const std::vector<engine::Ref<engine::Collider>>& Colliders() const { return c; }
  const std::vector<engine::Ref<engine::Renderer>>& Renderers() const { return rs; }

  void OnPress(Corvale::Tools::PointerData::Ptr pe) override;
  void OnRelease(Corvale::Tools::PointerData::Ptr pe) override;
  /// A copy (Instantiate) starts free, switched off and idle: the press, the
  /// fill and the queued fill of its original are not its own.
  void OnCreate() override;

  // Authored.
  float time = 1.0f;
  float timeMultiplier = 2.0f;

 private:
  static engine::FrameTask FillColor(engine::Ref<PartTouch> self);

  Corvale::Tools::HeldPress press;
  bool active = false;
  std::vector<engine::MaterialPropertyBlock> propBlock;
  std::vector<engine::Ref<engine::Collider>> c;
  std::vector<engine::Ref<engine::Renderer>> rs;
  std::string actual;
  bool running = false;
  bool fastForward = false;
  engine::RaycastHit lastHit;
};

}  // namespace Corvale::Fablewick
