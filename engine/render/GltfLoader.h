#pragma once
// GltfLoader: reads glTF 2.0 (.gltf with its buffers, or .glb) into one Mesh.
// Every triangle primitive of the default scene's nodes (node transforms
// applied) becomes a sub-mesh, in node then primitive order. glTF is
// right-handed; x is mirrored into the engine's left-handed space and each
// triangle's winding reversed, so glTF's front faces stay front faces.
// Texture v is flipped (glTF's origin is the top-left of the image).
#include <memory>
#include <string>

#include "engine/render/Mesh.h"

namespace engine {

class GltfLoader {
 public:
  /// Null and one error line (file and reason) when the file is missing or bad.
  static std::shared_ptr<Mesh> Load(const std::string& path);
};

}  // namespace engine
