#pragma once
// TouchEventManager: the one shared behaviour that turns touches, and the mouse
// where no touch stands in for it, into pointer events and delivers them.
//
//  - Each unpaused frame its frame task (run by CoroutineHolder, so it outlives
//    nothing it should not: it holds the manager by Ref) samples input in the
//    frame-task pass, after the per-frame updates, and dispatches at the end of
//    the frame. Late-frame code reads the frame's record with IsInputDown/
//    IsInputDrag/IsInputUp.
//  - Only presses are hit-tested: UI first, then 2D and/or 3D physics (range).
//    A press subscribes each enabled ITouchableAndRelease it reaches to
//    OnRelease (and an IDragable to OnDrag too), then calls its OnPress.
//  - Release/Cancel go to every OnRelease listener, Drag/Stay to every OnDrag
//    listener, for every pointer; listeners tell pointers apart by IdPointer.
//    Each dispatch walks a snapshot. A listener that throws loses one
//    subscription (one error line); the others still get the event.
//  - A touchable's OnPress that throws is logged as one error line; the press
//    goes on to the next touchable and hit as if it had been handled, and the
//    frame task keeps running.
//  - Without a main camera events are still recorded and dispatched (with a
//    zero ray), but a press reaches no touchable (one warning line).
#include <utility>
#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/FrameTask.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerEventData.h"
#include "src/foundation/MonoSingleton.h"
#include "src/input/IDragable.h"

#include <map>

namespace engine {
class Camera;
class EventSystem;
class GameObject;
}  // namespace engine

namespace Corvale::Tools {

void RegisterInputTypes();

class TouchEventManager : public MonoSingleton<TouchEventManager> {
 public:
  static constexpr const char* kFullTypeName = "Corvale.Tools.TouchEventManager";

  /// A bit set: D2 (bit 0) runs the 2D hit test, D3 (bit 4) the 3D one.
  enum class TouchRange : int { D2 = 1, D3 = 16, D2_D3 = 17 };

  using PointerEvent = engine::Event<void(PointerData::Ptr)>;
  using Listener = PointerEvent::Listener;

  TouchEventManager() = default;
  /// Copies the authored values only; a copy starts with no listeners and no record.
  TouchEventManager(const TouchEventManager& o);

  /// Receives Release and Cancel events.
  PointerEvent OnRelease;
  /// Receives Drag and Stay events.
  PointerEvent OnDrag;

  // Authored values.
  bool triggerTouchable = false;
  bool multipleTouch = false;
  TouchRange range = TouchRange::D2;
  bool UIBlockRaycast = true;
  float deadZone = 20;
  bool bubbleTouch = false;
  bool backFace = false;

  /// The listener a press subscribes for a touchable: the same value lets the
  /// touchable remove itself. It calls the touchable while it lives; once its
  /// component is destroyed, the call fails and the subscription is dropped.
  static Listener ReleaseListener(ITouchableAndRelease* touchable);
  static Listener DragListener(IDragable* touchable);

  /// Hands the frame task to CoroutineHolder unless it runs already.
  void Launch();
  /// The frame task ends at its next check (after a dispatch).
  void Abort();
  /// While paused nothing is sampled or dispatched; listeners and positions stay.
  void Pause();
  void Resume();
  bool paused() const { return paused_; }
  bool started() const { return started_; }

  /// Calls OnRelease's listeners with one Cancel record (position 0, id 0, zero
  /// ray). Removes nobody and catches nothing: a throwing listener's exception
  /// reaches the caller.
  void ReleaseAll();
  /// Delivers a press to one touchable as a hit would; nothing when it is null or disabled.
  void RegisterTouch(ITouchable* pTouch, const PointerData::Ptr& data);
  /// Whether the UI event system has pointer max(pointerId, 0) over a UI element.
  bool IsPointerOverUI(int pointerId) const;
  /// Whether the last press of pointer pointerId went down on the UI (it went
  /// to the UI, not to the scene: it neither touches nor steers).
  bool PressBeganOverUI(int pointerId) const;

  /// A screen position: pointerID clamped to 0 .. touch count, then the touch
  /// with that finger id, else the mouse (z = 0).
  static engine::Vector3 GetInputPosition(int pointerID);

  /// This frame's record (filled after the per-frame updates, emptied at the
  /// end of the frame): a Press; a Drag; a Release or Cancel.
  bool IsInputDown() const;
  bool IsInputDrag() const;
  bool IsInputUp() const;
  /// The last recorded position of the last current touch's finger; with no
  /// touch, the mouse's last recorded position.
  engine::Vector3 lastInputOnWorld() const;

  /// Last recorded screen position per finger id (0 also gets the mouse).
  const std::map<int, engine::Vector3>& backupInput() const { return backupInput_; }

  void OnEnable() override;

 protected:
  void Deinit() override;

  void PointerDown(const PointerData::Ptr& data);
  void PointerStay(const PointerData::Ptr& data);
  void PointerUp(const PointerData::Ptr& data);
  /// Null list: handled. Otherwise handled when at least one touchable was enabled.
  bool ProcessTouches(const std::vector<ITouchable*>* pTouch, const PointerData::Ptr& data);

 private:
  friend void RegisterInputTypes();
  using Kind = PointerData::TypeEvent;

  static engine::FrameTask RunTouchManager(engine::Ref<TouchEventManager> self);
  void UpdateInputsData();
  void UpdateLastInputPosition();
  void Dispatch();
  engine::EventSystem* CurrentSystem();

  void Record(Kind kind, engine::Vector2 pos, int id, const engine::Camera* cam);
  std::vector<PointerData::Ptr>& ListFor(Kind kind);
  bool Has(Kind kind) const;
  bool UIGraphicUnder(engine::Vector2 pos);
  void Pass2D(const PointerData::Ptr& data);
  void Pass3D(const PointerData::Ptr& data);
  /// Delivers to obj's touchables, bubbling to parents when asked; 0 not
  /// handled, 1 handled, 2 ran out of parents.
  int DeliverUp(engine::GameObject* obj, const PointerData::Ptr& data);
  void Deliver(ITouchable* t, const PointerData::Ptr& data);
  void Call(PointerEvent& ev, const PointerData::Ptr& data, const char* what);

  std::map<int, engine::Vector3> backupInput_;
  std::map<int, bool> pressedOverUI_;
  bool started_ = false;
  bool paused_ = false;
  bool abort_ = false;
  bool warnedNoCamera_ = false;
  /// Kinds in the order first recorded; lists are emptied, never removed.
  std::vector<std::pair<Kind, std::vector<PointerData::Ptr>>> cachedDatas;
  std::vector<engine::RaycastResult> uiHits_;
};

}  // namespace Corvale::Tools
