#include "src/Registration.h"

#include "engine/physics/PhysicsTypes.h"
#include "src/audio/AudioRegistration.h"
#include "src/foundation/FoundationRegistration.h"
#include "src/game/CameraRegistration.h"
#include "src/game/ColouringRegistration.h"
#include "src/game/GameRegistration.h"
#include "src/input/InputRegistration.h"
#include "src/input/TouchCovfefe.h"
#include "src/localisation/LocalisationTypes.h"

namespace Corvale {
void RegisterAllTypes() {
  engine::RegisterPhysicsTypes();
  Tools::RegisterFoundationTypes();
  Tools::RegisterAudioTypes();
  Tools::RegisterTouchCovfefeTypes();
  Fablewick::RegisterGameTypes();
  Fablewick::RegisterColouringTypes();
  Fablewick::RegisterCameraTypes();
  Tools::RegisterInputTypes();
  Tools::RegisterLocalisationTypes();
}
}  // namespace Corvale
