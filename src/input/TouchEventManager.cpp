/*
 * Turns touches and mouse button 0 into press, drag and release events for touchable objects. A
 * task on CoroutineHolder loops over the same steps: store pointer positions, wait out a pause,
 * record the input as PointerData lists by kind, and hand them out at the end of the frame. A
 * press is cast into the scene and given to the ITouchables it hits; Deliver also subscribes those
 * that take releases or drags to OnRelease and OnDrag, through which later records reach them. An
 * exception from a receiver is logged and does not end the loop.
 */
#include "src/input/TouchEventManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "src/foundation/CoroutineHolder.h"

namespace Corvale::Tools {

using engine::Vector2;
using engine::Vector3;

namespace {

// The two hit orderings, made once.
bool Nearer3D(const engine::RaycastHit& a, const engine::RaycastHit& b) {
  return a.distance < b.distance;
}
bool Nearer2D(const engine::RaycastHit2D& a, const engine::RaycastHit2D& b) {
  return a.distance < b.distance;
}

// Rethrowing is how the message behind an exception_ptr is read. e must not be null; the callers
// pass current_exception() from inside a catch.
std::string What(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& x) {
    return x.what();
  } catch (...) {
    return "unknown exception";
  }
}

bool HasBit(TouchEventManager::TouchRange r, TouchEventManager::TouchRange bit) {
  return (static_cast<int>(r) & static_cast<int>(bit)) != 0;
}

}  // namespace

// Copies the settings only. Loop state, records and subscriptions stay behind: a copied started_
// would make Launch return without starting a loop for the copy. A new setting has to be added to
// this list.
TouchEventManager::TouchEventManager(const TouchEventManager& o)
    : MonoSingleton<TouchEventManager>(o),
      triggerTouchable(o.triggerTouchable),
      multipleTouch(o.multipleTouch),
      range(o.range),
      UIBlockRaycast(o.UIBlockRaycast),
      deadZone(o.deadZone),
      bubbleTouch(o.bubbleTouch),
      backFace(o.backFace) {}

TouchEventManager::Listener TouchEventManager::ReleaseListener(ITouchableAndRelease* touchable) {
  // A null touchable gives an empty listener, which Call skips.
  if (!touchable) return {};
  // A touchable that is a scene component is called through a Ref, so a
  // destroyed one that never unsubscribed fails (and is dropped) instead of
  // being called through a dangling pointer.
  if (dynamic_cast<engine::Object*>(touchable)) {
    engine::Ref<ITouchableAndRelease> ref(touchable);
    // The key is the touchable itself, so a listener built again for the same object carries the
    // same key.
    return Listener::Keyed(touchable,
                           [ref](PointerData::Ptr pe) { ref->OnRelease(std::move(pe)); });
  }
  // Anything that is not an engine object is held by plain pointer, so it has to unsubscribe
  // before it is destroyed.
  return Listener::Keyed(touchable,
                         [touchable](PointerData::Ptr pe) { touchable->OnRelease(std::move(pe)); });
}

TouchEventManager::Listener TouchEventManager::DragListener(IDragable* touchable) {
  if (!touchable) return {};
  if (dynamic_cast<engine::Object*>(touchable)) {
    engine::Ref<IDragable> ref(touchable);
    return Listener::Keyed(touchable, [ref](PointerData::Ptr pe) { ref->OnDrag(std::move(pe)); });
  }
  return Listener::Keyed(touchable,
                         [touchable](PointerData::Ptr pe) { touchable->OnDrag(std::move(pe)); });
}

void TouchEventManager::OnEnable() {
  Launch();
}

void TouchEventManager::Launch() {
  // started_ is set by the task, not here. After Abort it stays true until the loop has seen the
  // flag, and until then Launch does nothing.
  if (started_) return;
  CoroutineHolder::HoldCoroutine(RunTouchManager(engine::Ref<TouchEventManager>(this)));
}

void TouchEventManager::Abort() {
  // Only a flag, read at the top of the loop: records already made this frame are still delivered,
  // and a paused loop ends only after Resume.
  abort_ = true;
}

void TouchEventManager::Deinit() {
  abort_ = true;
}

void TouchEventManager::Pause() {
  // Holds the loop at its wait before new input is read; records already made are still delivered.
  paused_ = true;
}

