#include "src/Registration.h"

#include "src/audio/AudioRegistration.h"
#include "src/foundation/FoundationRegistration.h"
#include "src/game/GameRegistration.h"
#include "src/input/TouchCovfefe.h"

namespace Corvale {
void RegisterAllTypes() {
  Tools::RegisterFoundationTypes();
  Tools::RegisterAudioTypes();
  Tools::RegisterTouchCovfefeTypes();
  Fablewick::RegisterGameTypes();
}
}  // namespace Corvale
