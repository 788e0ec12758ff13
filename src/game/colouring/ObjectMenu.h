#pragma once
// ObjectMenu: a decorated object of the level menu. Like a paintable part it
// draws through per-renderer property blocks of material 0 ("_Color",
// "_FillColor", "_FinalColor", "_Touch", "_Fill") and floods with an animated
// fill, but it holds an RGBA colour, takes every new colour at random from
// the menu palette (ColorsMenu), and is touchable for its whole life when
// isTouchable is set. It starts in a random menu colour, and Unfold gives it a
// new one (the carousel calls it each time the object's level unfolds).
//
// A touch during a fill speeds the running fill up timeMultiplier times and
// queues one more fill with a new colour. A cancel, or the release of another
// finger, frees the object without filling.
#include <vector>

#include "engine/core/Component.h"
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

class ObjectMenu : public engine::Behaviour, public Corvale::Tools::ITouchableAndRelease {
 public:
  ObjectMenu() = default;
  ObjectMenu(const ObjectMenu&) = default;

  /// Runs the set-up if it has not run, then takes a new random menu colour.
  void Unfold();
  /// Draws newColor as "_Color" on every renderer.
  void SetColor(const engine::Color& newColor);
  /// Gives every fillable mesh renderer a mesh collider in place of the
  /// primitive colliders on its own object (they are disabled).
  void ChangeColliders();
  /// Takes a new random colour and starts the fill from hit.
  void LaunchFilling(const engine::RaycastHit& hit);

  int IdInterraction() const override { return press.Id(); }
  bool Enabled() const override { return isTouchable; }
  void Enabled(bool value) override { isTouchable = value; }
  const engine::Color& Actual() const { return actual; }
  bool Running() const { return running; }
  bool FastForward() const { return fastForward; }
  const std::vector<engine::Ref<engine::Collider>>& Colliders() const { return c; }
  const std::vector<engine::Ref<engine::Renderer>>& Renderers() const { return rs; }

  void OnPress(Corvale::Tools::PointerData::Ptr pe) override;
  void OnRelease(Corvale::Tools::PointerData::Ptr pe) override;
  void OnStart() override;

  // Authored.
  float time = 1.0f;
  float timeMultiplier = 2.0f;
  bool isTouchable = false;

 private:
  void SetUp();
  static engine::FrameTask FillColor(engine::Ref<ObjectMenu> self);
  template <class F>
  void WriteBlocks(const F& write);

  std::vector<engine::MaterialPropertyBlock> propBlock;
  std::vector<engine::Ref<engine::Renderer>> rs;
  std::vector<engine::Ref<engine::Collider>> c;
  engine::Color actual{1, 1, 1, 1};
  Corvale::Tools::HeldPress press;
  bool started = false;
  bool running = false;
  bool fastForward = false;
  engine::RaycastHit lastHit;
};

}  // namespace Corvale::Fablewick
