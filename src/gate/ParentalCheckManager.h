#pragma once
// ParentalCheckManager: the parental gate of a scene. A caller opens it with a
// callback; the gate shows its panel (its first child) with an arithmetic
// question and numbered answer slots, and every press of an answer button
// (ButtonAnswer with the slot number) calls the callback with pass = right
// answer. The gate never hides its panel: the panel's own UI does, and the
// gate resets at the next frame once the panel is no longer active (or at
// once when the manager is disabled). One gate per scene: a second one
// destroys its own object at creation.
//
// Callbacks are called with the gate still open, from the button's click;
// they may open links, hide the panel or destroy their own object.
#include <any>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

namespace Corvale::Tools {

class ParentalCheckManager : public engine::Behaviour {
 public:
  enum class TypeCheck : int { None = 0, Simple = 1, Datas = 2 };
  using Datas = std::vector<std::any>;
  using ControlCheck = std::function<void(bool pass)>;
  using ControlCheck_Datas = std::function<void(bool pass, const Datas& datas)>;

  ParentalCheckManager() = default;
  ParentalCheckManager(const ParentalCheckManager&) = default;

  /// The scene's gate: the registered one, else the first active one found in
  /// the loaded scenes (then registered), else null.
  static ParentalCheckManager* Instance();

  /// Opens the gate; ignored (check is never called) while a gate is open.
  void NewControl(ControlCheck check);
  /// As above; d is handed back unchanged to check.
  void NewControl(ControlCheck_Datas check, Datas d);
  /// Called by answer button number id (0-based, in the order of the answer slots).
  void ButtonAnswer(int id);

  TypeCheck type() const { return type_; }
  /// Slot of the right answer; -1 when closed.
  int idGoodAnswers() const { return idGoodAnswers_; }

  void OnCreate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Init();
  void CreateAnswers();
  void ResetGate();
  void Open();

  ControlCheck cb;
  ControlCheck_Datas cb_d;
  Datas datas;
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::Text> question;
  std::vector<engine::Ref<engine::Text>> answer;
  int idGoodAnswers_ = -1;
  TypeCheck type_ = TypeCheck::None;
  bool init = false;
  engine::CoroutineHandle wait_;
};

}  // namespace Corvale::Tools
