#pragma once
// BillboardMesh: fills a mesh with camera-facing quads, in world space, for
// particle renderers. A renderer subclass keeps one dynamic Mesh, calls Build
// from MeshForCamera(cam) each frame, returns the mesh, and returns the
// identity from ObjectToWorld. Colours go to vertex colours; uv 0..1 per quad.
// The "Particle" shader draws them (texture x vertex colour x _TintColor).
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class Camera;

struct Billboard {
  Vector3 position{0};
  float size = 1;      // full width in world units
  float rotation = 0;  // degrees, about the view axis
  Color color = Color::white();
};

class BillboardMesh {
 public:
  static void Build(Mesh& mesh, const Camera& camera, const std::vector<Billboard>& billboards);
};

}  // namespace engine
