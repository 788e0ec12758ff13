#pragma once
// Registers the animation components (Animator, Animation) with the type
// registry and the clip and controller files with the asset database:
// "*.anim.json" loads an AnimationClip, "*.controller.json" an
// AnimatorController; and renderers' material properties as animatable
// (MaterialProperties.h). Safe to call more than once.
namespace engine {
void RegisterAnimationTypes();
}
