#include "src/game/flow/GameMode.h"

#include <algorithm>
#include <string>

#include "engine/core/Debug.h"
#include "src/foundation/GameActions.h"
#include "src/game/flow/IGameState.h"
#include "src/navigation/Transition.h"

namespace Corvale::Fablewick {

namespace {
constexpr int kPhases = static_cast<int>(GameMode::States::Count);
}

GameMode::GameMode() : _st(defaultState) {
  // The game mode lives for the whole run, longer than any overlay it hears.
  if (auto* t = Tools::Transition::Instance())
    t->transitionEvent += Tools::Transition::Listener::Keyed(
        this, [this](const engine::Object* sender, const Tools::TransitionEvent& e) {
          EventsTransition(sender, static_cast<std::int32_t>(e.state()));
        });
}

std::vector<engine::Ref<IGameState>>& GameMode::List(States st) {
  return links_[static_cast<std::size_t>(std::clamp(static_cast<int>(st), 0, kPhases - 1))];
}

const std::vector<engine::Ref<IGameState>>& GameMode::linkObjects(States st) const {
  return const_cast<GameMode*>(this)->List(st);
}

void GameMode::ChangeState(States nextState) {
  const int phase = static_cast<int>(nextState);
  if (phase < 0 || phase >= kPhases) {
    // Not a phase: List() would clamp it to EndStatic and switch those on.
    engine::Debug::LogError("GameMode: " + std::to_string(phase) +
                            " is not a phase (0 to 5); the phase stays as it is");
    return;
  }
  if (nextState == _st) return;
  NotifyCurrent(Notify::Disable, nextState);
  const States previousState = _st;
  _st = nextState;
  NotifyCurrent(Notify::Enable, previousState);
}

void GameMode::NotifyCurrent(Notify what, States argument) {
  // Notifications may register, unregister or change phase: the list is looked
  // up again as the current phase's list before every step, and its length is
  // read afresh.
  ++walking_;
  struct Done {
    int& depth;
    ~Done() { --depth; }
  } done{walking_};
  for (std::size_t i = 0;; ++i) {
    auto& list = List(_st);
    if (i >= list.size()) break;
    engine::Ref<IGameState> entry = list[i];  // a copy: the list may move under the call
    if (Tools::GameActions::IsNull(entry)) continue;
    IGameState* raw = entry.get();
    try {
      if (what == Notify::Enable) {
        entry->OnStateEnable(argument);
      } else {
        entry->OnStateDisable(argument);
      }
    } catch (...) {
      // A failing registrant leaves this phase's list only; nothing is reported.
      auto& now = List(_st);
      auto it = std::find_if(now.begin(), now.end(),
                             [raw](const engine::Ref<IGameState>& r) { return r.get() == raw; });
      if (it != now.end()) {
        const auto at = static_cast<std::size_t>(it - now.begin());
        now.erase(it);
        if (at <= i) --i;  // the entry that moved into its place is not skipped
      }
    }
  }
}

void GameMode::EventsTransition(const engine::Object*, std::int32_t state) {
  constexpr std::int32_t kClosing = 1, kOpen = 3;
  if (state == kClosing) _st = States::Transition;
  if (state == kOpen) _st = States::Camera;
}

void GameMode::DropDead() {
  // A walk in progress counts by index: removing entries under it would skip one.
  if (walking_ > 0) return;
  for (auto& list : links_)
    std::erase_if(list, [](const engine::Ref<IGameState>& r) { return !r; });
}

void GameMode::Register(IGameState* obj) {
  if (!obj) return;
  // Registrants of a scene already unloaded would otherwise pile up visit after visit.
  DropDead();
  const std::int32_t mask = obj->States();
  engine::Ref<IGameState> ref(obj);
  // Only scene objects can be held (by Ref); anything else is refreshed but not listed.
  for (int p = 0; ref && p < kPhases; ++p) {
    if (!(mask & (1 << p))) continue;
    auto& list = links_[static_cast<std::size_t>(p)];
    if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(ref);
  }
  Refresh(obj);
}

void GameMode::Unregister(IGameState* obj) {
  if (!obj) return;
  DropDead();
  const std::int32_t mask = obj->States();
  engine::Ref<IGameState> ref(obj);
  for (int p = 0; p < kPhases; ++p) {
    if (!(mask & (1 << p))) continue;
    auto& list = links_[static_cast<std::size_t>(p)];
    if (auto it = std::find(list.begin(), list.end(), ref); it != list.end()) list.erase(it);
  }
}

void GameMode::Refresh(IGameState* obj) {
  if (!obj) return;
  if (obj->States() & StateBit(_st)) {
    obj->OnStateEnable(_st);
  } else {
    obj->OnStateDisable(_st);
  }
}

void GameMode::RefreshObject(engine::GameObject* ob) {
  if (!ob) return;
  Refresh(ob->GetComponent<IGameState>());
}

}  // namespace Corvale::Fablewick
