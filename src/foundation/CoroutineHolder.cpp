#include "src/foundation/CoroutineHolder.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Debug.h"

namespace Corvale::Tools {

CoroutineHolder::PumpState& CoroutineHolder::State() {
  static RunStatic<PumpState> state;
  return state.Get();
}

void CoroutineHolder::Init() {
  engine::DontDestroyOnLoad(gameObject());
}

void CoroutineHolder::OnDestroy() {
  // The pump dies with the holder that runs it; let the next holder start one,
  // or pumped tasks would never be advanced again.
  PumpState& s = State();
  if (s.pumpHost.get() == this) {
    s.running = false;
    s.pumpHost = engine::Ref<CoroutineHolder>();
  }
  MonoStatic<CoroutineHolder>::OnDestroy();
}

engine::CoroutineHandle CoroutineHolder::HoldCoroutine(engine::FrameTask task) {
  if (!task.valid()) return {};
  CoroutineHolder* holder = Instance();
  if (!holder) return {};
  return holder->StartCoroutine(std::move(task));
}

void CoroutineHolder::HoldCoroutine(engine::FrameTask task, bool launchDirect) {
  if (!task.valid()) return;
  PumpState& s = State();
  if (!s.running) HoldCoroutine(Pump());
  if (launchDirect) {
    bool alive = false;
    try {
      alive = task.MoveNext();
    } catch (const std::exception& e) {
      engine::Debug::LogError(std::string("Pumped frame task failed: ") + e.what());
    } catch (...) {
      engine::Debug::LogError("Pumped frame task failed");
    }
    if (!alive) return;
  }
  State().enumerators.push_back(std::move(task));
}

bool CoroutineHolder::ReleaseCoroutine(const engine::FrameTask& task) {
  if (!task.valid()) return false;
  PumpState& s = State();
  auto it = std::find(s.enumerators.begin(), s.enumerators.end(), task);
  if (it == s.enumerators.end()) return false;
  if (s.inPass) {
    // The pump walks the list by index; an empty slot keeps its indices valid
    // and is dropped when the pump reaches it (now or next pass).
    *it = engine::FrameTask();
  } else {
    s.enumerators.erase(it);
  }
  return true;
}

engine::FrameTask CoroutineHolder::Pump() {
  {
    PumpState& s = State();
    if (s.running) co_return;  // a second pump never runs
    s.running = true;
    s.pumpHost = Instance();
  }
  for (;;) {
    {
      PumpState& s = State();
      if (s.abort) {
        s.abort = false;
        s.running = false;
        s.pumpHost = engine::Ref<CoroutineHolder>();
        co_return;
      }
    }
    co_yield engine::NextFrame{};
    PumpState& s = State();
    s.inPass = true;
    // The length is read afresh at each step: tasks added during the pass run in it.
    for (std::size_t i = 0; i < s.enumerators.size(); ++i) {
      engine::FrameTask task = s.enumerators[i];  // a copy: the list may grow while it runs
      bool alive = false;
      try {
        alive = task.MoveNext();
      } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("Pumped frame task failed: ") + e.what());
      } catch (...) {
        engine::Debug::LogError("Pumped frame task failed");
      }
      if (!alive) {
        s.enumerators.erase(s.enumerators.begin() + static_cast<std::ptrdiff_t>(i));
        --i;  // the next task moved into this slot
      }
    }
    s.inPass = false;
  }
}

}  // namespace Corvale::Tools
