#pragma once
// Exit: the back key (Escape, the phone's back key, the "Cancel" button).
// Each frame a press closes the registrant on top of the stack; with nothing
// on the stack it logs "Exit application" and quits (the game's main then
// saves the settings and closes the window), unless the scene has a home
// button, which takes the key to go home instead. At most one registrant is
// closed per frame. Made on demand by the first registrant of a scene and
// not kept across scene loads, so every scene starts with an empty stack.
#include <vector>

#include "engine/core/Object.h"
#include "src/foundation/MonoSingleton.h"

namespace Corvale::Tools {

class IBackButtonRegister;

class Exit : public MonoSingleton<Exit> {
 public:
  static constexpr const char* kFullTypeName = "Corvale.Tools.Exit";

  Exit() = default;
  Exit(const Exit&) = default;

  /// Pushes toRegister (again, if it is already on the stack).
  void Add(IBackButtonRegister* toRegister);
  /// Pops toUnRegister without closing it when it is on top; otherwise nothing.
  void UnRegister(IBackButtonRegister* toUnRegister);
  /// Pops toUnRegister and closes it when it is on top; otherwise nothing.
  void ClickAutoResolve(IBackButtonRegister* toUnRegister);

  /// Whether a back press in this frame goes (or went) to a registrant, so a
  /// home button leaves the key to the open panel.
  bool TakesBackThisFrame() const;

  /// Registrants on the stack, bottom first (destroyed ones read as empty).
  const std::vector<engine::Ref<IBackButtonRegister>>& stack() const { return toInterract; }

  void OnUpdate() override;

 private:
  /// Drops registrants destroyed since they registered from the top, so a back
  /// press never goes to a panel that no longer exists.
  void DropDestroyedOnTop();

  std::vector<engine::Ref<IBackButtonRegister>> toInterract;
  int resolvedFrame = -1;  // the frame whose back press closed a registrant
};

}  // namespace Corvale::Tools
