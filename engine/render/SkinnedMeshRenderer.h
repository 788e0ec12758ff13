#pragma once
// SkinnedMeshRenderer: draws its own shared mesh. Bones are kept for the
// animation system; the mesh is drawn in its bind pose until skinning exists.
#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace engine {

class SkinnedMeshRenderer : public Renderer {
 public:
  SkinnedMeshRenderer() = default;
  SkinnedMeshRenderer(const SkinnedMeshRenderer&) = default;

  std::shared_ptr<Mesh> sharedMesh;
  std::vector<Ref<Transform>> bones;
  Ref<Transform> rootBone;

  const Mesh* MeshForCamera(const Camera& cam) override { return sharedMesh.get(); }

 protected:
  const Mesh* BoundsMesh() const override { return sharedMesh.get(); }
};

}  // namespace engine
