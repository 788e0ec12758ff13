#pragma once
// GameMode: the phase state machine of a level. Phase-dependent components
// register with a mask of the phases they live in (bit n for phase n); on every
// phase change the registrants of the phase left hear OnStateDisable(next) and
// those of the phase entered hear OnStateEnable(previous). One instance for the
// run (Singleton), surviving scene loads. Only the Coordinator changes phases.
//
// A registrant whose notification throws is dropped from the list being walked
// (that phase's only) and the walk goes on; an empty (destroyed) entry is
// skipped and kept by the walk; Register and Unregister drop every empty entry
// first, so the lists hold the live registrants and never grow visit after
// visit. Register/Unregister/Refresh ignore an empty argument.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "src/foundation/Singleton.h"

namespace Corvale::Fablewick {

class IGameState;

class GameMode : public Corvale::Tools::Singleton<GameMode> {
 public:
  enum class States : std::int32_t {
    MainMenu = 0,
    Transition = 1,
    Camera = 2,
    Paint = 3,
    End = 4,
    EndStatic = 5,
    Count = 6,  // the number of phases, not a phase
  };

  GameMode();

  /// The current phase.
  States currentState() const { return _st; }
  /// Switches to nextState and notifies; nothing happens when it is current.
  /// Count or any other value outside 0..5 is refused with one error line.
  void ChangeState(States nextState);
  /// Adds obj to the list of every phase of its mask (once), then Refresh(obj).
  void Register(IGameState* obj);
  /// Removes obj from the lists of the phases in its current mask.
  void Unregister(IGameState* obj);
  /// Enables obj when the current phase is in its mask, else disables it; the
  /// argument is the current phase either way.
  void Refresh(IGameState* obj);
  /// Refresh on the IGameState component of ob.
  void RefreshObject(engine::GameObject* ob);

  /// Listener on the scene transition's reports (state numbered as the
  /// transition's: Closing = 1, Open = 3). Closing sets Transition and Open sets
  /// Camera directly: no registrant is notified. Other states are ignored. The
  /// transition subscribes it when it exists.
  void EventsTransition(const engine::Object* sender, std::int32_t state);

  /// The registrants of one phase, in registration order.
  const std::vector<engine::Ref<IGameState>>& linkObjects(States st) const;

  States defaultState = States::MainMenu;

 private:
  enum class Notify { Enable, Disable };
  void NotifyCurrent(Notify what, States argument);
  /// Removes the entries of destroyed registrants from every list.
  void DropDead();
  std::vector<engine::Ref<IGameState>>& List(States st);

  States _st = States::MainMenu;
  int walking_ = 0;  // notification walks in progress
  std::array<std::vector<engine::Ref<IGameState>>, static_cast<int>(States::Count)> links_;
};

/// The mask bit of a phase.
constexpr std::int32_t StateBit(GameMode::States st) {
  return std::int32_t{1} << static_cast<std::int32_t>(st);
}

}  // namespace Corvale::Fablewick
