/*
 * Holds mesh data and stamps every edit of it with a fresh version number, which the GPU backend
 * compares with its own copy. Setting vertices also refreshes the bounds, while normals are
 * rebuilt only on request. SetTriangles checks indices against the current vertices, so vertices
 * must be set first.
 */
#include "engine/render/Mesh.h"

#include <atomic>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/render/GltfLoader.h"

namespace engine {
namespace {
// Versions are unique across meshes so a backend cache keyed by address can
// never mistake a new mesh at a reused address for the old one.
std::uint64_t NextVersion() {
  // Counting starts at 1, so 0 is never handed out. The atomic keeps numbers distinct when meshes
  // are made on several threads.
  static std::atomic<std::uint64_t> v{1};
  return v++;
}
}  // namespace

Bounds TransformBounds(const Bounds& b, const Matrix4x4& m) {
  Vector3 c = Vector3(m * Vector4(b.center, 1));
  Vector3 e(0);
  // Each new extent sums the old ones weighted by the absolute matrix entries, which avoids
  // transforming eight corners. Extents (1, 1, 0) turned 45 degrees about z become about (1.41,
  // 1.41, 0).
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 3; ++k) e[i] += std::fabs(m[k][i]) * b.extents[k];
  return {c, e};
}

Mesh::Mesh(std::string name) : Object(std::move(name)), version_(NextVersion()) {}

// The copy takes its own version although the data match, because no two meshes may share one.
Mesh::Mesh(const Mesh& o)
    : Object(o),
      vertices_(o.vertices_),
      normals_(o.normals_),
      uv_(o.uv_),
      colors_(o.colors_),
      subMeshes_(o.subMeshes_),
      bounds_(o.bounds_),
      version_(NextVersion()),
      dynamic_(o.dynamic_) {}

std::shared_ptr<Mesh> Mesh::Load(const std::string& path) {
  return GltfLoader::Load(path);
}

void Mesh::Changed() {
  version_ = NextVersion();
}

void Mesh::vertices(std::vector<Vector3> v) {
  vertices_ = std::move(v);
  RecalculateBounds();
  Changed();
}
void Mesh::normals(std::vector<Vector3> n) {
  normals_ = std::move(n);
  Changed();
}
void Mesh::uv(std::vector<Vector2> t) {
  uv_ = std::move(t);
  Changed();
}
void Mesh::colors(std::vector<Color> c) {
  colors_ = std::move(c);
  Changed();
}

void Mesh::subMeshCount(int n) {
  // At least one sub-mesh remains, even for 0 or a negative count. Shrinking drops the last lists;
  // growing adds empty ones.
  subMeshes_.resize(static_cast<std::size_t>(std::max(1, n)));
  Changed();
}

const std::vector<std::uint32_t>& Mesh::GetTriangles(int subMesh) const {
  // Static, so that a bad index can still return a valid reference.
  static const std::vector<std::uint32_t> empty;
  if (subMesh < 0 || subMesh >= subMeshCount()) return empty;
  return subMeshes_[static_cast<std::size_t>(subMesh)];
}

void Mesh::SetTriangles(std::vector<std::uint32_t> indices, int subMesh) {
  if (subMesh < 0) {
    Debug::LogError("Mesh '" + name() + "': sub-mesh index " + std::to_string(subMesh) +
                    " is negative");
    return;
  }
  if (indices.size() % 3 != 0) {
    Debug::LogError("Mesh '" + name() + "': index count " + std::to_string(indices.size()) +
                    " is not a multiple of 3");
    return;
  }
  // All checks come before the store, so a refused list leaves the old indices and the version as
  // they were.
  for (std::uint32_t i : indices) {
    if (i >= vertices_.size()) {
      Debug::LogError("Mesh '" + name() + "': index " + std::to_string(i) + " is outside the " +
                      std::to_string(vertices_.size()) + " vertices");
      return;
    }
  }
  // Setting sub-mesh 3 of a mesh that has one grows it to four, with 1 and 2 left empty.
  if (subMesh >= subMeshCount()) subMeshes_.resize(static_cast<std::size_t>(subMesh) + 1);
  subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(indices);
  Changed();
}

std::vector<std::uint32_t> Mesh::triangles() const {
  std::vector<std::uint32_t> all;
  // Sub-meshes index the same vertex array, so no offset is added when joining them.
  for (auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
  return all;
}

int Mesh::triangleCount() const {
  std::size_t n = 0;
  for (auto& s : subMeshes_) n += s.size();
  return static_cast<int>(n / 3);
}

void Mesh::RecalculateNormals() {
  std::vector<Vector3> n(vertices_.size(), Vector3(0));
  for (auto& s : subMeshes_) {
    for (std::size_t i = 0; i + 2 < s.size(); i += 3) {
      const Vector3& a = vertices_[s[i]];
      const Vector3& b = vertices_[s[i + 1]];
      const Vector3& c = vertices_[s[i + 2]];
      // Clockwise front faces (left-handed): (b-a) x (c-a) points out.
      Vector3 f = glm::cross(b - a, c - a);
      // The cross product's length is twice the triangle's area, so large triangles pull a shared
      // vertex's normal harder than small ones.
      n[s[i]] += f;
      n[s[i + 1]] += f;
      n[s[i + 2]] += f;
    }
  }
  for (auto& v : n) v = Normalized(v);
  normals_ = std::move(n);
  Changed();
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starts from a real vertex; starting from zero would stretch the box to the origin. For x from
  // 2 to 6 the centre is 4 and the extent 2.
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (auto& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_.center = (lo + hi) * 0.5f;
  bounds_.extents = (hi - lo) * 0.5f;
}

void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  // Leaves one empty sub-mesh, as in a new mesh. The name and the dynamic flag are kept.
  subMeshes_.assign(1, {});
  bounds_ = {};
  Changed();
}

}  // namespace engine
