#include "src/game/flow/CameraManned.h"

#include <algorithm>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "src/foundation/RunStatic.h"
#include "src/game/colouring/ObjectColor.h"
#include "src/game/flow/Coordinator.h"
#include "src/game/flow/Delimitor.h"
#include "src/input/TouchEventManager.h"

namespace Corvale::Fablewick {

using Corvale::Tools::PointerData;
using Corvale::Tools::TouchEventManager;

namespace {
constexpr float kSteer = 0.02f;

engine::Ref<CameraManned>& MainSlot() {
  static Corvale::Tools::RunStatic<engine::Ref<CameraManned>> slot;
  return slot.Get();
}
}  // namespace

CameraManned* CameraManned::MainCamera() {
  return MainSlot().get();
}

void CameraManned::OnCreate() {
  // Taken at creation as well as before the first frame, so a flight that
  // starts in the same first frame as this camera still finds it.
  MainSlot() = this;
}

void CameraManned::OnStart() {
  MainSlot() = this;
  SetStates({GameMode::States::Paint, GameMode::States::EndStatic});
  GameState::OnStart();
}

void CameraManned::OnDestroy() {
  if (controlled) StopListening();
  if (MainSlot().get() == this) MainSlot() = engine::Ref<CameraManned>();
  GameState::OnDestroy();
}

void CameraManned::OnStateEnable(GameMode::States) {
  enabled(true);
  const engine::Vector3 e = transform()->eulerAngles();
  x = e.y;
  y = e.x;
  lastInput = TouchEventManager::GetInputPosition(0);

  const GameMode::States phase = GameMode::Instance()->currentState();
  if (phase == GameMode::States::Paint) {
    ObjectColor* current = ObjectColor::Current();
    target = current ? current->Target() : nullptr;
  } else if (phase == GameMode::States::EndStatic) {
    Coordinator* c = Coordinator::Instance();
    target = c ? c->TargetEnd() : nullptr;
  }
  if (!target) {
    delimitor = nullptr;
    return;
  }
  delimitor = target->gameObject()->GetComponent<Delimitor>();
  distance = engine::Distance(target->position(), transform()->position());
}

void CameraManned::OnStateDisable(GameMode::States) {
  enabled(false);
  target = nullptr;
}

float CameraManned::ClampAngle(float angle, float min, float max) {
  const float lo = std::min(min, max), hi = std::max(min, max);
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return engine::Mathf::Clamp(angle, lo, hi);
}

void CameraManned::OnLateUpdate() {
  if (!target) return;
  const float d = speedDistance ? distance : 1.0f;
  const float s = reverseAxis ? -1.0f : 1.0f;

  if (type == InputType::Data) {
    lastInput = inputAxis;
    x += s * kSteer * sensibility * inputAxis.x * d;
    y -= s * kSteer * sensibility * inputAxis.y * d;
  } else if (type == InputType::Pointer) {
    SteerWithPointer(s * d);
  }

  engine::Quaternion q = engine::Euler(y, x, 0);
  if (delimitor) {
    q = delimitor->Limit(q);
    const engine::Vector3 e = engine::EulerAngles(q);
    x = e.y;
    y = e.x;
  }
  const engine::Vector3 wanted = target->position() + q * engine::Vector3(0, 0, -distance);

  engine::Transform* t = transform();
  const float dt = engine::Time::deltaTime();
  t->rotation(engine::Slerp(t->rotation(), q, engine::Mathf::Clamp01(speedRotation * dt)));
  t->position(engine::Lerp(t->position(), wanted, engine::Mathf::Clamp01(speedTranslation * dt)));
}

void CameraManned::SteerWithPointer(float scale) {
  TouchEventManager* manager = TouchEventManager::Instance();
  const bool drag = manager && manager->IsInputDrag();
  if (!drag && !controlled) return;
  // A finger that went down on the UI (a panel, its backdrop, a button) drags
  // the UI, not the view behind it.
  if (!controlled && manager->PressBeganOverUI(0)) return;

  if (!controlled) {
    controlled = true;
    lastInput = TouchEventManager::GetInputPosition(0);
    if (manager) {
      // Whatever the finger pressed is cancelled before the camera listens, so
      // the camera does not hear its own cancel. A listener that fails must not
      // leave the camera steering with nobody to end it.
      try {
        manager->ReleaseAll();
      } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("CameraManned: a release listener failed: ") +
                                e.what());
      } catch (...) {
        engine::Debug::LogError("CameraManned: a release listener failed");
      }
      manager->OnRelease += ReleaseListener();
    }
  }

  const engine::Vector3 now = TouchEventManager::GetInputPosition(0);
  const engine::Vector3 v = lastInput - now;
  lastInput = now;
  x += kSteer * v.x * sensibility * scale;
  y -= kSteer * v.y * sensibility * scale;
}

void CameraManned::OnRelease(PointerData::Ptr) {
  controlled = false;
  StopListening();
}

engine::Delegate<void(PointerData::Ptr)> CameraManned::ReleaseListener() {
  // Keyed by the camera so that it can take itself off; called through a Ref
  // so a destroyed camera fails (and is dropped) instead of being reached.
  engine::Ref<CameraManned> self(this);
  return engine::Delegate<void(PointerData::Ptr)>::Keyed(
      this, [self](PointerData::Ptr pe) { self->OnRelease(std::move(pe)); });
}

void CameraManned::StopListening() {
  if (TouchEventManager* m = Corvale::Tools::MonoStatic<TouchEventManager>::Instance())
    m->OnRelease -= ReleaseListener();
}

}  // namespace Corvale::Fablewick
