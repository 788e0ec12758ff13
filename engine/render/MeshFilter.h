#pragma once
// MeshFilter: holds the mesh a MeshRenderer on the same object draws.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  MeshFilter() = default;
  MeshFilter(const MeshFilter&) = default;

  /// Shared with every other user of the mesh.
  std::shared_ptr<Mesh> sharedMesh;
  /// This filter's own copy of the mesh (made on first call).
  std::shared_ptr<Mesh> mesh();

 private:
  std::shared_ptr<Mesh> instance_;
};

}  // namespace engine
