#pragma once
// Transition: the persistent overlay between scenes. A request closes the
// overlay (inTrigger's animation), loads the scene asynchronously behind it,
// waits at least `delay` seconds from the start of the load and for the
// caller's condition, opens again (outTrigger's animation) and hides. Each
// step is reported to transitionEvent: Closing, Closed, Loaded, Opening, Open.
//
//  - One transition at a time: a request while one runs is dropped.
//  - The run is a task on the CoroutineHolder, so it outlives the scene it
//    started in and runs while the overlay is inactive.
//  - A scene that cannot be loaded (not in the scene list, unreadable) gives
//    the scene manager's one error line; the overlay then opens again on the
//    current scene without reporting Loaded, instead of staying closed.
//  - Becoming the shared instance makes the game mode, which subscribes then.
//  - The first instance keeps its object across scene loads (hidden until a
//    request); a duplicate in a later scene destroys its whole object.
#include <functional>
#include <string>

#include "engine/core/Delegate.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Object.h"
#include "src/foundation/DataEnum_Animation.h"
#include "src/foundation/MonoStatic.h"
#include "src/navigation/TransitionEvent.h"

namespace Corvale::Tools {

class Transition : public MonoStatic<Transition> {
 public:
  using TransitionState = Corvale::Tools::TransitionState;
  using Listener = engine::Delegate<void(const engine::Object*, const TransitionEvent&)>;

  Transition() = default;
  Transition(const Transition&) = default;

  /// Starts a transition to scene name; waitFor (may be empty) is tested after
  /// Loaded, every frame, until it holds. Ignored while a transition runs.
  void LoadSceneByName_Transition(const std::string& name, std::function<bool()> waitFor = {});

  /// What the launchers call: the shared overlay's transition to name, or, in a
  /// scene opened without the overlay, a plain load with one warning line.
  static void To(const std::string& name);

  engine::Event<void(const engine::Object*, const TransitionEvent&)> transitionEvent;

  // Authored.
  float delay = 1.5f;
  DataEnum_Animation inTrigger;
  DataEnum_Animation outTrigger;
  /// A transition is running.
  bool loading = false;

 protected:
  void Init() override;
  void Deinit() override;

 private:
  static engine::FrameTask Run(engine::Ref<Transition> self, std::string name,
                               std::function<bool()> waitFor);
  /// Plays the closing or opening record, reports report, then waits for the
  /// animation it started.
  static engine::FrameTask PlayAndWait(engine::Ref<Transition> self, bool closing,
                                       TransitionState report);
  void FireEvent(TransitionState state);
};

}  // namespace Corvale::Tools
