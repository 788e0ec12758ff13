#pragma once
// Material properties as animatable properties of renderers, written through
// each renderer's property block for material 0 (the shared material is
// never changed): "material._Name" keys a float, "material._Name.r" (.g .b .a)
// one channel of a colour and "material._Name.x" (.y .z .w) one of a vector.
// Registered for Renderer, MeshRenderer, SkinnedMeshRenderer, SpriteRenderer
// and ParticleSystemRenderer by RegisterAnimationTypes.
namespace engine {
void RegisterMaterialProperties();
}