void TouchEventManager::Resume() {
  paused_ = false;
}

engine::FrameTask TouchEventManager::RunTouchManager(engine::Ref<TouchEventManager> self) {
  {
    TouchEventManager* m = self.get();
    // Tested again because two Launch calls can both pass before the first task runs; the second
    // task then ends here.
    if (!m || m->started_) co_return;
    m->started_ = true;
    // This setting belongs to the physics system, not to this object, and is written once per
    // start; a later change of backFace waits for the next start.
    engine::Physics::queriesHitBackfaces(m->backFace);
  }
  for (;;) {
    // The task belongs to the holder, not to the manager: end it once the
    // manager is gone, whatever it was doing.
    if (!self) co_return;
    // Stored before the wait, so that UpdateInputsData has an earlier position to measure movement
    // from.
    self->UpdateLastInputPosition();
    if (self->abort_) {
      self->abort_ = false;
      self->started_ = false;
      co_return;
    }
    {
      // A named wait: GCC 12 destroys a capturing lambda twice when it is a
      // temporary inside the co_yield expression.
      engine::WaitUntil resumed{[self] { return !self || !self->paused_; }};
      co_yield std::move(resumed);
    }
    if (!self) co_return;
    // The records stay listed from here until Dispatch at the end of the frame; in that span
    // IsInputDown, IsInputDrag and IsInputUp can see them.
    self->UpdateInputsData();
    co_yield engine::EndOfFrame{};
    if (!self) co_return;
    self->Dispatch();
  }
}

void TouchEventManager::UpdateLastInputPosition() {
  bool finger0 = false;
  for (const engine::Touch& t : engine::Input::touches()) {
    // Entries are not erased when a finger lifts. A new touch with the same id starts with Began,
    // which does not read them.
    backupInput_[t.fingerId] = Vector3(t.position, 0);
    finger0 |= t.fingerId == 0;
  }
  // Key 0 is shared with the mouse. Phones move the mouse with the first
  // finger, but our platform drops the mouse it would make up from touches, so
  // the mouse must not overwrite a held finger 0: its next move would be
  // measured from wherever the mouse was and always count as a drag.
  if (!finger0) backupInput_[0] = Vector3(engine::Input::mousePosition(), 0);
}

// A kind without a list gets one at the end, and lists stay once made. Dispatch therefore goes
// kind by kind in list order, not in the order the events were recorded.
std::vector<PointerData::Ptr>& TouchEventManager::ListFor(Kind kind) {
  for (auto& [k, list] : cachedDatas)
    if (k == kind) return list;
  cachedDatas.emplace_back(kind, std::vector<PointerData::Ptr>{});
  return cachedDatas.back().second;
}

bool TouchEventManager::Has(Kind kind) const {
  for (const auto& [k, list] : cachedDatas)
    if (k == kind) return !list.empty();
  return false;
}

void TouchEventManager::Record(Kind kind, Vector2 pos, int id, const engine::Camera* cam) {
  auto data = std::make_shared<PointerData>(pos, kind, id);
  if (cam) data->Ray = cam->ScreenPointToRay(pos);
  ListFor(kind).push_back(std::move(data));
}

