#pragma once
// Coordinator: the one component of a level scene that moves the game mode from
// phase to phase. Each switch writes its log line first and changes the phase
// last. One frame after it is enabled it switches to Camera, which starts the
// level; that wait runs on the persistent holder, so it completes even if the
// coordinator is disabled or its scene unloads meanwhile, and each enabling
// starts one such wait.
#include <vector>

#include "engine/core/Transform.h"
#include "src/foundation/DataEnum_Animation.h"
#include "src/foundation/MonoSingleton.h"

namespace Corvale::Fablewick {

class Coordinator : public Corvale::Tools::MonoSingleton<Coordinator> {
 public:
  static constexpr const char* kFullTypeName = "Corvale.Fablewick.Coordinator";

  Coordinator() = default;
  Coordinator(const Coordinator&) = default;

  /// "Start Camera movement", then ChangeState(Camera).
  void SwitchToCamera();
  /// "End Camera movement", then ChangeState(Paint).
  void SwitchToPainting();
  /// "Final Camera", then ChangeState(End).
  void SwitchToEnd();
  /// "Final State", plays OnStaticEnd, then ChangeState(EndStatic).
  void SwitchToStatic();

  /// What the steered camera orbits in the EndStatic phase.
  engine::Transform* TargetEnd() const { return targetEnd.get(); }

  void OnEnable() override;

  engine::Ref<engine::Transform> targetEnd;
  std::vector<Corvale::Tools::DataEnum_Animation> OnStaticEnd;

 protected:
  void Init() override {}
};

}  // namespace Corvale::Fablewick
