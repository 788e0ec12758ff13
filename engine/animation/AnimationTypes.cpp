/*
 * Makes the animation system known to the asset and type registries, in one pass guarded by a once
 * flag. The loaders turn JSON sources into clips and controllers, and the component entries expose
 * properties, fields and methods by name, which is also how AnimationEvents finds the methods it
 * calls.
 */
#include "engine/animation/AnimationTypes.h"

#include <mutex>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/MaterialProperties.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/TypeRegistry.h"

namespace engine {

void RegisterAnimationTypes() {
  static std::once_flag once;
  // Threads that arrive during the first run wait for it to finish. If the body throws, the flag
  // stays unset and the next call runs it all again.
  std::call_once(once, [] {
    RegisterMaterialProperties();
    AssetDatabase::RegisterLoader<AnimationClip>(
        {".anim.json"}, [](const AssetSource& s) -> std::shared_ptr<AnimationClip> {
          auto j = s.ReadJson();
          // Unreadable JSON gives a null clip; contentPath is passed on to name the file in error
          // lines.
          return j ? AnimationClip::FromJson(*j, s.contentPath) : nullptr;
        });
    AssetDatabase::RegisterLoader<AnimatorController>(
        {".controller.json"}, [](const AssetSource& s) -> std::shared_ptr<AnimatorController> {
          auto j = s.ReadJson();
          return j ? AnimatorController::FromJson(*j, s.contentPath) : nullptr;
        });
    auto& reg = TypeRegistry::Instance();
    // Getters and setters share one name, so the casts pick the overload. "Play" is bound to
    // PlayState, which takes just a string, because an event can supply only one argument.
    reg.Component<Animator>("Animator")
        .Property(
            "runtimeAnimatorController",
            static_cast<const std::shared_ptr<const AnimatorController>& (Animator::*)() const>(
                &Animator::runtimeAnimatorController),
            static_cast<void (Animator::*)(std::shared_ptr<const AnimatorController>)>(
                &Animator::runtimeAnimatorController))
        .Property("speed", static_cast<float (Animator::*)() const>(&Animator::speed),
                  static_cast<void (Animator::*)(float)>(&Animator::speed))
        .Field("keepAnimatorStateOnDisable", &Animator::keepAnimatorStateOnDisable)
        .Method("SetTrigger",
                static_cast<void (Animator::*)(const std::string&)>(&Animator::SetTrigger))
        .Method("ResetTrigger",
                static_cast<void (Animator::*)(const std::string&)>(&Animator::ResetTrigger))
        .Method("Play", static_cast<void (Animator::*)(const std::string&)>(&Animator::PlayState));
    reg.Component<Animation>("Animation")
        .Property("clip",
                  static_cast<const std::shared_ptr<const AnimationClip>& (Animation::*)() const>(
                      &Animation::clip),
                  static_cast<void (Animation::*)(std::shared_ptr<const AnimationClip>)>(
                      &Animation::clip))
        .Property("clips", &Animation::clips, &Animation::clips)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Method("Play", static_cast<bool (Animation::*)()>(&Animation::Play))
        .Method("Stop", static_cast<void (Animation::*)()>(&Animation::Stop));
  });
}

}  // namespace engine