void TouchEventManager::UpdateInputsData() {
  const engine::Camera* cam = engine::Camera::main();
  const auto& touches = engine::Input::touches();
  bool finger0 = false;
  for (const engine::Touch& t : touches) {
    // The touch's own position: looking it up by a clamped finger id would
    // hand a finger whose id exceeds the touch count the mouse position.
    const Vector2 pos = t.position;
    Kind kind = Kind::Stay;
    switch (t.phase) {
      case engine::TouchPhase::Began:
        kind = Kind::Press;
        break;
      case engine::TouchPhase::Moved: {
        // A finger first seen while paused has no previous position: it
        // cannot be shown to have moved, so it stays this frame.
        auto it = backupInput_.find(t.fingerId);
        // The distance has to exceed deadZone. With deadZone 5, a move from (100, 100) to (103,
        // 104) is exactly 5 and stays a Stay; to (103, 105) it is about 5.8 and becomes a Drag.
        if (it != backupInput_.end() && glm::distance(pos, Vector2(it->second)) > deadZone)
          kind = Kind::Drag;
        break;
      }
      case engine::TouchPhase::Stationary:
        kind = Kind::Stay;
        break;
      case engine::TouchPhase::Ended:
        kind = Kind::Release;
        break;
      case engine::TouchPhase::Canceled:
        kind = Kind::Cancel;
        break;
    }
    Record(kind, pos, t.fingerId, cam);
    if (t.fingerId == 0) finger0 = true;
  }
  // Finger 0 and the mouse share id 0, so only one of them may be recorded per frame. Other
  // fingers do not shut out the mouse.
  if (finger0) return;

  Kind kind;
  // The order of the tests decides: a frame that reports the button as both pressed and held
  // counts as a press.
  if (engine::Input::GetMouseButtonDown(0)) {
    kind = Kind::Press;
  } else if (engine::Input::GetMouseButtonUp(0)) {
    kind = Kind::Release;
  } else if (engine::Input::GetMouseButton(0)) {
    const Vector2 mouse = engine::Input::mousePosition();
    auto it = backupInput_.find(0);
    kind = (it != backupInput_.end() && glm::distance(mouse, Vector2(it->second)) > deadZone)
               ? Kind::Drag
               : Kind::Stay;
  } else {
    // A mouse that moves with no button held makes no record.
    return;
  }
  Record(kind, Vector2(GetInputPosition(0)), 0, cam);
}

void TouchEventManager::Dispatch() {
  // Index loops: a listener may record nothing here, but it may reach the
  // manager (ReleaseAll, RegisterTouch), which must not invalidate the walk.
  for (std::size_t k = 0; k < cachedDatas.size(); ++k) {
    const Kind kind = cachedDatas[k].first;
    for (std::size_t i = 0; i < cachedDatas[k].second.size(); ++i) {
      PointerData::Ptr data = cachedDatas[k].second[i];
      try {
        switch (kind) {
          case Kind::Press:
            PointerDown(data);
            break;
          case Kind::Drag:
          case Kind::Stay:
            PointerStay(data);
            break;
          case Kind::Release:
          case Kind::Cancel:
            PointerUp(data);
            break;
        }
      } catch (...) {
        // Nothing escapes into the frame task: it must go on next frame.
        engine::Debug::LogError("TouchEventManager: event delivery failed: " +
                                What(std::current_exception()));
      }
    }
    // Cleared only after the whole kind is delivered, so listeners still see the matching IsInput
    // query as true.
    cachedDatas[k].second.clear();
  }
}

void TouchEventManager::Call(PointerEvent& ev, const PointerData::Ptr& data, const char* what) {
  if (ev.Empty()) return;
  // A snapshot: listeners remove themselves while handling a release.
  const std::vector<Listener> snapshot = ev.Listeners();
  // Because the walk uses the copy, a listener removed by an earlier one is still called this
  // time, and one added meanwhile waits for the next event.
  for (const Listener& l : snapshot) {
    if (!l) continue;
    try {
      l(data);
    } catch (...) {
      // Dropped so that it does not fail again on each later event; the remaining listeners still
      // get this one.
      ev.Remove(l);
      engine::Debug::LogError(
          std::string("TouchEventManager: a ") + what +
          " listener failed and was unsubscribed: " + What(std::current_exception()));
    }
  }
}

void TouchEventManager::PointerStay(const PointerData::Ptr& data) {
  // Stay records come here too, so drag listeners are also called while a held pointer rests.
  // Type() tells the two apart.
  Call(OnDrag, data, "drag");
}

void TouchEventManager::PointerUp(const PointerData::Ptr& data) {
  Call(OnRelease, data, "release");
}

void TouchEventManager::ReleaseAll() {
  if (OnRelease.Empty()) return;
  // Sent at once and never listed, so IsInputUp does not report it. Position and ray are zero and
  // do not describe a real pointer.
  OnRelease.Invoke(std::make_shared<PointerData>(Vector2(0), Kind::Cancel, 0));
}

bool TouchEventManager::IsPointerOverUI(int pointerId) const {
  engine::EventSystem* sys = engine::EventSystem::current();
  // Negative ids are asked as 0. Without an event system the answer is false, and none is created
  // here.
  return sys && sys->IsPointerOverGameObject(std::max(pointerId, 0));
}

