/*
 * Finds the mesh to draw through the object's MeshFilter, or null without one.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

namespace engine {

const Mesh* MeshRenderer::BoundsMesh() const {
  auto* f = gameObject()->GetComponent<MeshFilter>();
  return f ? f->sharedMesh.get() : nullptr;
}

}  // namespace engine
