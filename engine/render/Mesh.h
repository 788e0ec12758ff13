#pragma once
// Mesh: vertex streams (positions, normals, texture coordinates, colours) and
// one index list per sub-mesh; sub-mesh i is drawn with a renderer's material i.
// Setters bump version(), which tells the GPU backend to upload again.
//
// Meshes are assets shared through std::shared_ptr: made by the primitives
// (Primitives.h), loaded from glTF 2.0 files (Load), or filled in code.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

struct Bounds {
  Vector3 center{0};
  Vector3 extents{0};
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
};

/// The axis-aligned box around b after the transform m.
Bounds TransformBounds(const Bounds& b, const Matrix4x4& m);

class Mesh : public Object {
 public:
  explicit Mesh(std::string name = "Mesh");
  Mesh(const Mesh& other);

  /// Loads the meshes of a glTF 2.0 file (.gltf or .glb) as one mesh, one
  /// sub-mesh per primitive; a relative path is under the content folder.
  /// Null and one error line when the file is missing or bad.
  static std::shared_ptr<Mesh> Load(const std::string& path);

  const std::vector<Vector3>& vertices() const { return vertices_; }
  void vertices(std::vector<Vector3> v);
  const std::vector<Vector3>& normals() const { return normals_; }
  void normals(std::vector<Vector3> n);
  const std::vector<Vector2>& uv() const { return uv_; }
  void uv(std::vector<Vector2> t);
  const std::vector<Color>& colors() const { return colors_; }
  void colors(std::vector<Color> c);
  int vertexCount() const { return static_cast<int>(vertices_.size()); }

  int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
  void subMeshCount(int n);
  /// Indices of sub-mesh i (three per triangle); empty for a bad index.
  const std::vector<std::uint32_t>& GetTriangles(int subMesh) const;
  /// Replaces the indices of a sub-mesh; indices outside the vertices are
  /// refused with an error line.
  void SetTriangles(std::vector<std::uint32_t> indices, int subMesh = 0);
  /// All sub-meshes' indices, concatenated.
  std::vector<std::uint32_t> triangles() const;
  void triangles(std::vector<std::uint32_t> indices) { SetTriangles(std::move(indices), 0); }
  int triangleCount() const;

  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }
  void Clear();

  /// Bumped by every change; the backend uploads when it differs from its copy.
  std::uint64_t version() const { return version_; }
  /// Marks a mesh that changes every frame (particles): uploaded as stream data.
  bool dynamic() const { return dynamic_; }
  void dynamic(bool on) { dynamic_ = on; }

 private:
  void Changed();

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<std::vector<std::uint32_t>> subMeshes_{1};
  Bounds bounds_;
  std::uint64_t version_ = 0;
  bool dynamic_ = false;
};

}  // namespace engine
