#pragma once
// CoroutineHolder: the one persistent runner of frame tasks. Tasks handed to it
// run on a scene object that survives scene loads and belongs to no caller, so
// they go on when their starter is disabled or its scene unloads.
//
// Two modes:
//  - HoldCoroutine(task): the engine drives the task and honours every wait
//    instruction it yields. The first step runs inside the call.
//  - HoldCoroutine(task, launchDirect): the task joins the pumped list, which
//    one pump task advances exactly one step per frame, in list order, ignoring
//    whatever the tasks yield. A task added during a pass runs in that pass. A
//    pumped task that throws is dropped (one error line); the others go on.
#include <vector>

#include "engine/core/FrameTask.h"
#include "src/foundation/MonoSingleton.h"

namespace Corvale::Tools {

class CoroutineHolder : public MonoSingleton<CoroutineHolder> {
 public:
  static constexpr const char* kFullTypeName = "Corvale.Tools.CoroutineHolder";

  CoroutineHolder() = default;
  CoroutineHolder(const CoroutineHolder&) = default;

  /// Starts task on the holder (made on first use). Empty handle for an empty
  /// task or one that ended in its first step.
  static engine::CoroutineHandle HoldCoroutine(engine::FrameTask task);
  /// Adds task to the pumped list, starting the pump if needed. With
  /// launchDirect the task takes its first step now and is listed only if it
  /// is still alive after it.
  static void HoldCoroutine(engine::FrameTask task, bool launchDirect);
  /// Takes task off the pumped list; it is not advanced again. False when it
  /// was not listed.
  static bool ReleaseCoroutine(const engine::FrameTask& task);

  /// The pumped list, in insertion order.
  static const std::vector<engine::FrameTask>& enumerators() { return State().enumerators; }
  /// Asks the pump to stop after its current pass.
  static void abort(bool on) { State().abort = on; }
  static bool abort() { return State().abort; }
  /// True while the pump task exists.
  static bool running() { return State().running; }

  void OnDestroy() override;

 protected:
  void Init() override;

 private:
  struct PumpState {
    std::vector<engine::FrameTask> enumerators;
    bool abort = false;
    bool running = false;
    bool inPass = false;
    engine::Ref<CoroutineHolder> pumpHost;
  };
  static PumpState& State();
  static engine::FrameTask Pump();
};

}  // namespace Corvale::Tools
