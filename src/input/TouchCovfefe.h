#pragma once
// TouchCovfefe: an object's feedback when it is touched, painted or hit —
// authored wobbles of rotation, scale or position that die away, sounds and
// particle bursts, each picked by a case number (an index into effects, play
// or particle).
//
// Guarantees:
//  - The resting state (world Euler angles, local position, local scale) is
//    taken at creation; every effect returns to it exactly when it ends.
//  - At most one effect per kind (EMovement) runs; a new one replaces the
//    running one at once. Effects run on CoroutineHolder, so they finish even
//    if this component is disabled.
//  - Stop() and being enabled put the object at rest without stopping running
//    effects.
//  - Particle copies get the identity rotation and are destroyed 4 seconds
//    after they are made.
//  - A case number outside its array does nothing but one error line.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/math/Math.h"
#include "src/audio/PlayAudio.h"

namespace engine {
class Transform;
}

namespace Corvale::Tools {

void RegisterTouchCovfefeTypes();

class TouchCovfefe : public engine::Behaviour {
 public:
  enum class EMovement : std::int32_t { rotation = 0, scale = 1, translation = 2 };

  /// One authored effect.
  struct Data {
    EMovement movement = EMovement::rotation;
    /// rotation: Euler degrees the object starts from; translation: the local
    /// position it starts from; scale: multipliers of the resting x and y scale.
    engine::Vector3 valueMax{0};
    /// Seconds.
    float time = 0;
    /// Oscillation count parameter.
    std::int32_t movementQt = 0;
  };

  /// Seconds a particle copy lives.
  static constexpr float kParticleLifetime = 4.0f;

  TouchCovfefe() = default;
  TouchCovfefe(const TouchCovfefe&) = default;

  void StartCase(int caseID);
  void StartCase(Data data);
  /// play[caseID] at the own world position, on the own object.
  void StartAudio(int caseID);
  /// play[caseID] at parent's world position, on parent's object.
  void StartAudio(int caseID, engine::Transform* parent);
  /// A copy of particle[caseID] at the own world position, as a child of the own object.
  engine::GameObject* StartParticle(int caseID);
  /// At parent's world position, as a child of parent.
  engine::GameObject* StartParticle(int caseID, engine::Transform* parent);
  /// At a world position, without a parent.
  engine::GameObject* StartParticle(int caseID, const engine::Vector3& position);
  /// At a world position, as a child of parent.
  engine::GameObject* StartParticle(int caseID, engine::Transform* parent,
                                    const engine::Vector3& position);
  /// Puts the object back at rest.
  void Stop();

  /// Whether an effect of this kind is running.
  bool Running(EMovement kind) const;

  /// Bounce: starts at to (time 0) and settles on from in a decaying oscillation.
  static float Bounce(float from, float to, float time, float mouvements);
  static engine::Vector3 Bounce(const engine::Vector3& from, const engine::Vector3& to, float time,
                                float mouvements);
  /// FullControle: starts and ends at from, swinging towards to with a shrinking amplitude.
  static float FullControle(float from, float to, float time, float movements);
  static engine::Vector3 FullControle(const engine::Vector3& from, const engine::Vector3& to,
                                      float time, float movements);

  void OnCreate() override;
  void OnEnable() override;

  std::vector<Data> effects;
  bool startOnAwake = false;

 private:
  friend void RegisterTouchCovfefeTypes();

  void ClampEnd();
  engine::FrameTask LocalUpdate(Data data);
  void Apply(const Data& data, float t);
  void UpdateRotation(const Data& data, float t);
  void UpdateScale(const Data& data, float t);
  void UpdatePosition(const Data& data, float t);
  engine::GameObject* MakeParticle(int caseID, engine::Transform* parent,
                                   const engine::Vector3& position);

  engine::Vector3 _initialOrientation{0};
  engine::Vector3 _initialPosition{0};
  engine::Vector3 _initialScale{1};
  engine::EndOfFrame wait;
  std::array<engine::CoroutineHandle, 3> running{};

  std::vector<PlayAudio> play;
  std::vector<std::shared_ptr<engine::Template>> particle;
};

}  // namespace Corvale::Tools
