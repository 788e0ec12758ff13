/*
 * Runs the camera flights as a chain of coroutines over one shared record: the queue, the current
 * pose and the skip flag. OnCreate files each pose there, so poses must exist before the phase
 * that flies to them begins. OnStateEnable passes the current pose to ForceEnable, which starts
 * CameraMovement; that task pops the next pose at its end and either calls ForceEnable on it or
 * has the Coordinator change phase.
 */
#include "src/game/flow/CinematicCamera.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/services/Application.h"
#include "src/foundation/RunStatic.h"
#include "src/game/flow/CameraManned.h"
#include "src/game/flow/Coordinator.h"

namespace Corvale::Fablewick {

namespace {
struct ClassState {
  Corvale::Tools::PriorityQueue<CinematicCamera> queue;
  engine::Ref<CinematicCamera> current;
  bool skip = false;
};
ClassState& Shared() {
  static Corvale::Tools::RunStatic<ClassState> state;
  return state.Get();
}
}  // namespace

bool CinematicCamera::Skip() {
  return Shared().skip;
}

void CinematicCamera::Skip(bool on) {
  Shared().skip = on;
}

CinematicCamera* CinematicCamera::Current() {
  return Shared().current.get();
}

Corvale::Tools::PriorityQueue<CinematicCamera>& CinematicCamera::Queue() {
  return Shared().queue;
}

// Negative when this pose comes first: order 1 against order 3 gives -2.
int CinematicCamera::Prioritize(CinematicCamera* toCompare) {
  return idOrder - toCompare->idOrder;
}

void CinematicCamera::OnCreate() {
  started = false;  // a copy made mid-flight has no flight of its own
  if (idOrder != 0)
    Queue().Push(this);
  else
    Shared().current = this;  // the last start pose created wins
}

void CinematicCamera::OnStart() {
  // The mask must be set before the base call, which registers at once under the bits it finds.
  // Camera (4) and End (16) give 20.
  SetStates({GameMode::States::Camera, GameMode::States::End});
  GameState::OnStart();
}

void CinematicCamera::OnDestroy() {
  ClassState& s = Shared();
  if (s.current.get() == this) s.current = engine::Ref<CinematicCamera>();
  s.queue.Remove(this);
  GameState::OnDestroy();
}

void CinematicCamera::OnStateEnable(GameMode::States) {
  enabled(true);
  // Registering also calls this when the phase already matches, so a current pose that starts late
  // still begins its sequence.
  if (Current() == this) ForceEnable();
}

void CinematicCamera::ForceEnable() {
  CinematicCamera* cam = this;
  // Without a main camera the loop is passed over, and CameraMovement then ends at once, leaving
  // current and the queue as they were.
  while (cam->idOrder == 0 && CameraManned::MainCamera()) {
    engine::Transform* main = CameraManned::MainCamera()->transform();
    main->position(cam->transform()->position());
    main->rotation(cam->transform()->rotation());
    if (!Queue().Peek()) return;  // the start pose is all there is: no flight
    Shared().current = Queue().Pop();
    cam = Shared().current.get();
  }
  cam->StartCoroutine(cam->CameraMovement());
}

float CinematicCamera::Ease(float elapsed) const {
  // A zero flight time is a jump; an unkeyed curve is read as linear.
  const float f = transition > 0 ? elapsed / transition : 1.0f;
  // With a transition of 2, 0.5 seconds give the fraction 0.25. The clamp catches the last step,
  // where elapsed may exceed transition, and a curve that overshoots.
  return engine::Mathf::Clamp01(curve.length() > 0 ? curve.Evaluate(f) : f);
}

engine::FrameTask CinematicCamera::CameraMovement() {
  if (!CameraManned::MainCamera() || started) co_return;
  started = true;
  float elapsed = 0;
  engine::Ref<CameraManned> cam(CameraManned::MainCamera());
  const engine::Vector3 p0 = cam->transform()->position();
  const engine::Quaternion r0 = cam->transform()->rotation();

  // Handed over for the phases that follow, not restored.
  if (useSensibility) cam->sensibility = sensibility;
  if (useSensibilityTranslation) cam->speedTranslation = sensibilityTranslation;
  if (useSensibilityRotation) cam->speedRotation = sensibilityRotation;

  // The body runs before the test, so a zero transition still sets the pose once. With a
  // transition of 1 and frames of 0.4, elapsed goes 0.4, 0.8, 1.2, and the third step lands
  // exactly on the pose.
  do {
    if (!cam) {
      // The camera went away mid-flight: nothing left to move or hand over.
      started = false;
      co_return;
    }
    if (Skip() && engine::Application::isEditor()) elapsed = transition;
    elapsed += engine::Time::deltaTime();
    const float t = Ease(elapsed);
    engine::Transform* moved = cam->transform();
    moved->position(engine::Lerp(p0, transform()->position(), t));
    moved->rotation(engine::Lerp(r0, transform()->rotation(), t));
    co_yield engine::NextFrame{};
  } while (elapsed <= transition);

  ClassState& s = Shared();
  // Popped before the hand-over, so that after a pose that is no waypoint the next one is already
  // current when another flight phase begins.
  s.current = s.queue.Pop();
  if (!isWaypoint) {
    if (GameMode::Instance()->currentState() == GameMode::States::End)
      Coordinator::Instance()->SwitchToStatic();
    else
      Coordinator::Instance()->SwitchToPainting();
  } else if (CinematicCamera* next = s.current.get()) {
    next->ForceEnable();
  }
  started = false;
}

}  // namespace Corvale::Fablewick
