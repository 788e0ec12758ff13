#pragma once
// ObjectColor: a colourable object made of paintable parts, coloured one
// object at a time in an authored order (idActivation: 0 first, then the
// waiting queue in ascending order, equal values in creation order; negative
// never). The current object's parts accept touches while the game is in
// Paint; the done button (PaintEnd) finishes it, which plays its end
// animation, brings its spawned copies to life in variant colours and moves
// the level on (Camera for the next object, or End).
//
// The queue and the current object are class-wide, kept per run of the
// engine. Destroying an object takes it out of the queue, the current slot
// and its spawner's list. In EndStatic every object (copies too) accepts
// touches and its colliders come back. A copy (Instantiate) is a new object:
// not current, not started, not finished, without its original's copies.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Transform.h"
#include "src/foundation/DataEnum_Animation.h"
#include "src/foundation/IPrioritizable.h"
#include "src/foundation/PriorityQueue.h"
#include "src/game/flow/GameState.h"
#include "src/game/reactions/IReactions.h"
#include "src/input/ITouchableAndRelease.h"

namespace Corvale::Tools {
class TouchCovfefe;
}

namespace Corvale::Fablewick {

class PartTouch;

class ObjectColor : public GameState,
                    public Corvale::Tools::IPrioritizable<ObjectColor>,
                    public IReactions,
                    public Corvale::Tools::ITouchableAndRelease {
 public:
  ObjectColor() = default;
  ObjectColor(const ObjectColor&) = default;

  /// The object being coloured, or null.
  static ObjectColor* Current();
  /// The objects waiting to be coloured (front first).
  static Corvale::Tools::PriorityQueue<ObjectColor>& Queue();

  /// idActivation - toCompare's idActivation.
  int Prioritize(ObjectColor* toCompare) override;
  /// Makes this the current object.
  void Enable();
  /// Starts painting: parts on, "Start Painting <name>", startTrigger.
  void Activate();
  /// Switches every part off.
  void Deactivate();
  /// Ends the object and moves the level on (see the header comment).
  void Finish();
  /// Brings a spawned copy to life: spawnTrigger, then part i takes a variant
  /// of the colour of the spawner's part i.
  void Spawn();
  /// Puts back an object finished in an earlier session (saved progress):
  /// finished, out of the queue and the current slot, its touch colliders
  /// gone as after Finish; no end animation, the level is not moved on and
  /// the copies are left to the caller. Not for spawned copies.
  void RestoreFinished();

  /// Class-wide for the run: an object has been finished (after its copies
  /// were coloured and the level moved on). For observers such as the saved
  /// progress; the colouring itself does not listen.
  static engine::Event<void(ObjectColor*)>& ObjectFinished();

  /// Plays onHit.
  void Hit() override;
  int IdInterraction() const override { return idInterraction; }
  bool Enabled() const override { return active; }
  void Enabled(bool value) override { active = value; }
  /// Free play: the first pointer holds the object.
  void OnPress(Corvale::Tools::PointerData::Ptr pe) override;
  /// That pointer's release (or cancel) lets go; in Touch mode its release
  /// reacts ("Reaction : Touch On <name>"): sounds, effects, and particles at
  /// the object's position plus offsetParticle.
  void OnRelease(Corvale::Tools::PointerData::Ptr pe) override;

  std::int32_t IdOrder() const { return idActivation; }
  void IdOrder(std::int32_t v) { idActivation = v; }
  engine::Transform* Target() const { return target.get(); }
  bool IsSpawn() const { return isSpawn; }
  bool WasActivated() const { return activated; }
  bool Finished() const { return finished; }
  const std::vector<engine::Ref<PartTouch>>& Touches() const { return touches; }
  const std::vector<engine::Ref<ObjectColor>>& Spawns() const { return spawns; }

  void OnCreate() override;
  void OnStart() override;
  void OnStateEnable(GameMode::States previousState) override;
  void OnStateDisable(GameMode::States nextState) override;
  void OnDestroy() override;

  // Authored.
  std::int32_t idActivation = -1;
  engine::Ref<engine::Transform> target;
  Corvale::Tools::DataEnum_Animation startTrigger;
  Corvale::Tools::DataEnum_Animation endTrigger;
  Corvale::Tools::DataEnum_Animation_RandomDelayed spawnTrigger;
  std::vector<std::int32_t> onTouchSounds;
  std::vector<std::int32_t> onTouchEffect;
  engine::Vector3 offsetParticle{0};
  std::vector<std::int32_t> onTouchParticle;
  Corvale::Tools::DataEnum_Animation onHit;
  engine::Ref<ObjectColor> spawner;
  bool isSpawn = false;

 private:
  /// Enables or disables every collider on each part's object and below it.
  void SwitchPartColliders(bool on);
  /// Destroys the parts' touch colliders and disables the rest (finished).
  void DropPartColliders();
  void Unsubscribe();

  std::vector<engine::Ref<PartTouch>> touches;
  engine::Ref<Corvale::Tools::TouchCovfefe> cofee;
  std::vector<engine::Ref<ObjectColor>> spawns;
  bool current = false;
  bool finished = false;
  bool activated = false;
  int idInterraction = -1;
  bool active = false;
};

}  // namespace Corvale::Fablewick
