/*
 * Builds scenes from inline JSON and checks that the colliders and bodies described there behave
 * like ones made in code. Each test registers the physics types first, then hands the parsed
 * document to SceneLoader::BuildScene inside World::LoadScene. Ray casts, error lines and a short
 * simulation then show whether the authored fields arrived.
 */
#include <gtest/gtest.h>

#include "engine/assets/ContentReader.h"
#include "engine/assets/SceneLoader.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/World.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

using engine::Json;
using engine::Physics;
using engine::Ray;
using engine::Vector3;
using engine::testing::World;

TEST(PhysicsTypes, AuthoredCollidersAndBodiesLoadFromContent) {
  engine::RegisterPhysicsTypes();
  World world;
  const Json doc = Json::parse(R"({"objects": [
    {"name": "crate", "transform": {"position": [0, 0, 0]},
     "components": [{"type": "BoxCollider", "fields": {"size": [2, 4, 2], "center": [0, 1, 0]}}]},
    {"name": "ghost", "transform": {"position": [0, 6, 0]},
     "components": [{"type": "SphereCollider", "fields": {"radius": 1, "isTrigger": true}}]},
    {"name": "off", "transform": {"position": [0, 9, 0]},
     "components": [{"type": "CapsuleCollider", "enabled": false,
                     "fields": {"radius": 0.25, "height": 3, "direction": 7}}]},
    {"name": "ball", "transform": {"position": [5, 0, 0]},
     "components": [{"type": "SphereCollider"},
                    {"type": "Rigidbody", "fields": {"mass": 3, "useGravity": false}}]},
    {"name": "flat", "components": [{"type": "CircleCollider2D", "fields": {"radius": 2, "offset": [10, 0]}}]}
  ]})");
  world.LoadScene("Level", [&](engine::Scene& scene) {
    engine::ContentReader reader("test.scene.json");
    ASSERT_TRUE(engine::SceneLoader::BuildScene(doc, scene, reader));
  });
  // The bad capsule direction is one error line; the rest loads.
  auto errors = world.Errors();
  // Exactly one error also shows that the other four objects loaded without complaint.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("direction must be 0, 1 or 2, not 7"), std::string::npos);

  // The ray falls through x = 0 and leaves out the disabled capsule at y = 9, which would
  // otherwise come first. The ghost's top is at y = 7, 13 down from the origin of the ray, and the
  // crate's at y = 3, 17 down.
  auto hits = Physics::RaycastAll(Ray({0, 20, 0}, {0, -1, 0}));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider->gameObject()->name(), "ghost");
  EXPECT_TRUE(hits[0].collider->isTrigger());
  EXPECT_EQ(hits[1].collider->gameObject()->name(), "crate");
  EXPECT_NEAR(hits[1].point.y, 3, 1e-5f);  // centre 1 up, 4 tall

  auto* ball = engine::FindObjectOfType<engine::Rigidbody>();
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->mass(), 3);
  // With gravity on, half a second would drop the ball by about 1.2 m, so staying at 0 proves that
  // useGravity was read.
  world.StepSeconds(0.5f);
  EXPECT_NEAR(ball->transform()->position().y, 0, 1e-5f);

  // The circle is centred at x = 10 by its offset alone and has radius 2, so the ray along x meets
  // it at x = 8.
  EXPECT_EQ(engine::Physics2D::RaycastAll({0, 0}, {1, 0}).size(), 1u);
}

TEST(PhysicsTypes, MeshColliderFromContentTakesTheDrawnMeshOrItsOwn) {
  engine::RegisterPhysicsTypes();
  World world;
  const Json doc = Json::parse(R"({"objects": [
    {"name": "drawn", "components": [
      {"type": "MeshFilter", "fields": {"sharedMesh": "meshes/DemoBox.mesh.json"}},
      {"type": "MeshCollider"}]},
    {"name": "own", "transform": {"position": [5, 0, 0]}, "components": [
      {"type": "MeshCollider", "fields": {"sharedMesh": "meshes/DemoBox.mesh.json"}}]}
  ]})");
  world.LoadScene("Level", [&](engine::Scene& scene) {
    engine::ContentReader reader("test.scene.json");
    ASSERT_TRUE(engine::SceneLoader::BuildScene(doc, scene, reader));
  });
  EXPECT_TRUE(world.Errors().empty());
  for (float x : {0.0f, 5.0f}) {
    SCOPED_TRACE(x);
    engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({x + 0.1f, 10, 0.1f}, {0, -1, 0}), hit));
    // Box hits report -1 here, so an index of 0 or more shows that a mesh triangle was hit.
    EXPECT_GE(hit.triangleIndex, 0);
    EXPECT_EQ(hit.collider->gameObject()->name(), x == 0 ? "drawn" : "own");
  }
}
