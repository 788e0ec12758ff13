#pragma once
// ParticleSystemRenderer: draws the particles of the ParticleSystem on the
// same object as camera-facing quads (one per live particle, coloured by its
// start colour, sized by its start size times the object's scale), through
// the renderer's own path. Give it a material on the "Particle" shader; with
// none it draws nothing. Particles are sized no larger than maxParticleSize
// and no smaller than minParticleSize, as fractions of the view's height.
#include <vector>

#include "engine/render/BillboardMesh.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystemRenderer : public Renderer {
 public:
  enum class ParticleSystemRenderMode {
    Billboard,
    Stretch,
    HorizontalBillboard,
    VerticalBillboard
  };

  ParticleSystemRenderer() = default;
  ParticleSystemRenderer(const ParticleSystemRenderer& other);

  /// Only Billboard is drawn as such; the other modes draw billboards too.
  ParticleSystemRenderMode renderMode = ParticleSystemRenderMode::Billboard;
  float maxParticleSize = 0.5f;
  float minParticleSize = 0;

  const Mesh* MeshForCamera(const Camera& cam) override;
  Matrix4x4 ObjectToWorld() const override { return Matrix4x4(1); }

 protected:
  const Mesh* BoundsMesh() const override { return &mesh_; }

 private:
  Mesh mesh_{"Particles"};
  std::vector<Billboard> billboards_;
};

}  // namespace engine
