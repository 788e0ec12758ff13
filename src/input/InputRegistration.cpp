/*
 * Describes the input components to the engine's type registry, pairing each type, field and
 * method with the name string it is registered under. The strings are separate from the C++
 * identifiers, so renaming a member in code leaves its registered name as it was until the string
 * is changed too.
 */
#include "src/input/InputRegistration.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"
#include "src/input/ButtonRepeatable.h"
#include "src/input/SharedTextSize.h"
#include "src/input/TouchEventManager.h"
#include "src/input/VerticalLayoutExpand.h"

namespace Corvale::Tools {

// ButtonRepeatable declares this function a friend, so its signature and namespace must match that
// declaration. The engine's UI types are registered from here only if Button is not found, so an
// earlier registration is not repeated.
void RegisterInputTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  // ButtonRepeatable extends the engine's button, whose type must be known first.
  if (!reg.Find<engine::Button>()) engine::RegisterUiTypes();

  // Pairs each enumerator with its own name string; a new TouchRange value needs an entry here to
  // be known by name.
  reg.Enum<TouchEventManager::TouchRange>("Corvale.Tools.TouchEventManager.TouchRange",
                                          {{"D2", TouchEventManager::TouchRange::D2},
                                           {"D3", TouchEventManager::TouchRange::D3},
                                           {"D2_D3", TouchEventManager::TouchRange::D2_D3}});
  reg.Component<TouchEventManager>("Corvale.Tools.TouchEventManager")
      .Field("triggerTouchable", &TouchEventManager::triggerTouchable)
      .Field("multipleTouch", &TouchEventManager::multipleTouch)
      .Field("range", &TouchEventManager::range)
      .Field("UIBlockRaycast", &TouchEventManager::UIBlockRaycast)
      .Field("deadZone", &TouchEventManager::deadZone)
      .Field("bubbleTouch", &TouchEventManager::bubbleTouch)
      .Field("backFace", &TouchEventManager::backFace)
      .Method("Pause", &TouchEventManager::Pause)
      .Method("Resume", &TouchEventManager::Resume)
      .Method("ReleaseAll", &TouchEventManager::ReleaseAll);

  // The hoverIsPress entry points at the private hoverIsPress_, which only the friendship makes
  // reachable; moved to another free function, this would not compile.
  reg.Component<ButtonRepeatable>("Corvale.Tools.ButtonRepeatable")
      .Base<engine::Button>()
      .Field("onPointerDown", &ButtonRepeatable::onPointerDown)
      .Field("onPointerUp", &ButtonRepeatable::onPointerUp)
      .Field("hoverIsPress", &ButtonRepeatable::hoverIsPress_);

  // Registers the bare type: no fields or methods are listed for it.
  reg.Component<VerticalLayoutExpand>("Corvale.Tools.VerticalLayoutExpand");

  reg.Component<SharedTextSize>("Corvale.Tools.SharedTextSize")
      .Field("texts", &SharedTextSize::texts)
      .Field("maxSize", &SharedTextSize::maxSize)
      .Field("minSize", &SharedTextSize::minSize)
      .Field("singleLine", &SharedTextSize::singleLine)
      .Method("Fit", &SharedTextSize::Fit);
}

}  // namespace Corvale::Tools
