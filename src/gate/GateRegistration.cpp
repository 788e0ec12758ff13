/*
 * Binds names to the gate components' enum values, fields and methods, so that data can fill and
 * call them without knowing the C++ types. Each component lists just what data may reach; members
 * left out stay internal to the code. The strings stand apart from the C++ identifiers, so a
 * member can be renamed while its string stays as it is.
 */
#include "src/gate/GateRegistration.h"

#include "engine/assets/TypeRegistry.h"
#include "src/gate/GateText.h"
#include "src/gate/LaunchLink.h"
#include "src/gate/ParentalCheckManager.h"
#include "src/gate/RateMe.h"
#include "src/gate/SendMail.h"

namespace Corvale::Tools {

void RegisterGateTypes() {
  auto& reg = engine::TypeRegistry::Instance();

  reg.Enum<ParentalCheckManager::TypeCheck>("Corvale.Tools.ParentalCheckManager.TypeCheck",
                                            {{"None", ParentalCheckManager::TypeCheck::None},
                                             {"Simple", ParentalCheckManager::TypeCheck::Simple},
                                             {"Datas", ParentalCheckManager::TypeCheck::Datas}});
  // RateMe stores these numbers under "shown" (DELAYED as 1, NEVER as 2), so renumbering them
  // would change the meaning of settings already saved.
  reg.Enum<RateMe::WaitPopUp>("Corvale.Tools.RateMe.WaitPopUp",
                              {{"FIRST", RateMe::WaitPopUp::FIRST},
                               {"DELAYED", RateMe::WaitPopUp::DELAYED},
                               {"NEVER", RateMe::WaitPopUp::NEVER}});

  // Nothing of the gate is authored: it finds its panel, question and answers itself.
  reg.Component<ParentalCheckManager>("Corvale.Tools.ParentalCheckManager")
      .Method("ButtonAnswer", &ParentalCheckManager::ButtonAnswer);
  // OnCreate already attaches OnClick to the button. An authored call from the same click would
  // run it twice, and the gate ignores the second request while it is open.
  reg.Component<LaunchLink>("Corvale.Tools.LaunchLink")
      .Field("link", &LaunchLink::link)
      .Method("OnClick", &LaunchLink::OnClick);
  // No method is listed because SendMail attaches its own click listener at creation.
  reg.Component<SendMail>("Corvale.Tools.SendMail")
      .Field("email", &SendMail::email)
      .Field("subject", &SendMail::subject)
      .Field("body", &SendMail::body);
  // StorePage and SendEmail are left out on purpose: data reaches them just through the two
  // response methods, which ask the gate first.
  reg.Component<RateMe>("Corvale.Tools.RateMe")
      .Field("storePageGoogle", &RateMe::storePageGoogle)
      .Field("storePageAmazon", &RateMe::storePageAmazon)
      .Field("container", &RateMe::container)
      .Field("firstPopUp", &RateMe::firstPopUp)
      .Field("delayedPopUp", &RateMe::delayedPopUp)
      .Field("emailAddress", &RateMe::emailAddress)
      .Field("subject", &RateMe::subject)
      .Field("text", &RateMe::text)
      .Field("feedback", &RateMe::feedback)
      .Field("enjoy", &RateMe::enjoy)
      .Method("StartRateMe", &RateMe::StartRateMe)
      .Method("DelayRateMe", &RateMe::DelayRateMe)
      .Method("EnjoyResponse", &RateMe::EnjoyResponse)
      .Method("FeedBackResponse", &RateMe::FeedBackResponse);
  reg.Component<GateText>("Corvale.Tools.GateText")
      .Field("category", &GateText::category)
      .Field("entry", &GateText::entry);
}

}  // namespace Corvale::Tools
