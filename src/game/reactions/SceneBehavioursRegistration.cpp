/*
 * Builds the registry entries for the small scene behaviours, one chained statement per type. Each
 * statement gives the type's registered name, then pairs strings with member pointers for its
 * fields and callable methods. The statements do not use each other's results; they share just the
 * registry reference.
 */
#include "src/game/reactions/SceneBehavioursRegistration.h"

#include "engine/assets/TypeRegistry.h"
#include "src/game/reactions/AnimateUV.h"
#include "src/game/reactions/AnimationLauncher.h"
#include "src/game/reactions/AudioLauncher.h"
#include "src/game/reactions/BurstParticleOnKeyPressed.h"
#include "src/game/reactions/CameraFacingBillboard.h"
#include "src/game/reactions/LaunchAnim.h"
#include "src/game/reactions/OnClick.h"
#include "src/game/reactions/ParticleActivate.h"
#include "src/game/reactions/ParticleInstantiate.h"
#include "src/game/reactions/ParticleStartTimer.h"
#include "src/game/reactions/RandomStartAnimation.h"
#include "src/game/reactions/RandomTimeAnimation.h"
#include "src/game/reactions/ShadowFollow.h"
#include "src/game/reactions/TestFishMovement.h"
#include "src/game/reactions/WaterEffect.h"
#include "src/game/reactions/animChildLancher.h"
#include "src/game/reactions/bounceBall.h"
#include "src/game/reactions/enableAnimator.h"

namespace Corvale::Fablewick {

void RegisterSceneBehaviourTypes() {
  auto& reg = engine::TypeRegistry::Instance();

  // The compiler checks the member pointers but not the strings, so renaming a C++ member leaves
  // the registered name as it was until the string is edited too.
  reg.Component<AnimationLauncher>("Corvale.Fablewick.AnimationLauncher")
      .Field("toTrigger", &AnimationLauncher::toTrigger)
      .Method("StartAnimation", &AnimationLauncher::StartAnimation);
  reg.Component<AudioLauncher>("Corvale.Fablewick.AudioLauncher")
      .Field("onBuild", &AudioLauncher::onBuild)
      .Field("onFinish", &AudioLauncher::onFinish)
      .Method("BuildSound", &AudioLauncher::BuildSound)
      .Method("FinishSound", &AudioLauncher::FinishSound);
  // The registered method name LaunchParticle differs from the C++ one, LaunchParticleTemplate; a
  // caller by name must use the former.
  reg.Component<ParticleInstantiate>("Corvale.Fablewick.ParticleInstantiate")
      .Field("finishPrefab", &ParticleInstantiate::finishPrefab)
      .Field("Yoffset", &ParticleInstantiate::Yoffset)
      .Method("LaunchParticle", &ParticleInstantiate::LaunchParticleTemplate)
      .Method("Boom", &ParticleInstantiate::Boom);
  reg.Component<ParticleStartTimer>("Corvale.Fablewick.ParticleStartTimer")
      .Field("randomStart", &ParticleStartTimer::randomStart)
      .Field("startTime", &ParticleStartTimer::startTime)
      .Field("fixedTimeStart", &ParticleStartTimer::fixedTimeStart);
  // OnClick is a component type here, unrelated to the ReactionButton method of the same name.
  reg.Component<OnClick>("Corvale.Fablewick.OnClick").Field("onPress", &OnClick::onPress);
  // The values are bit flags, X 1, Y 2 and Z 4, and the combined names are their sums: XZ is 1 + 4
  // = 5. The seven entries cover each non-empty choice of axes.
  reg.Enum<ShadowFollow::LockAxis>("Corvale.Fablewick.ShadowFollow.LockAxis",
                                   {{"X", ShadowFollow::LockAxis::X},
                                    {"Y", ShadowFollow::LockAxis::Y},
                                    {"Z", ShadowFollow::LockAxis::Z},
                                    {"XY", ShadowFollow::LockAxis::XY},
                                    {"YZ", ShadowFollow::LockAxis::YZ},
                                    {"XZ", ShadowFollow::LockAxis::XZ},
                                    {"XYZ", ShadowFollow::LockAxis::XYZ}});
  // defaultRotation is left out because OnEnable overwrites it with the object's own rotation.
  reg.Component<ShadowFollow>("Corvale.Fablewick.ShadowFollow")
      .Field("axisLocked", &ShadowFollow::axisLocked)
      .Field("target", &ShadowFollow::target)
      .Field("lockedPosition", &ShadowFollow::lockedPosition);

  // From here on the names carry no namespace prefix, except that of RandomStartAnimation.
  reg.Component<AnimateUV>("AnimateUV")
      .Field("Columns", &AnimateUV::Columns)
      .Field("Rows", &AnimateUV::Rows)
      .Field("FramesPerSecond", &AnimateUV::FramesPerSecond)
      .Field("RunOnce", &AnimateUV::RunOnce);
  reg.Component<WaterEffect>("WaterEffect")
      .Field("fps", &WaterEffect::fps)
      .Field("frames", &WaterEffect::frames)
      .Method("NextFrame", &WaterEffect::NextFrame);
  reg.Component<TestFishMovement>("TestFishMovement")
      .Field("speed", &TestFishMovement::speed)
      .Field("rotateSpeed", &TestFishMovement::rotateSpeed);
  reg.Component<CameraFacingBillboard>("CameraFacingBillboard")
      .Field("m_Camera", &CameraFacingBillboard::m_Camera);
  // The spelling is part of the registered name, so correcting it in the string would change the
  // name the type is found under.
  reg.Component<animChildLancher>("animChildLancher")
      .Field("anim", &animChildLancher::anim)
      .Field("trigger", &animChildLancher::trigger)
      .Method("StartChildAnimation", &animChildLancher::StartChildAnimation);
  reg.Component<enableAnimator>("enableAnimator")
      .Field("anim", &enableAnimator::anim)
      .Method("enableAnim", &enableAnimator::enableAnim);
  // A separate type from AnimationLauncher above, with its own field name: trigger here, toTrigger
  // there.
  reg.Component<LaunchAnim>("LaunchAnim").Field("trigger", &LaunchAnim::trigger);
  // No fields: its one public member, anim, is looked up again in OnStart, so an authored value
  // would be overwritten.
  reg.Component<RandomTimeAnimation>("RandomTimeAnimation");
  // Tools resolves to Corvale::Tools from inside this namespace. The method ignores PlayOnWake, so
  // with that off a call by name can still pick a new random time.
  reg.Component<Tools::RandomStartAnimation>("Corvale.Tools.RandomStartAnimation")
      .Field("PlayOnWake", &Tools::RandomStartAnimation::PlayOnWake)
      .Method("PlayCurrentAnimationAtRandomTime",
              &Tools::RandomStartAnimation::PlayCurrentAnimationAtRandomTime);
  reg.Component<ParticleActivate>("ParticleActivate")
      .Field("fishPrefab", &ParticleActivate::fishPrefab)
      .Method("FishActivate", &ParticleActivate::FishActivate);
  // Registered by name alone, with nothing to author or call.
  reg.Component<bounceBall>("bounceBall");
  reg.Component<BurstParticleOnKeyPressed>("BurstParticleOnKeyPressed")
      .Field("particles", &BurstParticleOnKeyPressed::particles)
      .Field("keyname", &BurstParticleOnKeyPressed::keyname)
      .Field("emitIfStillPressed", &BurstParticleOnKeyPressed::emitIfStillPressed);
}

}  // namespace Corvale::Fablewick
