// Rendering budgets on the offscreen GL context (Mesa llvmpipe here):
//  - reading back and encoding a 1920x1080 frame as PNG (budget 60 ms);
//  - a 100,000-triangle scene at 1280x720: CPU time of the render side of the
//    frame on the main thread (budget 10 ms), and the whole software-GL frame
//    time including the rasteriser (glFinish) for reference.
// In a window, 600 frames of 100k triangles in 200 meshes: peer engine
// 77.6 ms/frame, 34.9 ms before the single clear; goal <= 25 ms (the window
// rows are measured on the whole process with --fps 0, not here).
// Static batching measured with BM_Render100kTrianglesOneMesh720p (the 104
// spheres merged into one mesh, one draw call instead of 105): render CPU
// 7.2 ms for 105 draws, 7.7 ms for one (medians of 3, loaded shared machine):
// no gain on llvmpipe, whose vertex work per triangle is the cost, not draws.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture2D.h"
#include "engine/testing/World.h"

namespace {

using namespace engine;

testing::World::Options GL(int w, int h) {
  testing::World::Options o;
  o.gl = true;
  o.screenWidth = w;
  o.screenHeight = h;
  return o;
}

// The spheres of BuildScene merged into one mesh: what static batching of
// meshes sharing a material would draw at best (one draw call instead of 104).
std::shared_ptr<Mesh> MergedSpheres(int spheres) {
  auto sphere = Primitives::Sphere(0.45f, 32, 16);
  int side = static_cast<int>(std::ceil(std::sqrt(spheres)));
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<std::uint32_t> idx;
  for (int i = 0; i < spheres; ++i) {
    Vector3 at((i % side - side / 2) * 1.1f, 0.5f, (i / side - side / 2) * 1.1f);
    auto base = static_cast<std::uint32_t>(v.size());
    for (const Vector3& p : sphere->vertices()) v.push_back(p + at);
    n.insert(n.end(), sphere->normals().begin(), sphere->normals().end());
    uv.insert(uv.end(), sphere->uv().begin(), sphere->uv().end());
    for (std::uint32_t k : sphere->triangles()) idx.push_back(base + k);
  }
  auto m = std::make_shared<Mesh>("Merged");
  m->vertices(std::move(v));
  m->normals(std::move(n));
  m->uv(std::move(uv));
  m->triangles(std::move(idx));
  m->RecalculateBounds();
  return m;
}

void BuildScene(int spheres, bool merged = false) {
  auto* cam = GameObject::New("Camera");
  cam->tag("MainCamera");
  cam->transform()->position({0, 4, -16});
  cam->transform()->LookAt({0, 0, 0});
  cam->AddComponent<Camera>()->backgroundColor = {0.6f, 0.8f, 1, 1};
  GameObject::New("Sun")->AddComponent<Light>();
  GameObject::New("Sun")->transform()->rotation(Euler(50, -30, 0));
  auto mat = Material::Load("materials/DemoBlue.material.json");
  auto ground = Material::Load("materials/DemoGround.material.json");
  auto plane = GameObject::New("Ground");
  plane->AddComponent<MeshFilter>()->sharedMesh = Primitives::Plane({30, 30}, 2);
  plane->AddComponent<MeshRenderer>()->sharedMaterial(ground);
  if (merged) {
    auto* go = GameObject::New("Spheres");
    go->AddComponent<MeshFilter>()->sharedMesh = MergedSpheres(spheres);
    go->AddComponent<MeshRenderer>()->sharedMaterial(mat);
    return;
  }
  // ~1,000 triangles each.
  auto sphere = Primitives::Sphere(0.45f, 32, 16);
  int side = static_cast<int>(std::ceil(std::sqrt(spheres)));
  for (int i = 0; i < spheres; ++i) {
    auto* go = GameObject::New("Sphere");
    go->transform()->position({(i % side - side / 2) * 1.1f, 0.5f, (i / side - side / 2) * 1.1f});
    go->AddComponent<MeshFilter>()->sharedMesh = sphere;
    go->AddComponent<MeshRenderer>()->sharedMaterial(mat);
  }
}

void BM_ReadPixelsAndEncodePng1080p(benchmark::State& state) {
  testing::World world(GL(1920, 1080));
  if (!world.hasGL()) return state.SkipWithError("no offscreen GL");
  world.LoadScene("Photo", [](Scene&) { BuildScene(20); });
  world.Step(2);
  std::size_t bytes = 0;
  for (auto _ : state) {
    RenderTexture::active(nullptr);
    Texture2D shot(1920, 1080);
    shot.ReadPixels(Rect(0, 0, 1920, 1080), 0, 0);
    auto png = shot.EncodeToPNG();
    bytes = png.size();
    benchmark::DoNotOptimize(png.data());
  }
  state.counters["pngKB"] = static_cast<double>(bytes) / 1024.0;
}
BENCHMARK(BM_ReadPixelsAndEncodePng1080p)->Unit(benchmark::kMillisecond)->UseRealTime();

// Frames of the 104-sphere scene (merged: one mesh); the render step's CPU
// time on this thread per frame (what the budget is about), and optionally
// the whole software-GL frame (glFinish).
void RenderTriangles(benchmark::State& state, bool merged, bool finish) {
  testing::World world(GL(1280, 720));
  if (!world.hasGL()) return state.SkipWithError("no offscreen GL");
  world.LoadScene(merged ? "Merged" : "Many", [merged](Scene&) { BuildScene(104, merged); });
  world.Step(3);
  RenderModule* rm = RenderModule::Current();
  double renderCpu = 0;
  long long tris = 0;
  for (auto _ : state) {
    long long before = rm->device().stats().triangles;
    world.Step();
    renderCpu += rm->lastRenderSeconds();
    if (finish) rm->device().Finish();
    tris = rm->device().stats().triangles - before;
  }
  state.counters["renderCpuMs"] =
      benchmark::Counter(renderCpu * 1000 / static_cast<double>(state.iterations()));
  state.counters["triangles"] = static_cast<double>(tris);
}

void BM_Render100kTriangles720p(benchmark::State& state) {
  RenderTriangles(state, false, state.range(0) != 0);
}
BENCHMARK(BM_Render100kTriangles720p)
    ->ArgName("finish")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same triangles as one mesh, one draw: whether batching static meshes
// that share a material would lower the render CPU on this driver.
void BM_Render100kTrianglesOneMesh720p(benchmark::State& state) {
  RenderTriangles(state, true, false);
}
BENCHMARK(BM_Render100kTrianglesOneMesh720p)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine's own share of the render step (culling, sorting, draw lists)
// with the null device: what is left when the GL driver costs nothing.
void BM_Render100kTrianglesNullDevice(benchmark::State& state) {
  testing::World::Options o;
  o.screenWidth = 1280;
  o.screenHeight = 720;
  testing::World world(o);
  world.LoadScene("Many", [](Scene&) { BuildScene(104); });
  world.Step(3);
  RenderModule* rm = RenderModule::Current();
  double renderCpu = 0;
  for (auto _ : state) {
    world.Step();
    renderCpu += rm->lastRenderSeconds();
  }
  state.counters["renderCpuMs"] =
      benchmark::Counter(renderCpu * 1000 / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Render100kTrianglesNullDevice)->Unit(benchmark::kMillisecond);

}  // namespace
