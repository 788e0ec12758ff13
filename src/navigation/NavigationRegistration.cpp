/*
 * Enters the navigation components and their enums in the engine's type registry under string
 * names. Each chained call adds a base, field or method to the component just named. The strings
 * are separate from the C++ identifiers, so renaming a member in code does not change the name it
 * is registered under.
 */
#include "src/navigation/NavigationRegistration.h"

#include "engine/assets/TypeRegistry.h"
#include "src/navigation/BackButtonEvent.h"
#include "src/navigation/BackButtonRegister.h"
#include "src/navigation/ButtonHome.h"
#include "src/navigation/Exit.h"
#include "src/navigation/IBackButtonRegister.h"
#include "src/navigation/LaunchScene.h"
#include "src/navigation/LoadLevel.h"
#include "src/navigation/LoadScene.h"
#include "src/navigation/MenuFoldUnfold.h"
#include "src/navigation/NextScene.h"
#include "src/navigation/Transition.h"

namespace Corvale::Tools {

void RegisterNavigationTypes() {
  // Bound by reference, so the entries go into the shared registry and not into a local copy.
  auto& reg = engine::TypeRegistry::Instance();
  reg.Component<Exit>("Corvale.Tools.Exit").Method("ClickAutoResolve", &Exit::ClickAutoResolve);
  // Entered before the two components below that name it as their base.
  reg.Component<IBackButtonRegister>("Corvale.Tools.IBackButtonRegister")
      .Method("ToResolve", &IBackButtonRegister::ToResolve);
  reg.Component<BackButtonRegister>("Corvale.Tools.BackButtonRegister")
      .Base<IBackButtonRegister>()
      .Field("toRegister", &BackButtonRegister::toRegister)
      .Method("ManualResolve", &BackButtonRegister::ManualResolve);
  // ToResolve is not listed again here; it is registered on the base.
  reg.Component<BackButtonEvent>("Corvale.Tools.BackButtonEvent")
      .Base<IBackButtonRegister>()
      .Field("onResolve", &BackButtonEvent::onResolve);

  // Each name is paired with its enumerator, so the numbers come from the enum itself. They do not
  // follow the order of a run: Closing is 1 but is reported before Closed, which is 0.
  reg.Enum<TransitionState>("Corvale.Tools.Transition.TransitionState",
                            {{"Closed", TransitionState::Closed},
                             {"Closing", TransitionState::Closing},
                             {"Loaded", TransitionState::Loaded},
                             {"Open", TransitionState::Open},
                             {"Opening", TransitionState::Opening}});
  // The loading flag and transitionEvent are left out, as they belong to a running transition and
  // are not authored values.
  reg.Component<Transition>("Corvale.Tools.Transition")
      .Field("delay", &Transition::delay)
      .Field("inTrigger", &Transition::inTrigger)
      .Field("outTrigger", &Transition::outTrigger);
  // The animator handle is not a field here because OnCreate looks it up on the same object.
  reg.Component<LoadScene>("Corvale.Tools.LoadScene")
      .Field("sceneToLoad", &LoadScene::sceneToLoad)
      .Field("loadOnAwake", &LoadScene::loadOnAwake)
      .Method("Reload", &LoadScene::Reload)
      .Method("Play", &LoadScene::Play);

  using Corvale::Fablewick::MenuFoldUnfold;
  // This order differs from the default levelsOrder, where Farm comes before Candy; the carousel
  // follows levelsOrder, not these values.
  reg.Enum<MenuFoldUnfold::Levels>("Corvale.Fablewick.MenuFoldUnfold.Levels",
                                   {{"Forest", MenuFoldUnfold::Levels::Forest},
                                    {"Underwater", MenuFoldUnfold::Levels::Underwater},
                                    {"Candy", MenuFoldUnfold::Levels::Candy},
                                    {"Farm", MenuFoldUnfold::Levels::Farm}});
  // The cache and the current index stay unregistered: OnStart fills the first and clamps the
  // second.
  reg.Component<MenuFoldUnfold>("Corvale.Fablewick.MenuFoldUnfold")
      .Field("levelsOrder", &MenuFoldUnfold::levelsOrder)
      .Field("triggerFold", &MenuFoldUnfold::triggerFold)
      .Field("triggerUnfold", &MenuFoldUnfold::triggerUnfold)
      .Field("delay", &MenuFoldUnfold::delay)
      .Field("forestItems", &MenuFoldUnfold::forestItems)
      .Field("underwaterItems", &MenuFoldUnfold::underwaterItems)
      .Field("farmItems", &MenuFoldUnfold::farmItems)
      .Field("candyItems", &MenuFoldUnfold::candyItems)
      .Method("TurnLeft", &MenuFoldUnfold::TurnLeft)
      .Method("TurnRight", &MenuFoldUnfold::TurnRight);
  using Corvale::Fablewick::LoadLevel;
  reg.Component<LoadLevel>("Corvale.Fablewick.LoadLevel")
      .Field("scene", &LoadLevel::scene)
      .Method("OnClickEvent", &LoadLevel::OnClickEvent);
  using Corvale::Fablewick::LaunchScene;
  reg.Component<LaunchScene>("Corvale.Fablewick.LaunchScene")
      .Field("ls", &LaunchScene::ls)
      .Method("Launch", &LaunchScene::Launch);
  using Corvale::Fablewick::ButtonHome;
  // The method name LaunchScene belongs to ButtonHome and is distinct from the LaunchScene
  // component registered above.
  reg.Component<ButtonHome>("Corvale.Fablewick.ButtonHome")
      .Field("scene", &ButtonHome::scene)
      .Field("isLock", &ButtonHome::isLock)
      .Method("LaunchScene", &ButtonHome::LaunchScene);
  // NextScene is declared in the global namespace, hence the leading colons and the name without a
  // prefix.
  reg.Component<::NextScene>("NextScene").Method("ChangeScene", &::NextScene::ChangeScene);
}

}  // namespace Corvale::Tools
