/*
 * Rebuilds a mesh as one camera-facing quad per billboard, with four vertices and two triangles
 * each. The corners are computed from the camera's axes, so the mesh must be built again when the
 * camera turns.
 */
#include "engine/render/BillboardMesh.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

void BillboardMesh::Build(Mesh& mesh, const Camera& cam, const std::vector<Billboard>& list) {
  const Quaternion q = cam.transform()->rotation();
  const Vector3 camRight = q * vec3::right, camUp = q * vec3::up, back = -(q * vec3::forward);
  std::vector<Vector3> v, n;
  std::vector<Vector2> t;
  std::vector<Color> c;
  std::vector<std::uint32_t> idx;
  v.reserve(list.size() * 4);
  n.reserve(list.size() * 4);
  t.reserve(list.size() * 4);
  c.reserve(list.size() * 4);
  idx.reserve(list.size() * 6);
  for (const Billboard& b : list) {
    float a = b.rotation * kDeg2Rad, h = b.size * 0.5f;
    // Turns the camera's right and up axes by the billboard's angle and scales them to half its
    // size. At 90 degrees r points along camUp and u along -camRight, a counter-clockwise turn on
    // screen.
    Vector3 r = (camRight * std::cos(a) + camUp * std::sin(a)) * h;
    Vector3 u = (camUp * std::cos(a) - camRight * std::sin(a)) * h;
    // Taken before the corners are added: the third billboard has base 8 and uses the triangles 8,
    // 11, 10 and 8, 10, 9.
    auto base = static_cast<std::uint32_t>(v.size());
    v.insert(v.end(),
             {b.position - r - u, b.position + r - u, b.position + r + u, b.position - r + u});
    t.insert(t.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    for (int k = 0; k < 4; ++k) {
      n.push_back(back);
      c.push_back(b.color);
    }
    // Clockwise as the camera sees it: the front faces the camera.
    idx.insert(idx.end(), {base, base + 3, base + 2, base, base + 2, base + 1});
  }
  mesh.dynamic(true);
  mesh.Clear();
  mesh.vertices(std::move(v));
  mesh.normals(std::move(n));
  mesh.uv(std::move(t));
  mesh.colors(std::move(c));
  mesh.SetTriangles(std::move(idx));
}

}  // namespace engine
