#pragma once
// Small builders shared by the physics tests.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"

namespace enginetest {

inline engine::GameObject* MakeBox(const std::string& name, engine::Vector3 position,
                                   engine::Vector3 size = engine::Vector3(1)) {
  auto* go = engine::GameObject::New(name);
  go->transform()->position(position);
  go->AddComponent<engine::BoxCollider>()->size(size);
  return go;
}

inline engine::GameObject* MakeSphere(const std::string& name, engine::Vector3 position,
                                      float radius = 0.5f) {
  auto* go = engine::GameObject::New(name);
  go->transform()->position(position);
  go->AddComponent<engine::SphereCollider>()->radius(radius);
  return go;
}

/// A flat grid of n x n quads spanning [0, size] in x and y at z = 0, front
/// faces towards -z, texture coordinates running 0..1 with x and y.
inline std::shared_ptr<engine::Mesh> Grid(int n, float size = 1) {
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Vector2> uv;
  std::vector<std::uint32_t> triangles;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      float u = float(i) / n, v = float(j) / n;
      vertices.push_back({u * size, v * size, 0});
      uv.push_back({u, v});
    }
  auto at = [n](int i, int j) { return std::uint32_t(j * (n + 1) + i); };
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      std::uint32_t a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
      triangles.insert(triangles.end(), {a, b, c, a, c, d});
    }
  auto mesh = std::make_shared<engine::Mesh>("Grid");
  mesh->vertices(std::move(vertices));
  mesh->uv(std::move(uv));
  mesh->triangles(std::move(triangles));
  return mesh;
}

/// Records every collision it receives.
class CollisionSpy : public engine::Behaviour {
 public:
  void OnCollisionEnter(const engine::Collision& c) override { received.push_back(c); }
  std::vector<engine::Collision> received;
};

}  // namespace enginetest
