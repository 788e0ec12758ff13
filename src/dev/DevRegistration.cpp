/*
 * Gives the type registry a name for each developer behaviour and ties the names of its authored
 * fields, and of Capture, to the C++ members behind them.
 */
#include "src/dev/DevRegistration.h"

#include "engine/assets/TypeRegistry.h"
#include "src/dev/FPSDisplay.h"
#include "src/dev/FreeFlyCamera.h"
#include "src/dev/TextureScroller.h"
#include "src/dev/TransparentScreenshot.h"

namespace Corvale::Utils {

void RegisterDevTypes() {
  auto& reg = engine::TypeRegistry::Instance();
  // The strings are independent of the C++ identifiers: renaming a member leaves its registered
  // name as it was. Running state such as the frame counters is not registered.
  reg.Component<FPSDisplay>("Corvale.Utils.FPSDisplay")
      .Field("updateInterval", &FPSDisplay::updateInterval);
  reg.Component<FreeFlyCamera>("Corvale.Utils.FreeFlyCamera")
      .Field("speed", &FreeFlyCamera::speed)
      .Field("fastMultiplier", &FreeFlyCamera::fastMultiplier)
      .Field("lookSensitivity", &FreeFlyCamera::lookSensitivity);
  reg.Component<TextureScroller>("Corvale.Utils.TextureScroller")
      .Field("speed", &TextureScroller::speed);
  reg.Component<TransparentScreenshot>("Corvale.Utils.TransparentScreenshot")
      .Field("key", &TransparentScreenshot::key)
      .Method("Capture", &TransparentScreenshot::Capture);
}

}  // namespace Corvale::Utils
