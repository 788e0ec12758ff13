// 1,000 ray casts (all hits, as the touch manager casts them) through a scene
// of mesh colliders with 20,000 triangles in all, the way a level's painted
// objects stand before the camera. Budget: under 2 ms for the 1,000.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/testing/World.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// A UV sphere of radius 1 with rings x segments quads (two triangles each).
std::shared_ptr<engine::Mesh> Sphere(int rings, int segments) {
  std::vector<Vector3> vertices;
  std::vector<Vector2> uv;
  std::vector<std::uint32_t> triangles;
  for (int r = 0; r <= rings; ++r) {
    float v = float(r) / rings, phi = v * engine::kPi;
    for (int s = 0; s <= segments; ++s) {
      float u = float(s) / segments, theta = u * 2 * engine::kPi;
      vertices.push_back(
          {std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)});
      uv.push_back({u, v});
    }
  }
  auto at = [&](int r, int s) { return std::uint32_t(r * (segments + 1) + s); };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      std::uint32_t a = at(r, s), b = at(r + 1, s), c = at(r + 1, s + 1), d = at(r, s + 1);
      triangles.insert(triangles.end(), {a, b, c, a, c, d});
    }
  auto mesh = std::make_shared<engine::Mesh>("Sphere");
  mesh->vertices(std::move(vertices));
  mesh->uv(std::move(uv));
  mesh->triangles(std::move(triangles));
  return mesh;
}

void BM_RaycastAll1000AgainstMeshScene(benchmark::State& state) {
  engine::testing::World world;
  int triangles = 0;
  world.LoadScene("Bench", [&](engine::Scene&) {
    // Ten objects of 2,000 triangles each, in two rows, and a floor box.
    auto mesh = Sphere(25, 40);
    for (int i = 0; i < 10; ++i) {
      auto* go = engine::GameObject::New("object");
      go->transform()->position({float(i % 5) * 2.5f - 5, float(i / 5) * 2.5f, 8 + float(i / 5)});
      go->AddComponent<engine::MeshCollider>()->sharedMesh(mesh);
      triangles += mesh->triangleCount();
    }
    auto* floor = engine::GameObject::New("floor");
    floor->transform()->position({0, -1.5f, 8});
    floor->AddComponent<engine::BoxCollider>()->size({20, 1, 20});
  });
  world.Step(2);
  // Rays from the camera through a grid of screen points.
  std::vector<engine::Ray> rays;
  for (int i = 0; i < 1000; ++i) {
    float x = float(i % 40) / 39 * 2 - 1, y = float(i / 40) / 24 * 2 - 1;
    rays.emplace_back(Vector3(0, 1, -5), Vector3(x * 0.45f, y * 0.2f - 0.03f, 1));
  }
  std::size_t hits = 0;
  for (auto _ : state) {
    for (const auto& ray : rays) hits += engine::Physics::RaycastAll(ray).size();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["triangles"] = triangles;
  state.counters["hitsPerCast"] = double(hits) / double(state.iterations() * rays.size());
}
BENCHMARK(BM_RaycastAll1000AgainstMeshScene)->Unit(benchmark::kMillisecond);

}  // namespace
