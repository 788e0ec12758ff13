// Particles drawn as camera-facing quads on offscreen GL.
#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "tests/engine/render/RenderTestScene.h"

using namespace engine;
using namespace rendertest;
using World = engine::testing::World;

namespace {

struct Sparks {
  Camera* cam = nullptr;
  ParticleSystem* ps = nullptr;
  ParticleSystemRenderer* renderer = nullptr;
};

// Builds a scene with a single still particle whose place and size are known: a burst of one at
// time 0, no continuous rate, no start speed and no shape to scatter it. It therefore sits at the
// object's origin with size 1, and tests can compute exactly where its quad should be.
Sparks MakeScene(World& world, Vector3 at) {
  Sparks s;
  world.LoadScene("Sparks", [&](engine::Scene&) {
    s.cam = AddCamera({0, 0, 0, 1});
    auto* go = GameObject::New("Sparks");
    go->transform()->position(at);
    s.ps = go->AddComponent<ParticleSystem>();
    s.ps->main().loop = false;
    s.ps->main().startSpeed = 0.f;
    s.ps->main().startSize = 1.f;
    s.ps->main().startColor = Color(0, 1, 0, 1);
    s.ps->shape().enabled = false;
    s.ps->emission().rateOverTime = 0.f;
    s.ps->emission().SetBursts({ParticleSystem::Burst{0, 1.f}});
    s.renderer = go->AddComponent<ParticleSystemRenderer>();
    s.renderer->sharedMaterial(std::make_shared<Material>(Shader::Find("Particle")));
  });
  return s;
}

// Goes through the camera, so tests name places in the scene and not on the screen. The casts drop
// the fraction, and the point must project inside the 64 x 64 pixels read back.
Color PixelAt(Camera* cam, Vector3 world) {
  Vector3 p = cam->WorldToScreenPoint(world);
  return ReadScreen(64, 64).GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
}

}  // namespace

TEST(ParticleSystemRenderer, DrawsEachLiveParticleAsAQuadInItsStartColour) {
  World world(GLOptions());
  if (!world.hasGL()) GTEST_SKIP();
  Sparks s = MakeScene(world, {1, 0, 0});
  world.Step(2);
  ASSERT_EQ(s.ps->particleCount(), 1);
  Color c = PixelAt(s.cam, {1, 0, 0});
  EXPECT_NEAR(c.g, 1, 0.05f);
  EXPECT_NEAR(c.r, 0, 0.05f);
  EXPECT_NEAR(PixelAt(s.cam, {-1, 0, 0}).g, 0, 0.02f);  // nothing where no particle is
  // One live particle gives one quad, hence four vertices.
  const Mesh* m = s.renderer->MeshForCamera(*s.cam);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->vertexCount(), 4);

  // After the clear a new frame must show nothing at the old place, and the renderer answers with
  // null instead of a mesh without vertices.
  s.ps->Clear();
  world.Step();
  EXPECT_NEAR(PixelAt(s.cam, {1, 0, 0}).g, 0, 0.02f);
  EXPECT_EQ(s.renderer->MeshForCamera(*s.cam), nullptr);
}

TEST(ParticleSystemRenderer, LocalParticlesFollowTheirObjectAndScaleWithIt) {
  World world;  // the quads are built on the CPU: no GL needed
  Sparks s = MakeScene(world, {0, 0, 0});
  world.Step(2);
  // The object moves and grows only after its particle was born at the origin, so the quad reaches
  // y = 2 only if live particles follow the transform.
  s.ps->transform()->position({0, 2, 0});
  s.ps->transform()->localScale({2, 2, 2});
  const Mesh* m = s.renderer->MeshForCamera(*s.cam);
  ASSERT_NE(m, nullptr);
  Vector3 centre(0);
  // A quarter of each corner adds up to the quad's centre, which relies on there being exactly
  // four vertices.
  for (const Vector3& v : m->vertices()) centre += v * 0.25f;
  EXPECT_NEAR(centre.y, 2.f, 1e-4f);
  // Vertices 0 and 1 span one side of the quad: start size 1 times scale 2 gives 2.
  EXPECT_NEAR(glm::length(m->vertices()[0] - m->vertices()[1]), 2.f, 1e-3f);
  // A cap of a tenth of the view's height keeps a near particle small.
  s.renderer->maxParticleSize = 0.1f;
  m = s.renderer->MeshForCamera(*s.cam);
  // The visible height at distance d is 2 d tan(fov / 2). With a field of view of 60 degrees, for
  // example, that is about 5.77 at distance 5, so the cap would be 0.577, well under the uncapped
  // side of 2.
  const float viewHeightAt5 = 2.f * 5.f * std::tan(glm::radians(s.cam->fieldOfView) * 0.5f);
  EXPECT_NEAR(glm::length(m->vertices()[0] - m->vertices()[1]), 0.1f * viewHeightAt5, 1e-3f);
}

TEST(ParticleSystemRenderer, WithoutAParticleSystemItDrawsNothing) {
  World world;
  ParticleSystemRenderer* r = nullptr;
  Camera* cam = nullptr;
  world.LoadScene("Empty", [&](engine::Scene&) {
    cam = AddCamera();
    r = GameObject::New("Lonely")->AddComponent<ParticleSystemRenderer>();
  });
  world.Step(2);
  // A renderer on an object without a particle system is a valid state: it yields no mesh and, as
  // checked next, logs no error.
  EXPECT_EQ(r->MeshForCamera(*cam), nullptr);
  EXPECT_TRUE(world.Errors().empty());
}
