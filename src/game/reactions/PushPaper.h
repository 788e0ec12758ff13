#pragma once
// PushPaper: the thrown ball. Eject gives it a random turn, a spin and a push;
// each contact with an object that reacts (an IReactions on its hierarchy,
// the topmost one) makes that object react, plays the ball's sounds at the
// object and its particles at the contact point. With onlyOnce only the
// first reactive contact counts.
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

  /// The reactive object for a collider's object: the topmost of it and its
  /// ancestors that carries an IReactions, or null.
  static IReactions* ReactiveRoot(engine::GameObject* hit, engine::GameObject** owner);

  void OnCollisionEnter(const engine::Collision& collision) override;

  // Authored.
  float force = 1.0f;
  float torque = 1.0f;
  bool onlyOnce = false;
  std::vector<std::int32_t> audioEffect;
  std::vector<std::int32_t> particleEffect;

 private:
  engine::Ref<Corvale::Tools::TouchCovfefe> cofee;
  bool done = false;
};

}  // namespace Corvale::Fablewick
