#pragma once
// MeshRenderer: draws the MeshFilter's mesh of the same object.
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer&) = default;
  const Mesh* MeshForCamera(const Camera& cam) override { return BoundsMesh(); }

 protected:
  const Mesh* BoundsMesh() const override;
};

}  // namespace engine
