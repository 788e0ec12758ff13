#include "src/navigation/NavigationRegistration.h"

#include "engine/assets/TypeRegistry.h"
#include "src/navigation/BackButtonRegister.h"
#include "src/navigation/Exit.h"
#include "src/navigation/IBackButtonRegister.h"

namespace Corvale::Tools {

void RegisterNavigationTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  reg.Component<Exit>("Corvale.Tools.Exit").Method("ClickAutoResolve", &Exit::ClickAutoResolve);
  reg.Component<IBackButtonRegister>("Corvale.Tools.IBackButtonRegister")
      .Method("ToResolve", &IBackButtonRegister::ToResolve);
  reg.Component<BackButtonRegister>("Corvale.Tools.BackButtonRegister")
      .Base<IBackButtonRegister>()
      .Field("toRegister", &BackButtonRegister::toRegister)
      .Method("ManualResolve", &BackButtonRegister::ManualResolve);
}

}  // namespace Corvale::Tools
