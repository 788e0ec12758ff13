/*
 * Runs the registration functions of the engine's physics and of the game's modules one after
 * another, so that a single call covers them. The calls run in the order written, physics first
 * and promotion last. No result comes back from them, and this code keeps no state of its own.
 */
#include "src/Registration.h"

#include "engine/physics/PhysicsTypes.h"
#include "src/audio/AudioRegistration.h"
#include "src/dev/DevRegistration.h"
#include "src/foundation/FoundationRegistration.h"
#include "src/game/album/AlbumRegistration.h"
#include "src/game/colouring/ColouringRegistration.h"
#include "src/game/colouring/DoneButton.h"
#include "src/game/flow/CameraRegistration.h"
#include "src/game/flow/GameRegistration.h"
#include "src/game/progress/LevelProgress.h"
#include "src/game/reactions/ReactionsRegistration.h"
#include "src/game/reactions/SceneBehavioursRegistration.h"
#include "src/gate/GateRegistration.h"
#include "src/input/InputRegistration.h"
#include "src/input/TouchCovfefe.h"
#include "src/localisation/LocalisationTypes.h"
#include "src/navigation/NavigationRegistration.h"
#include "src/promotion/PromotionRegistration.h"

namespace Corvale {
void RegisterAllTypes() {
  engine::RegisterPhysicsTypes();
  Tools::RegisterFoundationTypes();
  // PlayAudio and RemoteSoundEmmiter name this function as a friend, which is how it can reach
  // their private authored fields; a rename has to change those friend lines as well.
  Tools::RegisterAudioTypes();
  Tools::RegisterTouchCovfefeTypes();
  Fablewick::RegisterGameTypes();
  Tools::RegisterLocalisationTypes();
  Fablewick::RegisterColouringTypes();
  Fablewick::RegisterCameraTypes();
  Fablewick::RegisterDoneButtonType();
  Fablewick::RegisterLevelProgressType();
  Fablewick::RegisterReactionTypes();
  Fablewick::RegisterAlbumTypes();
  Tools::RegisterInputTypes();
  Tools::RegisterNavigationTypes();
  Tools::RegisterGateTypes();
  Fablewick::RegisterSceneBehaviourTypes();
  Utils::RegisterDevTypes();
  Lumora::RegisterPromotionTypes();
}
}  // namespace Corvale
