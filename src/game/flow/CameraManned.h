#pragma once
// CameraManned: the main camera's orbit around a target while the child
// colours (Paint) and plays (EndStatic). Dragging a finger, or the on-screen
// buttons in Data mode, turn the wanted pose; late in each frame the camera
// eases towards it. Outside those phases it is disabled with no target, and
// the cinematic flights move its transform.
//
// A drag that starts on a touchable cancels that touchable's press (every
// current release listener hears one Cancel) on the first steering frame;
// the camera turns from the next frame on and steers until some pointer is
// released. A drag whose press went down on the UI (the album's backdrop, a
// panel, a button) steers nothing.
#include <cstdint>

#include "engine/core/Delegate.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "src/game/flow/GameState.h"
#include "src/input/PointerData.h"

namespace Corvale::Fablewick {

class Delimitor;

class CameraManned : public GameState {
 public:
  enum class InputType : std::int32_t { Pointer = 0, Data = 1 };

  CameraManned() = default;
  CameraManned(const CameraManned&) = default;

  /// The steered camera of the loaded level (the last one created), or null.
  static CameraManned* MainCamera();

  void InputAxis(const engine::Vector3& axis) { inputAxis = axis; }
  void InputDistance(float newDistance) { distance = newDistance; }

  /// Enables itself and takes up the orbit from the current pose: the Paint
  /// phase orbits the current colourable object's target, EndStatic the
  /// coordinator's end target.
  void OnStateEnable(GameMode::States previousState) override;
  /// Disables itself and drops the target.
  void OnStateDisable(GameMode::States nextState) override;

  /// angle brought once into [-360, 360], then clamped between min and max
  /// (either order).
  static float ClampAngle(float angle, float min, float max);

  void OnCreate() override;
  void OnStart() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

  engine::Ref<engine::Transform> target;
  engine::Ref<Delimitor> delimitor;
  float distance = 5;
  float sensibility = 1;
  float speedTranslation = 20;
  float speedRotation = 20;
  bool speedDistance = true;
  bool reverseAxis = false;
  float x = 0;           // wanted yaw, degrees
  float y = 0;           // wanted pitch, degrees
  bool started = false;  // not read
  InputType type = InputType::Pointer;
  engine::Vector3 inputAxis{0};
  bool controlled = false;
  engine::Vector3 lastInput{0};

 private:
  void OnRelease(Corvale::Tools::PointerData::Ptr data);
  void SteerWithPointer(float scale);
  engine::Delegate<void(Corvale::Tools::PointerData::Ptr)> ReleaseListener();
  void StopListening();
};

}  // namespace Corvale::Fablewick
