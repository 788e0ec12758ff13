/*
 * Gives a filter its private mesh by copying the shared one on first request.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

std::shared_ptr<Mesh> MeshFilter::mesh() {
  if (!sharedMesh) return nullptr;
  if (instance_ != sharedMesh) {
    instance_ = std::make_shared<Mesh>(*sharedMesh);
    sharedMesh = instance_;
  }
  return instance_;
}

}  // namespace engine
