/*
 * Turns the frame's touches, or the mouse when there are none, into calls on handler components.
 * ProcessTouch and ProcessMouse update a pointer's PointerEventData, find what lies under it with
 * TopHit, and pass both to Press, Release, EnterExit and Drag. Those four keep their state in that
 * data alone, which is how a release finds the object its press chose. A handler may destroy
 * objects or the system itself, so objects are held as Ref across handler calls and the system is
 * checked before its members are used again.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <exception>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/UIModule.h"

namespace engine {
namespace {

// Enabled systems in the order they were enabled. current() takes the first usable one, so a later
// system takes over only when the earlier ones are gone or inactive.
std::vector<Ref<EventSystem>>& Systems() {
  static std::vector<Ref<EventSystem>> systems;
  return systems;
}

// A component that is not a Behaviour has no enabled state of its own, so only its object's active
// state counts.
bool Receives(Component* c) {
  auto* b = dynamic_cast<Behaviour*>(c);
  return b ? b->isActiveAndEnabled() : c->gameObject()->activeInHierarchy();
}

template <class H>
bool HasHandler(GameObject* go) {
  for (auto& c : go->components())
    if (dynamic_cast<H*>(c.get()) && Receives(c.get())) return true;
  return false;
}

/// Calls fn on every handler of type H on go; false when there was none.
template <class H, class F>
bool Execute(GameObject* go, const char* what, F&& fn) {
  if (!go) return false;
  // Snapshot: a handler may add or remove components.
  std::vector<Ref<Component>> targets;
  for (auto& c : go->components())
    if (dynamic_cast<H*>(c.get()) && Receives(c.get())) targets.emplace_back(c.get());
  for (auto& t : targets) {
    Component* c = t.get();
    // Checked again because an earlier handler in the snapshot may have destroyed or disabled this
    // one.
    if (!c || !Receives(c)) continue;
    try {
      fn(*dynamic_cast<H*>(c));
    } catch (const std::exception& e) {
      Debug::LogError(std::string(what) + " of '" + go->name() + "' failed: " + e.what());
    } catch (...) {
      Debug::LogError(std::string(what) + " of '" + go->name() + "' failed");
    }
    if (!t) break;  // the handler destroyed its own object
  }
  // Judged by the snapshot, so a handler that threw still counts.
  return !targets.empty();
}

/// The first object from go upwards that handles H.
template <class H>
GameObject* HandlerOf(GameObject* go) {
  for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
    if (HasHandler<H>(t->gameObject())) return t->gameObject();
  return nullptr;
}

// Null when either object is null or they share no ancestor; the loops in EnterExit then run up to
// the root.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  if (!a || !b) return nullptr;
  for (Transform* t = a->transform(); t; t = t->parent())
    if (b->transform()->IsChildOf(t)) return t->gameObject();
  return nullptr;
}

}  // namespace

// A copy takes only the Behaviour part and starts with no pointers, so two systems never share one
// pointer's data.
EventSystem::EventSystem(const EventSystem& o) : Behaviour(o) {}

EventSystem* EventSystem::current() {
  auto& s = Systems();
  std::erase_if(s, [](const Ref<EventSystem>& r) { return !r; });
  for (auto& r : s)
    if (r->isActiveAndEnabled()) return r.get();
  return nullptr;
}

void EventSystem::OnEnable() {
  auto& s = Systems();
  if (std::find(s.begin(), s.end(), Ref<EventSystem>(this)) == s.end()) s.emplace_back(this);
}

void EventSystem::OnDisable() {
  // Disabled from inside a handler: the pass still holds a pointer's data.
  if (processing_)
    forgetAfterPass_ = true;
  else
    ForgetPointers();
  auto& s = Systems();
  std::erase_if(s, [&](const Ref<EventSystem>& r) { return !r || r == this; });
}

const PointerEventData* EventSystem::GetPointer(int id) const {
  auto it = pointers_.find(id);
  return it == pointers_.end() ? nullptr : it->second.get();
}

// Asks the UI alone: scene objects that TopHit finds through a PhysicsRaycaster are not listed.
void EventSystem::RaycastAll(const PointerEventData& data,
                             std::vector<RaycastResult>& results) const {
  results.clear();
  if (auto* ui = UIModule::Current()) ui->Raycast(data.position, results);
}

RaycastResult EventSystem::TopHit(Vector2 position) {
  std::vector<RaycastResult> hits;
  if (auto* ui = UIModule::Current()) ui->Raycast(position, hits);
  // The UI covers the scene; scene objects take pointers only through a raycaster.
  return hits.empty() ? PhysicsRaycaster::RaycastAll(position) : hits.front();
}

bool EventSystem::IsOverUI(Vector2 position) {
  std::vector<RaycastResult> hits;
  if (auto* ui = UIModule::Current()) ui->Raycast(position, hits);
  return !hits.empty();
}

bool EventSystem::IsPointerOverGameObject(int id) const {
  Vector2 pos;
  bool found = false;
  for (const Touch& t : Input::touches()) {
    if (t.fingerId == id) {
      pos = t.position;
      found = true;
      break;
    }
  }
  if (!found) {
    if (!Input::mousePresent()) return false;
    pos = Input::mousePosition();
  }
  return IsOverUI(pos);
}

void EventSystem::Process() {
  // Turns null if a handler destroys this system; no member may be touched after Pass in that
  // case.
  Ref<EventSystem> self(this);
  processing_ = true;
  Pass();
  if (!self) return;  // a handler destroyed this system at once
  processing_ = false;
  // OnDisable ran during the pass. The pointers end here, when no handler of the pass is running
  // any more.
  if (forgetAfterPass_) {
    forgetAfterPass_ = false;
    ForgetPointers();
  }
}

void EventSystem::Pass() {
  const std::vector<Touch> touches = Input::touches();  // copy: handlers may read input
  // Fingers gone without an end (input cleared, focus lost) end without clicks.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    // The mouse has no touch entry, so its pointer is kept between frames instead of counting as
    // gone.
    bool alive = it->first == PointerEventData::kMouseId ||
                 std::any_of(touches.begin(), touches.end(),
                             [&](const Touch& t) { return t.fingerId == it->first; });
    if (!alive) {
      Ref<EventSystem> self(this);
      // Shares ownership, so the data survives the handlers even if the system and its map do not.
      auto data = it->second;
      Release(*data, nullptr, true);
      EnterExit(*data, nullptr);
      if (!self) return;
      // Looked up again by id because handlers have run since. If the entry is gone this is end(),
      // and the loop stops.
      it = pointers_.find(data->pointerId);
      if (it != pointers_.end()) it = pointers_.erase(it);
    } else {
      ++it;
    }
  }
  Ref<EventSystem> self(this);
  for (const Touch& t : touches) {
    ProcessTouch(t.fingerId, static_cast<int>(t.phase), t.position);
    // A system disabled by a touch's handler skips the remaining touches; Process then ends its
    // pointers.
    if (!self || !isActiveAndEnabled()) return;
  }
  if (touches.empty() && Input::mousePresent()) ProcessMouse();
}

void EventSystem::ProcessTouch(int id, int phaseValue, Vector2 position) {
  auto phase = static_cast<TouchPhase>(phaseValue);
  Ref<EventSystem> self(this);
  // A new id gets an empty entry here, filled just below. The copy in keep holds the data while
  // handlers run.
  auto& slot = pointers_[id];
  bool fresh = !slot;
  if (fresh) slot = std::make_shared<PointerEventData>();
  auto keep = slot;
  PointerEventData& data = *keep;
  data.pointerId = id;
  // A finger seen for the first time has no earlier position, so it has not moved. One going from
  // (100, 200) to (104, 197) gets (4, -3).
  data.delta = fresh ? Vector2(0) : position - data.position;
  data.position = position;
  data.pointerCurrentRaycast = TopHit(position);
  Ref<GameObject> over = data.pointerCurrentRaycast.gameObject;

  // Only a finger that goes down now presses: one already down when this system
  // appeared (a scene loaded under it) must not click what it lands on.
  if (phase == TouchPhase::Began) Press(data, over.get());
  if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) {
    // Release comes before the exit, so up and click arrive while the object still counts as
    // hovered.
    Release(data, over.get(), phase == TouchPhase::Canceled);
    EnterExit(data, nullptr);
    if (self) pointers_.erase(id);
    return;
  }
  // A finger that rests sends nothing, even if something moves under it. A touch that has just
  // begun normally stops here too, since Press has zeroed delta and sent the enters.
  if (data.delta != Vector2(0)) {
    EnterExit(data, over.get());
    Drag(data);
  }
}

void EventSystem::ProcessMouse() {
  int id = PointerEventData::kMouseId;
  auto& slot = pointers_[id];
  bool fresh = !slot;
  if (fresh) slot = std::make_shared<PointerEventData>();
  auto keep = slot;
  PointerEventData& data = *keep;
  data.pointerId = id;
  Vector2 position = Input::mousePosition();
  data.delta = fresh ? Vector2(0) : position - data.position;
  data.position = position;
  data.pointerCurrentRaycast = TopHit(position);
  Ref<GameObject> over = data.pointerCurrentRaycast.gameObject;

  if (Input::GetMouseButtonDown(0)) Press(data, over.get());
  // If the button was already down when this system appeared, nothing was pressed and its release
  // is ignored. Down and up in one frame run both branches in order, so a quick click is not lost.
  if (Input::GetMouseButtonUp(0) && data.pressed) {
    Release(data, over.get(), false);
    // What is under the pointer may have changed during the click.
    over = TopHit(position).gameObject;
  }
  // Runs in each mouse pass, unlike for fingers, so hover also changes when an element moves under
  // a resting mouse.
  EnterExit(data, over.get());
  if (data.delta != Vector2(0)) Drag(data);
}

void EventSystem::Press(PointerEventData& data, GameObject* overRaw) {
  Ref<GameObject> over(overRaw);
  data.pressed = true;
  data.eligibleForClick = true;
  // Keeps the jump to the press position from being delivered as a drag in the same frame.
  data.delta = Vector2(0);
  data.dragging = false;
  data.pressPosition = data.position;
  data.pointerPressRaycast = data.pointerCurrentRaycast;
  // Enter is sent before down, so a handler is hovered by the time it is pressed.
  EnterExit(data, over.get());

  GameObject* target = HandlerOf<IPointerDownHandler>(over.get());
  // If OnPointerDown destroys the object this turns null, and Release then sends it neither up nor
  // click.
  Ref<GameObject> pressed(target);
  if (target)
    Execute<IPointerDownHandler>(target, "OnPointerDown",
                                 [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  else
    pressed = Ref<GameObject>(HandlerOf<IPointerClickHandler>(over.get()));

  float now = Time::unscaledTime();
  if (pressed && pressed == data.pointerPress.get() && now - data.clickTime < 0.3f)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.clickTime = now;
  data.pointerPress = pressed;
  data.rawPointerPress = over;
  // Looked up separately from the press, so the two can differ: pressing a button inside a
  // draggable list presses the button and drags the list.
  data.pointerDrag = Ref<GameObject>(HandlerOf<IDragHandler>(over.get()));
}

void EventSystem::Release(PointerEventData& data, GameObject* overRaw, bool canceled) {
  Ref<GameObject> over(overRaw);
  Ref<GameObject> press = data.pointerPress;
  // Up goes to the object that was pressed, wherever the pointer is now.
  if (press)
    Execute<IPointerUpHandler>(press.get(), "OnPointerUp",
                               [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  GameObject* clickHandler = HandlerOf<IPointerClickHandler>(over.get());
  // The nearest click handler must be the pressed object itself. If a child handles only down and
  // its parent handles click, the child is pressed, the parent is found here, and no click is
  // sent. press is tested again because OnPointerUp may have destroyed it, and a handler can
  // prevent the click by clearing eligibleForClick.
  if (!canceled && press && press.get() == clickHandler && data.eligibleForClick)
    Execute<IPointerClickHandler>(press.get(), "OnPointerClick",
                                  [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  data.eligibleForClick = false;
  data.pressed = false;
  data.dragging = false;
  data.pointerPress = nullptr;
  data.rawPointerPress = nullptr;
  data.pointerDrag = nullptr;
}

void EventSystem::Drag(PointerEventData& data) {
  // The drag target keeps receiving moves when the pointer has left it, until Release clears it or
  // it is destroyed.
  if (!data.pressed || !data.pointerDrag) return;
  data.dragging = true;
  Execute<IDragHandler>(data.pointerDrag.get(), "OnDrag", [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::EnterExit(PointerEventData& data, GameObject* targetRaw) {
  Ref<GameObject> target(targetRaw);
  // Either the pointer leaves everything, or nothing valid was entered before. The second case
  // includes an entered object that has been destroyed: its surviving ancestors are still in
  // hovered and get their exit here.
  if (!target || !data.pointerEnter) {
    auto hovered = std::move(data.hovered);
    data.hovered.clear();
    for (auto& h : hovered)
      Execute<IPointerExitHandler>(h.get(), "OnPointerExit",
                                   [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
    if (!target) {
      data.pointerEnter = nullptr;
      return;
    }
  }
  if (data.pointerEnter && data.pointerEnter == target) return;

  // Objects from the common ancestor upwards stay entered. Moving from A to B inside one panel
  // sends exit to A and enter to B, and nothing to the panel.
  GameObject* common = CommonRoot(data.pointerEnter.get(), target.get());
  if (GameObject* old = data.pointerEnter.get()) {
    // The chain is collected before any call, since a handler may reparent or destroy objects
    // along it.
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = old->transform(); t && t->gameObject() != common; t = t->parent())
      chain.emplace_back(t->gameObject());
    for (auto& g : chain) {
      if (!g) continue;
      Execute<IPointerExitHandler>(g.get(), "OnPointerExit",
                                   [&](IPointerExitHandler& x) { x.OnPointerExit(data); });
      std::erase(data.hovered, g);
    }
  }
  data.pointerEnter = target;
  // An exit handler may have destroyed the target.
  if (!target) return;
  std::vector<Ref<GameObject>> chain;
  for (Transform* t = target->transform(); t && t->gameObject() != common; t = t->parent())
    chain.emplace_back(t->gameObject());
  for (auto& g : chain) {
    if (!g) continue;
    Execute<IPointerEnterHandler>(g.get(), "OnPointerEnter",
                                  [&](IPointerEnterHandler& x) { x.OnPointerEnter(data); });
    // Objects without an enter handler are listed too, so hovered holds the whole entered chain,
    // deepest first.
    data.hovered.push_back(g);
  }
}

// The map is emptied first and the loop uses only the local copy, so a handler may destroy this
// system meanwhile.
void EventSystem::ForgetPointers() {
  auto pointers = std::move(pointers_);
  pointers_.clear();
  for (auto& [id, data] : pointers) {
    if (data->pressed) Release(*data, nullptr, true);
    EnterExit(*data, nullptr);
  }
}

}  // namespace engine