// Creates an event system when there is none, on the singleton's object or, without a singleton,
// on this one.
engine::EventSystem* TouchEventManager::CurrentSystem() {
  if (engine::EventSystem* sys = engine::EventSystem::current()) return sys;
  TouchEventManager* owner = Instance();
  if (!owner) owner = this;
  return owner->gameObject()->AddComponent<engine::EventSystem>();
}

bool TouchEventManager::UIGraphicUnder(Vector2 pos) {
  engine::EventSystem* sys = CurrentSystem();
  if (!sys) return false;
  engine::PointerEventData e;
  e.position = pos;
  sys->RaycastAll(e, uiHits_);
  for (const engine::RaycastResult& r : uiHits_) {
    engine::GameObject* go = r.gameObject.get();
    // Only hits on an object with a Graphic count; other raycast results do not block the press.
    if (go && go->GetComponent<engine::Graphic>()) return true;
  }
  return false;
}

bool TouchEventManager::PressBeganOverUI(int pointerId) const {
  // PointerDown writes the entry, so the answer is about the pointer's latest press and remains
  // after its release. An id that never pressed gives false.
  auto it = pressedOverUI_.find(pointerId);
  return it != pressedOverUI_.end() && it->second;
}

void TouchEventManager::PointerDown(const PointerData::Ptr& data) {
  const bool overUI = IsPointerOverUI(data->IdPointer());
  // Stored before the early returns, so PressBeganOverUI is right even for a press that goes no
  // further.
  pressedOverUI_[data->IdPointer()] = overUI;
  if (overUI) return;
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) {
    if (!warnedNoCamera_) {
      warnedNoCamera_ = true;
      engine::Debug::LogWarning("TouchEventManager: no main camera; presses reach no touchable");
    }
    return;
  }
  // Cast again because the camera may have moved between recording and the end of the frame.
  data->Ray = cam->ScreenPointToRay(data->PointerPos());
  if (UIBlockRaycast && UIGraphicUnder(data->PointerPos())) return;
  // The passes are independent: with both flags set, one press can reach a 2D and a 3D object even
  // when multipleTouch is off.
  if (HasBit(range, TouchRange::D2)) Pass2D(data);
  if (HasBit(range, TouchRange::D3)) Pass3D(data);
}

// Offers the press to obj and, with bubbleTouch, to its parents until one takes it. Returns 1 when
// taken, 0 when obj has no enabled touchable and bubbling is off, and 2 when the climb passed the
// root without a taker. Pass2D and Pass3D treat 2 differently.
int TouchEventManager::DeliverUp(engine::GameObject* obj, const PointerData::Ptr& data) {
  while (obj) {
    const std::vector<ITouchable*> touchables = obj->GetComponents<ITouchable>();
    if (ProcessTouches(&touchables, data)) return 1;
    if (!bubbleTouch) return 0;
    engine::Transform* parent = obj->transform()->parent();
    if (!parent) return 2;
    obj = parent->gameObject();
  }
  return 0;
}

void TouchEventManager::Pass2D(const PointerData::Ptr& data) {
  const engine::Ray ray = data->Ray;
  // The z parts are dropped: a ray from (2, 3, -10) along (0, 0, 1) is cast from (2, 3) with
  // direction (0, 0).
  auto hits = engine::Physics2D::RaycastAll(Vector2(ray.origin), Vector2(ray.direction),
                                            engine::Physics2D::Infinity,
                                            engine::Physics2D::DefaultRaycastLayers);
  // Nearest first, because the loop stops at the first handled hit unless multipleTouch is on.
  std::sort(hits.begin(), hits.end(), Nearer2D);
  for (const engine::RaycastHit2D& hit : hits) {
    engine::Collider2D* col = hit.collider.get();
    if (!col) continue;
    if (col->isTrigger() && !triggerTouchable) continue;
    // All receivers share one record, and each hit overwrites these two fields. A receiver that
    // keeps the record should copy them during OnPress.
    data->HitPosition = Vector3(hit.point, 0);
    data->HitNormal = Vector3(hit.normal, 0);
    // Running out of parents counts as handled in 2D.
    const bool handled = DeliverUp(col->gameObject(), data) != 0;
    if (handled && !multipleTouch) return;
  }
}

