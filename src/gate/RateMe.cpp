/*
 * Runs the rating prompt, whose current page is held only in which objects are active. The answer
 * handlers close the prompt, switch the page or go through OpenGate, which gives the parental gate
 * StorePage or SendEmail as its callback. DelayRateMe and DisableRateMe store the outcome and then
 * close through HideRateMe, which resumes touch and saves the settings.
 */
#include "src/gate/RateMe.h"

#include "engine/BuildSettings.h"
#include "engine/core/Debug.h"
#include "engine/services/Application.h"
#include "engine/services/PlayerPrefs.h"
#include "src/gate/ParentalCheckManager.h"
#include "src/gate/SendMail.h"
#include "src/input/TouchEventManager.h"

namespace Corvale::Tools {

namespace {
void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}
}  // namespace

RateMe::RateMe()
    : storePageGoogle(engine::build::kStoreUrl), emailAddress(engine::build::kSupportMail) {}

void RateMe::StartRateMe() {
  if (auto* touch = MonoSingleton<TouchEventManager>::Instance()) touch->Pause();
  // Only set here; the Save in HideRateMe follows when the prompt closes.
  engine::PlayerPrefs::SetInt("rateme", 1);
  SetActive(container, true);
  SetActive(feedback, false);
  SetActive(enjoy, true);
}

void RateMe::HideRateMe() {
  if (auto* touch = MonoSingleton<TouchEventManager>::Instance()) touch->Resume();
  SetActive(container, false);
  SetActive(feedback, false);
  SetActive(enjoy, false);
  engine::PlayerPrefs::Save();
}

void RateMe::DelayRateMe() {
  // Must come before HideRateMe, whose Save then covers this value too.
  engine::PlayerPrefs::SetInt("shown", static_cast<int>(WaitPopUp::DELAYED));
  HideRateMe();
}

void RateMe::DisableRateMe() {
  engine::PlayerPrefs::SetInt("shown", static_cast<int>(WaitPopUp::NEVER));
  HideRateMe();
}

void RateMe::EnjoyResponse(const std::string& response) {
  if (response == "quit") {
    DelayRateMe();
  } else if (response == "no") {
    SetActive(feedback, true);
    SetActive(enjoy, false);
  } else if (response == "yes") {
    // The prompt stays active behind the gate; StorePage closes it after a pass.
    OpenGate(&RateMe::StorePage);
  }
}

void RateMe::FeedBackResponse(const std::string& response) {
  if (response == "quit") {
    DelayRateMe();
  } else if (response == "no") {
    DisableRateMe();
  } else if (response == "yes") {
    OpenGate(&RateMe::SendEmail);
  }
}

void RateMe::OpenGate(void (RateMe::*then)(bool)) {
  ParentalCheckManager* gate = ParentalCheckManager::Instance();
  if (!gate) {
    engine::Debug::LogError("RateMe: no parental gate in the scene; nothing is opened");
    return;
  }
  engine::Ref<RateMe> self(this);
  // The gate calls this on every answer press while it is open, so a wrong answer can be followed
  // by a right one without a new request. The handle self turns the call into nothing once this
  // component is gone.
  gate->NewControl([self, then](bool pass) {
    if (self) (self.get()->*then)(pass);
  });
}

void RateMe::StorePage(bool pass) {
  if (!pass) return;
  engine::Application::OpenURL(storePageGoogle);
  DisableRateMe();
}

void RateMe::SendEmail(bool pass) {
  if (!pass) return;
  // A refused address opened nothing: no mail was sent, so the prompt stays
  // open on its page and is not marked as done.
  if (!SendMail::OpenMail(emailAddress, subject, text)) return;
  DisableRateMe();
}

}  // namespace Corvale::Tools
