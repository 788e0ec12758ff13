#pragma once
// RateMe: the two-page rating prompt. The first page (enjoy) asks whether the
// game is liked: yes leads, through the parental gate, to the store page;
// no shows the second page (feedback), whose yes leads, through the gate, to
// a feedback mail. Its outcome goes to the stored settings: "rateme" = 1 once
// shown, "shown" = 1 (DELAYED) when left with "quit", 2 (NEVER) once rated,
// mailed or refused; they are written to disk whenever the prompt hides. A
// feedback mail whose address is refused (nothing opens) counts as not sent:
// the prompt stays on its page, as after a failed gate.
// While shown, the touch manager is paused. Nothing decides when to show it:
// authored UI events or animations call StartRateMe.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace Corvale::Tools {

class RateMe : public engine::Behaviour {
 public:
  enum class WaitPopUp : int { FIRST = 0, DELAYED = 1, NEVER = 2 };

  RateMe();
  RateMe(const RateMe&) = default;

  /// The store page StorePage opens; the store page of the build by default.
  std::string storePageGoogle;
  std::string storePageAmazon;  // kept for authors; nothing reads it
  engine::Ref<engine::GameObject> container;
  // Delays :
  int firstPopUp = 7;
  int delayedPopUp = 5;
  // E-mail  info : (the support address of the build by default)
  std::string emailAddress;
  std::string subject;
  std::string text;
  // Pop-Up Parts :
  engine::Ref<engine::GameObject> feedback;
  engine::Ref<engine::GameObject> enjoy;

  /// Shows the prompt on its first page.
  void StartRateMe();
  /// Closes the prompt, to be asked again later.
  void DelayRateMe();
  /// The first page's answer: exactly "yes", "no" or "quit"; anything else does nothing.
  void EnjoyResponse(const std::string& response);
  /// The second page's answer: exactly "yes", "no" or "quit"; anything else does nothing.
  void FeedBackResponse(const std::string& response);

 private:
  void HideRateMe();
  void DisableRateMe();
  void StorePage(bool pass);
  void SendEmail(bool pass);
  void OpenGate(void (RateMe::*then)(bool));
};

}  // namespace Corvale::Tools
