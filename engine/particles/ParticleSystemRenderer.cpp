/*
 * Turns live particles into camera-facing quads. MeshForCamera places each particle in world
 * space, which is why the object matrix is identity, limits its size by the view height at its
 * depth and has mesh_ rebuilt. The returned pointer is to that one mesh, so it serves one camera
 * at a time.
 */
#include "engine/particles/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"

namespace engine {

ParticleSystemRenderer::ParticleSystemRenderer(const ParticleSystemRenderer& other)
    : Renderer(other),
      renderMode(other.renderMode),
      maxParticleSize(other.maxParticleSize),
      minParticleSize(other.minParticleSize) {
  // The copy builds its own quads from its own particles.
}

const Mesh* ParticleSystemRenderer::MeshForCamera(const Camera& cam) {
  const ParticleSystem* ps = gameObject()->GetComponent<ParticleSystem>();
  if (!ps || ps->particleCount() == 0) return nullptr;
  const Transform* t = transform();
  const bool local = ps->main().simulationSpace == ParticleSystem::SimulationSpace::Local;
  // A quad has a single size, so the largest axis counts; abs keeps it positive on mirrored
  // objects.
  const Vector3 s = glm::abs(t->lossyScale());
  const float scale = std::max({s.x, s.y, s.z});
  const Vector3 eye = cam.transform()->position();
  const Vector3 forward = cam.transform()->forward();
  // World size of one view height at distance 1 (perspective) or in total (orthographic).
  const float viewHeight = cam.orthographic ? 2.f * cam.orthographicSize
                                            : 2.f * std::tan(glm::radians(cam.fieldOfView) * 0.5f);
  billboards_.clear();
  billboards_.reserve(ps->particles().size());
  for (const ParticleSystem::Particle& p : ps->particles()) {
    Billboard b;
    b.position = local ? t->TransformPoint(p.position) : p.position;
    b.color = p.startColor;
    float size = p.startSize * scale;
    const float h = cam.orthographic
                        ? viewHeight
                        : viewHeight * std::max(1e-4f, glm::dot(b.position - eye, forward));
    // With a 60 degree view, h at depth 10 is about 11.5, so a maximum of 0.5 allows 5.77. The
    // inner max keeps the upper bound from falling below the lower, which std::clamp requires.
    size = std::clamp(size, minParticleSize * h, std::max(minParticleSize, maxParticleSize) * h);
    b.size = size;
    billboards_.push_back(b);
  }
  BillboardMesh::Build(mesh_, cam, billboards_);
  return &mesh_;
}

}  // namespace engine
