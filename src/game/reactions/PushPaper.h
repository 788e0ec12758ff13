#pragma once
// PushPaper: the thrown ball. Eject gives it a random turn, a spin and a push;
// each contact with an object that reacts (an IReactions on its hierarchy,
// the topmost one) makes that object react, plays the ball's sounds at the
// object and its particles at the contact point. With onlyOnce only the
// first reactive contact counts. KeepSmallNear keeps a ball thrown from the
// camera from filling the view while it is near.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {
struct Collision;
class Rigidbody;
}  // namespace engine

namespace Corvale::Tools {
class TouchCovfefe;
}

namespace Corvale::Fablewick {

class IReactions;
void RegisterReactionTypes();

class PushPaper : public engine::Behaviour {
 public:
  PushPaper() = default;
  PushPaper(const PushPaper&) = default;

  /// Random rotation; with a body, a torque about the new up and an impulse
  /// along direction (normalised) times force.
  void Eject(const engine::Vector3& direction);
  /// Whether a reactive contact has happened.
  bool Done() const { return done; }
  /// From now on, each frame: as seen from eye looking along forward (through
  /// a view tanHalfFov high per unit ahead), the ball is at most share of the
  /// view's height across, down to its present scale, which it grows back to
  /// as it leaves; then it stays as it is. size: its width at that scale.
  void KeepSmallNear(const engine::Vector3& eye, const engine::Vector3& forward, float tanHalfFov,
                     float share, float size);
  /// Whether it is still smaller than its full scale near the eye.
  bool Near() const { return near; }

  /// The reactive object for a collider's object: the topmost of it and its
  /// ancestors that carries an IReactions, or null.
  static IReactions* ReactiveRoot(engine::GameObject* hit, engine::GameObject** owner);

  void OnCollisionEnter(const engine::Collision& collision) override;
  void OnUpdate() override;

  // Authored.
  float force = 1.0f;
  float torque = 1.0f;
  bool onlyOnce = false;
  std::vector<std::int32_t> audioEffect;
  std::vector<std::int32_t> particleEffect;

 private:
  void Resize();

  engine::Ref<Corvale::Tools::TouchCovfefe> cofee;
  bool done = false;
  bool near = false;
  engine::Vector3 eye{0}, forward{0, 0, 1}, fullScale{1};
  float widest = 0;  // the view's share, per unit ahead, of its full width
};

}  // namespace Corvale::Fablewick
