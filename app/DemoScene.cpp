/*
 * Builds a complete small scene from code: a camera, one light with ambient colour, and a set of
 * generated meshes. The scene is created, made active and opened for building before the first
 * object exists, and the build is closed once the last one is in place. A helper gives each mesh
 * its object, material, position and optional turning behaviour, then returns the object so the
 * caller can still scale it.
 */
#include "app/DemoScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"

namespace fablewick {
namespace {

class Spin : public engine::Behaviour {
 public:
  float degreesPerSecond = 30;
  void OnUpdate() override {
    // Scaling by the frame time keeps the speed independent of the frame rate: 30 degrees a second
    // is half a degree in a frame of 1/60 s.
    transform()->Rotate({0, degreesPerSecond * engine::Time::deltaTime(), 0}, true);
  }
};

engine::GameObject* Shape(const char* name, std::shared_ptr<engine::Mesh> mesh,
                          const char* material, engine::Vector3 pos, float spin = 0) {
  auto* go = engine::GameObject::New(name);
  go->transform()->position(pos);
  go->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
  go->AddComponent<engine::MeshRenderer>()->sharedMaterial(
      engine::Material::Load(std::string("materials/") + material + ".material.json"));
  // A spin of 0 adds no behaviour at all, so still shapes have no update to run; a negative spin,
  // like the cone's, turns the other way.
  if (spin != 0) go->AddComponent<Spin>()->degreesPerSecond = spin;
  return go;
}

}  // namespace

void BuildDemoScene(engine::Engine& engine) {
  engine::Scene& scene = engine.CreateScene("Demo");
  engine.SetActiveScene(scene);
  engine.BeginBuild(scene);

  auto* cam = engine::GameObject::New("Main Camera");
  cam->tag("MainCamera");
  cam->transform()->position({0, 3.4f, -7.8f});
  cam->transform()->LookAt({0, 0.7f, 0});
  auto* c = cam->AddComponent<engine::Camera>();
  c->backgroundColor = {0.62f, 0.82f, 0.98f, 1};
  c->fieldOfView = 50;

  auto* sun = engine::GameObject::New("Sun");
  sun->transform()->rotation(engine::Euler(48, -35, 0));
  auto* light = sun->AddComponent<engine::Light>();
  light->color = {1.0f, 0.96f, 0.88f, 1};
  light->intensity = 0.85f;
  engine::RenderSettings::ambientLight({0.42f, 0.45f, 0.52f, 1});

  using P = engine::Primitives;
  Shape("Ground", P::Plane({14, 10}, 4), "DemoGround", {0, 0, 0});
  // The heights stand the shapes on the ground at y 0: the box is 1.1 high and sits at 0.55, the
  // capsule is 1.5 high and sits at 0.75.
  Shape("Box", P::Box(engine::Vector3(1.1f)), "DemoRed", {-2.6f, 0.55f, 0.2f}, 25);
  Shape("Sphere", P::Sphere(0.65f), "DemoBlue", {-1.0f, 0.65f, -0.6f});
  Shape("Cylinder", P::Cylinder(0.45f, 1.3f), "DemoYellow", {0.6f, 0.65f, 0.8f});
  Shape("Cone", P::Cone(0.55f, 1.3f), "DemoPurple", {2.2f, 0.65f, -0.4f}, -20);
  Shape("Capsule", P::Capsule(0.35f, 1.5f), "DemoPink", {3.6f, 0.75f, 1.0f});
  auto* torus = Shape("Torus", P::Torus(0.55f, 0.2f), "DemoTeal", {0.4f, 0.3f, -1.8f}, 40);
  torus->transform()->localScale(engine::Vector3(1.0f));
  Shape("Vase",
        P::Lathe({{0.0f, -0.6f},
                  {0.35f, -0.6f},
                  {0.5f, -0.3f},
                  {0.3f, 0.2f},
                  {0.22f, 0.45f},
                  {0.32f, 0.6f}}),
        "DemoOrange", {-2.4f, 0.6f, 2.2f});
  std::vector<engine::Vector2> star;
  for (int i = 0; i < 10; ++i) {
    // Ten corners, 36 degrees apart, alternate between the outer radius 0.6 and the inner 0.25.
    // Corner 0 points straight up at (0, 0.6); corner 1, at 126 degrees, is about (-0.15, 0.20).
    float a = engine::kPi / 2 + i * engine::kPi / 5;
    float r = i % 2 ? 0.25f : 0.6f;
    star.push_back({r * std::cos(a), r * std::sin(a)});
  }
  auto* s = Shape("Star", P::Extrusion(star, 0.25f), "DemoYellow", {1.9f, 1.5f, 2.4f}, 45);
  s->transform()->localScale(engine::Vector3(1.2f));

  engine.EndBuild(scene);
}

}  // namespace fablewick
