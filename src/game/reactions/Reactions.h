#pragma once
// Reactions: the free-play service of a level, active in EndStatic only. It
// holds the reaction mode the child picked with the reaction buttons, shows
// the photo panel (Camera) or the album panel (Viewer) and hides the other,
// and in Throw mode throws a copy of the ball template for each press, on its
// release. Reached as Reactions::Instance().
//
//  - The throw is armed late in the frame of a press (one per press: further
//    presses while armed are ignored) and thrown by the next release; a cancel
//    (a reaction button cancels every pointer) throws nothing and re-arms.
//  - The mode survives phase changes; only the buttons (and the album, when
//    it empties or is switched off) change it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/math/Math.h"
#include "src/foundation/DataEnum_Animation.h"
#include "src/foundation/MinMaxSlider.h"
#include "src/foundation/MonoStatic.h"
#include "src/game/flow/IGameState.h"
#include "src/input/PointerData.h"

namespace Corvale::Tools {
class TouchCovfefe;
}

namespace Corvale::Fablewick {

void RegisterReactionTypes();

class Reactions : public Corvale::Tools::MonoStatic<Reactions>, public IGameState {
 public:
  enum class Actions : std::int32_t { None = 0, Camera = 1, Touch = 2, Throw = 3, Viewer = 4 };

  Reactions() = default;
  Reactions(const Reactions& o);

  /// The mode's name as the log lines write it.
  static const char* Name(Actions a);

  Actions CurrentAction() const { return currentAction; }
  /// Nothing when m is the current mode; otherwise "Selected : <m>", and the
  /// panels follow the mode.
  void CurrentAction(Actions m);
  /// Shows camera, hides viewer.
  void LaunchCamera();
  /// Hides camera, shows viewer.
  void LaunchViewer();
  /// Whether a throw waits for its release.
  bool Processed() const { return processed; }

  std::int32_t States() override { return states; }
  /// Enables the service and plays onShow.
  void OnStateEnable(GameMode::States previousState) override;
  /// Disables the service and plays onHide.
  void OnStateDisable(GameMode::States nextState) override;

  /// The touch reaction shared by colourable and plain reactive objects: every
  /// sound, effect and particle case of cofee in order. Particles go at
  /// position under parent, or at cofee's own place when parent is null. A
  /// failing case ends the reaction quietly.
  static void PlayTouchReaction(Corvale::Tools::TouchCovfefe* cofee,
                                const std::vector<std::int32_t>& sounds,
                                const std::vector<std::int32_t>& effects,
                                const std::vector<std::int32_t>& particles,
                                engine::Transform* parent, const engine::Vector3& position);

  void OnLateUpdate() override;

  // Authored.
  Corvale::Tools::DataEnum_Animation onShow;
  Corvale::Tools::DataEnum_Animation onHide;
  engine::Ref<engine::GameObject> viewer;
  engine::Ref<engine::GameObject> camera;
  std::shared_ptr<engine::Template> ball;
  engine::Vector3 ballOffset{0, -1, 0};
  Corvale::Tools::MinMaxSlider scaleBall{0.5f, 2.0f, 1.0f, 2.0f};

 protected:
  /// Sets the mask to {EndStatic} and registers with the game mode.
  void Init() override;
  /// Unregisters (harmless when not registered) and drops a pending throw.
  void Deinit() override;

 private:
  friend void RegisterReactionTypes();
  void OnRelease(Corvale::Tools::PointerData::Ptr e);
  void Unsubscribe();
  void Show(const engine::Ref<engine::GameObject>& panel, bool on);

  std::int32_t states = 0;
  Actions currentAction = Actions::None;
  bool processed = false;
  bool registered_ = false;
};

}  // namespace Corvale::Fablewick
