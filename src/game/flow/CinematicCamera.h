#pragma once
// CinematicCamera: one authored pose of the level's camera flights. The poses
// form one class-wide queue in ascending idOrder (equal orders in creation
// order); the pose with idOrder 0 is the level's start. Flights move the
// steered camera (CameraManned::MainCamera) while the game mode has it off.
//
// When a Camera or End phase begins, the `current` pose starts the sequence:
// the start pose places the camera at once, then each flight eases the camera
// over `transition` seconds along `curve`. A waypoint chains on to the next
// pose; any other pose hands over to painting, or to free play when the phase
// is End. The hand-over happens in the frame after the last pose was set.
//
// The queue and `current` are class-wide for the run; a destroyed pose takes
// itself out of both. A flight task belongs to the pose it flies to.
#include <cstdint>

#include "engine/core/FrameTask.h"
#include "engine/math/AnimationCurve.h"
#include "src/foundation/IPrioritizable.h"
#include "src/foundation/PriorityQueue.h"
#include "src/game/flow/GameState.h"

namespace Corvale::Fablewick {

class CinematicCamera : public GameState, public Corvale::Tools::IPrioritizable<CinematicCamera> {
 public:
  CinematicCamera() = default;
  CinematicCamera(const CinematicCamera&) = default;

  /// Inside the authoring editor every flight completes in one frame.
  static bool Skip();
  static void Skip(bool on);
  /// The pose the next flight phase starts with, or null.
  static CinematicCamera* Current();
  /// The poses still to fly to, front first.
  static Corvale::Tools::PriorityQueue<CinematicCamera>& Queue();

  bool IsWaypoint() const { return isWaypoint; }
  std::int32_t IdOrder() const { return idOrder; }
  float TransitionTime() const { return transition; }
  const engine::AnimationCurve& Curve() const { return curve; }
  /// A flight to this pose is running.
  bool Started() const { return started; }

  /// idOrder - toCompare's idOrder.
  int Prioritize(CinematicCamera* toCompare) override;
  /// Starts the sequence from this pose: start poses (idOrder 0) place the
  /// camera at once and give way to the next queued pose, which is flown to.
  void ForceEnable();
  /// Enables itself; the current pose starts the sequence.
  void OnStateEnable(GameMode::States previousState) override;
  /// The flight to this pose (see the header comment). Ends at once without a
  /// main camera or when a flight to this pose is already running.
  engine::FrameTask CameraMovement();

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  // Authored.
  bool isWaypoint = false;
  std::int32_t idOrder = 0;
  float transition = 0;
  float sensibility = 0;
  bool useSensibility = false;
  float sensibilityTranslation = 0;
  bool useSensibilityTranslation = false;
  float sensibilityRotation = 0;
  bool useSensibilityRotation = false;
  /// Easing over the flight's fraction; linear from 0 to 1 unless authored.
  engine::AnimationCurve curve = engine::AnimationCurve::Linear(0, 0, 1, 1);

 private:
  /// The eased fraction of the flight after elapsed seconds.
  float Ease(float elapsed) const;

  bool started = false;
};

}  // namespace Corvale::Fablewick
