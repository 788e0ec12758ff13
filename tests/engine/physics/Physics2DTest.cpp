/*
 * Checks 2D raycasts against circles and boxes: the order and distance of hits, rays that start
 * inside a collider, filters, moved transforms and destroyed objects. Scenes are built from small
 * helpers whose default shapes reach half a unit from their centre, which makes expected distances
 * easy to work out. Hit lists are turned into lists of object names, so one comparison covers both
 * which colliders were hit and in what order.
 */
#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/testing/World.h"

using engine::GameObject;
using engine::Physics2D;
using engine::RaycastHit2D;
using engine::Vector2;
using engine::Vector3;
using engine::testing::World;

namespace {

GameObject* Circle(const std::string& name, Vector2 at, float radius = 0.5f) {
  auto* go = GameObject::New(name);
  go->transform()->position({at.x, at.y, 0});
  go->AddComponent<engine::CircleCollider2D>()->radius(radius);
  return go;
}

GameObject* Box(const std::string& name, Vector2 at, Vector2 size = Vector2(1)) {
  auto* go = GameObject::New(name);
  go->transform()->position({at.x, at.y, 3});  // depth does not matter in 2D
  go->AddComponent<engine::BoxCollider2D>()->size(size);
  return go;
}

std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
  std::vector<std::string> out;
  for (auto& h : hits) out.push_back(h ? h.collider->gameObject()->name() : "<none>");
  return out;
}

}  // namespace

TEST(Physics2D, RaycastAllSortsHitsNearestFirst) {
  World world;
  world.LoadScene("Level", [](engine::Scene&) {
    // Created out of distance order, so sorted results cannot come from creation order by chance.
    Circle("far", {8, 0});
    Box("near", {2, 0});
    Circle("middle", {5, 0}, 1);
  });
  // The direction has length 3, but distances must be in world units: the near box begins at 2 -
  // 0.5 = 1.5, the middle circle at 5 - 1 = 4 and the far one at 8 - 0.5 = 7.5.
  auto hits = Physics2D::RaycastAll({0, 0}, {3, 0});
  ASSERT_EQ(Names(hits), (std::vector<std::string>{"near", "middle", "far"}));
  EXPECT_NEAR(hits[0].distance, 1.5f, 1e-4f);
  EXPECT_NEAR(hits[1].distance, 4.0f, 1e-4f);
  EXPECT_NEAR(hits[2].distance, 7.5f, 1e-4f);
  EXPECT_NEAR(hits[1].point.x, 4.0f, 1e-4f);
  EXPECT_NEAR(glm::distance(hits[2].normal, Vector2(-1, 0)), 0, 1e-4f);
  // With a reach of 5 the middle circle counts because its edge is at 4, while the far one begins
  // at 7.5 and is left out.
  EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, 5)),
            (std::vector<std::string>{"near", "middle"}));
  EXPECT_EQ(Physics2D::Raycast({0, 0}, {-1, 0}).collider, nullptr);
}

TEST(Physics2D, RayFromInsideAndZeroDirectionFindTheCollidersAtTheOrigin) {
  World world;
  world.LoadScene("Level", [](engine::Scene&) {
    Box("under", {0, 0}, {4, 4});
    Circle("beside", {5, 0});
  });
  // A zero direction turns the cast into a point query: it finds colliders that contain the
  // origin, at distance 0 and with the origin as the hit point.
  auto hits = Physics2D::RaycastAll({0.5f, 0.5f}, {0, 0});
  ASSERT_EQ(Names(hits), std::vector<std::string>{"under"});
  EXPECT_EQ(hits[0].distance, 0);
  EXPECT_EQ(hits[0].point, Vector2(0.5f, 0.5f));
  EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0})),
            (std::vector<std::string>{"under", "beside"}));
  // With this off, a collider around the origin is skipped entirely; the ray does not report the
  // far side of the box at x = 2 either.
  Physics2D::queriesStartInColliders(false);
  EXPECT_TRUE(Physics2D::RaycastAll({0.5f, 0.5f}, {0, 0}).empty());
  EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0})), std::vector<std::string>{"beside"});
}

TEST(Physics2D, SkipsTriggersOnRequestIgnoreRaycastAndDisabled) {
  World world;
  GameObject *trigger = nullptr, *ignored = nullptr, *off = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    trigger = Circle("trigger", {2, 0});
    trigger->GetComponent<engine::Collider2D>()->isTrigger(true);
    ignored = Circle("ignored", {4, 0});
    // Layer 2 is outside the layers a raycast uses by default, so this circle appears only when a
    // mask asks for it.
    ignored->layer(2);
    off = Circle("off", {6, 0});
    off->GetComponent<engine::Collider2D>()->enabled(false);
    Circle("plain", {8, 0});
  });
  EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0})),
            (std::vector<std::string>{"trigger", "plain"}));
  Physics2D::queriesHitTriggers(false);
  EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0})), std::vector<std::string>{"plain"});
  // An explicit mask brings back the circle on layer 2. The trigger stays out because the trigger
  // setting is still off, and the disabled collider is missing from all three queries.
  EXPECT_EQ(Names(Physics2D::RaycastAll({0, 0}, {1, 0}, Physics2D::Infinity, Physics2D::AllLayers)),
            (std::vector<std::string>{"ignored", "plain"}));
}

TEST(Physics2D, CollidersFollowTurnedAndScaledTransforms) {
  World world;
  GameObject* box = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) { box = Box("box", {0, 0}); });
  // The box is moved after loading and no step follows, so the query must read the current
  // transform.
  box->transform()->position({10, 0, 0});
  box->transform()->rotation(engine::Euler(0, 0, 45));
  box->transform()->localScale({2, 2, 1});
  auto hits = Physics2D::RaycastAll({0, 0}, {1, 0});
  ASSERT_EQ(hits.size(), 1u);
  // A corner of a 2 x 2 square turned by 45 degrees points at the ray.
  EXPECT_NEAR(hits[0].distance, 10 - std::sqrt(2.0f), 1e-4f);
  // The offset is in local space: scaled by 2 and turned by 45 degrees, (0, 5) becomes about
  // (-7.07, 7.07). The box's lowest corner is then near y = 5.66, well above the ray.
  box->GetComponent<engine::BoxCollider2D>()->offset({0, 5});
  EXPECT_TRUE(Physics2D::RaycastAll({0, 0}, {1, 0}).empty());
}

TEST(Physics2D, DestroyedColliderLeavesTheWorld) {
  World world;
  GameObject* c = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) { c = Circle("c", {2, 0}); });
  auto hit = Physics2D::Raycast({0, 0}, {1, 0});
  ASSERT_TRUE(hit);
  engine::Destroy(c);
  // The hit was taken before the object was destroyed. After a step it must read as empty, with a
  // null transform, and not refer to the dead collider.
  world.Step();
  EXPECT_FALSE(hit);
  EXPECT_EQ(hit.transform(), nullptr);
  EXPECT_TRUE(Physics2D::RaycastAll({0, 0}, {1, 0}).empty());
}