void TouchEventManager::Pass3D(const PointerData::Ptr& data) {
  auto hits = engine::Physics::RaycastAll(data->Ray, engine::Physics::Infinity,
                                          engine::Physics::DefaultRaycastLayers);
  std::sort(hits.begin(), hits.end(), Nearer3D);
  for (const engine::RaycastHit& hit : hits) {
    engine::Collider* col = hit.collider.get();
    if (!col) continue;
    if (col->isTrigger() && !triggerTouchable) continue;
    // A disabled collider is passed over even though the cast reported it.
    if (!col->enabled()) continue;
    data->HitPosition = hit.point;
    data->HitNormal = hit.normal;
    // Only a real taker stops the press in 3D. With bubbleTouch on, a plain wall in front of a
    // button returns 2, and the press goes on to the button; in 2D the wall would end it.
    const bool handled = DeliverUp(col->gameObject(), data) == 1;
    if (handled && !multipleTouch) return;
  }
}

bool TouchEventManager::ProcessTouches(const std::vector<ITouchable*>* pTouch,
                                       const PointerData::Ptr& data) {
  // No list counts as taken, while an empty one returns false and lets DeliverUp climb on.
  if (!pTouch) return true;
  bool any = false;
  for (ITouchable* t : *pTouch) {
    if (!t || !t->Enabled()) continue;
    // Set before delivery, so a touchable whose OnPress throws still counts as having taken the
    // press. All enabled touchables on the object get it, whatever multipleTouch says.
    any = true;
    Deliver(t, data);
  }
  return any;
}

// Delivers without any cast or UI test; the hit fields are whatever data already holds.
void TouchEventManager::RegisterTouch(ITouchable* pTouch, const PointerData::Ptr& data) {
  if (!pTouch || !pTouch->Enabled()) return;
  Deliver(pTouch, data);
}

void TouchEventManager::Deliver(ITouchable* t, const PointerData::Ptr& data) {
  // Subscribed before OnPress, so a ReleaseAll made inside OnPress already reaches this touchable.
  if (auto* r = dynamic_cast<ITouchableAndRelease*>(t)) OnRelease += ReleaseListener(r);
  if (auto* d = dynamic_cast<IDragable*>(t)) OnDrag += DragListener(d);
  try {
    t->OnPress(data);
  } catch (...) {
    std::string name = "a touchable";
    if (auto* c = dynamic_cast<engine::Component*>(t)) name = c->gameObject()->name();
    engine::Debug::LogError("TouchEventManager: OnPress of " + name +
                            " failed: " + What(std::current_exception()));
  }
}

engine::Vector3 TouchEventManager::GetInputPosition(int pointerID) {
  const auto& touches = engine::Input::touches();
  // A negative id reads as 0. An id that matches no touch after the clamp gives the mouse
  // position.
  const int id = std::clamp(pointerID, 0, static_cast<int>(touches.size()));
  for (const engine::Touch& t : touches)
    if (t.fingerId == id) return Vector3(t.position, 0);
  return Vector3(engine::Input::mousePosition(), 0);
}

bool TouchEventManager::IsInputDown() const {
  return Has(Kind::Press);
}

bool TouchEventManager::IsInputDrag() const {
  return Has(Kind::Drag);
}

bool TouchEventManager::IsInputUp() const {
  // A cancelled touch counts as up as well, matching PointerUp, which sends both kinds to
  // OnRelease.
  return Has(Kind::Release) || Has(Kind::Cancel);
}

// Returns a screen position in pixels with z = 0, not a world point. It is the stored position of
// the last touch in the list, or of pointer 0 without touches, so it can lag behind the current
// input.
engine::Vector3 TouchEventManager::lastInputOnWorld() const {
  const auto& touches = engine::Input::touches();
  if (touches.empty()) {
    auto it = backupInput_.find(0);
    return it != backupInput_.end() ? it->second : Vector3(0);
  }
  const engine::Touch& last = touches.back();
  auto it = backupInput_.find(last.fingerId);
  return it != backupInput_.end() ? it->second : Vector3(last.position, 0);
}

}  // namespace Corvale::Tools
