/*
 * Checks ray casts against boxes, spheres and capsules: hit order, distances, normals, and the
 * filters that leave a collider out. Most tests load a small scene into a fresh World and cast
 * kDown, a ray falling along the y axis from y = 10, so expected distances are 10 minus the height
 * of the surface met. Casts are often made right after a change with no step between, because
 * queries must see the current state of transforms and colliders. Query settings live with the
 * World, which keeps one test from affecting the next.
 */
#include <gtest/gtest.h>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/testing/World.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

using engine::Collider;
using engine::GameObject;
using engine::Physics;
using engine::QueryTriggerInteraction;
using engine::Ray;
using engine::RaycastHit;
using engine::Vector3;
using engine::testing::World;
using enginetest::MakeBox;
using enginetest::MakeSphere;

namespace {

std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
  std::vector<std::string> out;
  for (auto& h : hits) out.push_back(h.collider ? h.collider->gameObject()->name() : "<none>");
  return out;
}

const Ray kDown(Vector3(0, 10, 0), Vector3(0, -1, 0));

}  // namespace

TEST(Raycast, TwoStackedBoxesGiveBothHitsNearestFirst) {
  World world;
  // Made bottom first, so creation order is the reverse of distance order.
  world.LoadScene("Level", [](engine::Scene&) {
    MakeBox("bottom", {0, 0, 0});
    MakeBox("top", {0, 2, 0});
  });
  auto hits = Physics::RaycastAll(kDown);
  ASSERT_EQ(Names(hits), (std::vector<std::string>{"top", "bottom"}));
  // Unit boxes reach 0.5 above their centres: the top one is met at y = 2.5, so 10 - 2.5 = 7.5,
  // and the bottom one at y = 0.5, so 9.5.
  EXPECT_NEAR(hits[0].distance, 7.5f, 1e-5f);
  EXPECT_NEAR(hits[1].distance, 9.5f, 1e-5f);
  EXPECT_NEAR(hits[0].point.y, 2.5f, 1e-5f);
  EXPECT_NEAR(glm::distance(hits[1].normal, Vector3(0, 1, 0)), 0, 1e-5f);
  EXPECT_EQ(hits[0].triangleIndex, -1);

  RaycastHit nearest;
  ASSERT_TRUE(Physics::Raycast(kDown, nearest));
  EXPECT_EQ(nearest.collider->gameObject()->name(), "top");
  // The nearest surface is 7.5 away, just past this limit of 7.
  EXPECT_FALSE(Physics::Raycast(kDown, 7.0f));
}

TEST(Raycast, SkipsWhatTheQueryLeavesOut) {
  struct Case {
    // Printed by SCOPED_TRACE when the case fails, so it names what went wrong, not what is
    // expected.
    const char* fault;
    void (*setup)(GameObject* middle);
    int mask;
    QueryTriggerInteraction triggers;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"disabled collider found",
       [](GameObject* m) { m->GetComponent<Collider>()->enabled(false); },
       Physics::DefaultRaycastLayers,
       QueryTriggerInteraction::UseGlobal,
       {"top", "bottom"}},
      {"inactive object found",
       [](GameObject* m) { m->SetActive(false); },
       Physics::DefaultRaycastLayers,
       QueryTriggerInteraction::UseGlobal,
       {"top", "bottom"}},
      {"trigger missing by default",
       [](GameObject* m) { m->GetComponent<Collider>()->isTrigger(true); },
       Physics::DefaultRaycastLayers,
       QueryTriggerInteraction::UseGlobal,
       {"top", "middle", "bottom"}},
      {"trigger found when ignored",
       [](GameObject* m) { m->GetComponent<Collider>()->isTrigger(true); },
       Physics::DefaultRaycastLayers,
       QueryTriggerInteraction::Ignore,
       {"top", "bottom"}},
      {"trigger found despite global setting",
       [](GameObject* m) {
         m->GetComponent<Collider>()->isTrigger(true);
         // UseGlobal defers to this setting, so the same trigger that was found by default is now
         // skipped.
         Physics::queriesHitTriggers(false);
       },
       Physics::DefaultRaycastLayers,
       QueryTriggerInteraction::UseGlobal,
       {"top", "bottom"}},
      {"Ignore Raycast layer found by default",
       [](GameObject* m) { m->layer(2); },
       Physics::DefaultRaycastLayers,
       QueryTriggerInteraction::UseGlobal,
       {"top", "bottom"}},
      {"all layers miss Ignore Raycast",
       [](GameObject* m) { m->layer(2); },
       Physics::AllLayers,
       QueryTriggerInteraction::UseGlobal,
       {"top", "middle", "bottom"}},
      {"mask of one layer leaks others",
       [](GameObject* m) { m->layer(4); },
       engine::LayerMask::GetMask({"Water"}),
       QueryTriggerInteraction::UseGlobal,
       {"middle"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    // A new World per case drops the global trigger setting that one of the cases changes; shared,
    // it would alter the cases after it.
    World world;
    world.LoadScene("Level", [&](engine::Scene&) {
      MakeBox("top", {0, 4, 0});
      // The setup touches the middle box alone, so top and bottom act as controls: they show that
      // the cast itself still works and that hits stay in order.
      c.setup(MakeBox("middle", {0, 2, 0}));
      MakeBox("bottom", {0, 0, 0});
    });
    EXPECT_EQ(Names(Physics::RaycastAll(kDown, Physics::Infinity, c.mask, c.triggers)), c.expected);
  }
}

TEST(Raycast, ReEnabledColliderIsFoundAgain) {
  World world;
  world.LoadScene("Level", [](engine::Scene&) { MakeBox("box", {0, 0, 0}); });
  auto* box = engine::FindObjectOfType<engine::BoxCollider>();
  // No step runs between the switch and the cast, so enabling and disabling must reach the queries
  // at once.
  box->enabled(false);
  EXPECT_TRUE(Physics::RaycastAll(kDown).empty());
  box->enabled(true);
  EXPECT_EQ(Names(Physics::RaycastAll(kDown)), std::vector<std::string>{"box"});
}

TEST(Raycast, CollidersFollowTheirTransformsWithoutAStep) {
  World world;
  GameObject* parent = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    parent = GameObject::New("parent");
    MakeBox("box", {0, 0, 0})->transform()->SetParent(parent->transform());
  });
  // This is the sole step of the test and it runs with the box at the origin. The casts below must
  // therefore pick up moved transforms by themselves.
  world.Step();
  Ray along(Vector3(5, 10, 0), Vector3(0, -1, 0));
  EXPECT_TRUE(Physics::RaycastAll(along).empty());
  // Moving the parent moves the child's collider.
  parent->transform()->position({5, 0, 0});
  auto hits = Physics::RaycastAll(along);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].distance, 9.5f, 1e-5f);
  // Scale grows the box; rotation turns its faces.
  parent->transform()->localScale({4, 4, 4});
  hits = Physics::RaycastAll(along);
  ASSERT_EQ(hits.size(), 1u);
  // Scaled by 4, the box reaches 2 above its centre, so the ray travels 10 - 2 = 8.
  EXPECT_NEAR(hits[0].distance, 8.0f, 1e-5f);
  parent->transform()->localScale({1, 1, 1});
  parent->transform()->rotation(engine::Euler(0, 0, 45));
  hits = Physics::RaycastAll(along);
  ASSERT_EQ(hits.size(), 1u);
  // Turned by 45 degrees about z, the unit box points an edge upwards. Its height is half the
  // diagonal, sqrt(0.5) = 0.707, which gives a distance of about 9.293.
  EXPECT_NEAR(hits[0].distance, 10 - std::sqrt(0.5f), 1e-4f);
}

TEST(Raycast, PrimitiveShapesAreExact) {
  World world;
  world.LoadScene("Level", [](engine::Scene&) {
    MakeSphere("sphere", {0, 0, 0}, 1.0f);
    auto* cap = GameObject::New("capsule");
    cap->transform()->position({10, 0, 0});
    auto* c = cap->AddComponent<engine::CapsuleCollider>();
    c->radius(0.5f);
    // The height includes the round ends: 3 less two radii of 0.5 leaves a straight part from z =
    // -1 to 1, with the tips at z = -1.5 and 1.5.
    c->height(3);
    c->direction(2);  // lying along z
  });
  struct Case {
    const char* what;
    Ray ray;
    float distance;
    Vector3 normal;
  };
  // The off-centre rows come from Pythagoras. At x = 0.6 the unit sphere is sqrt(1 - 0.36) = 0.8
  // high, so the distance is 4.2. At z = 1.3 the ray is 0.3 past the centre of the capsule's end,
  // where the surface is sqrt(0.25 - 0.09) = 0.4 high, and the normal is (0, 0.4, 0.3) / 0.5 = (0,
  // 0.8, 0.6).
  const Case cases[] = {
      {"sphere top", Ray({0, 5, 0}, {0, -1, 0}), 4, {0, 1, 0}},
      {"sphere grazing side", Ray({0.6f, 5, 0}, {0, -1, 0}), 5 - 0.8f, {0.6f, 0.8f, 0}},
      {"capsule side", Ray({10, 5, 0}, {0, -1, 0}), 4.5f, {0, 1, 0}},
      {"capsule cap", Ray({10, 0, -5}, {0, 0, 1}), 3.5f, {0, 0, -1}},
      {"capsule rounded end", Ray({10, 5, 1.0f + 0.3f}, {0, -1, 0}), 5 - 0.4f, {0, 0.8f, 0.6f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.ray, hit));
    EXPECT_NEAR(hit.distance, c.distance, 1e-5f);
    EXPECT_NEAR(glm::distance(hit.normal, c.normal), 0, 1e-5f);
    EXPECT_NEAR(glm::distance(hit.point, c.ray.GetPoint(c.distance)), 0, 1e-5f);
  }
  // A ray that starts inside a solid shape does not hit it.
  EXPECT_TRUE(Physics::RaycastAll(Ray({0, 0, 0}, {1, 0, 0}), 5).empty());
}

TEST(Raycast, ColliderRaycastTestsThatColliderOnly) {
  World world;
  world.LoadScene("Level", [](engine::Scene&) {
    MakeBox("front", {0, 2, 0});
    MakeBox("back", {0, 0, 0})->layer(2);  // layers do not matter here
  });
  // Index 1 is the second box made, so this relies on objects being listed in creation order.
  auto* back = engine::FindObjectsOfType<engine::BoxCollider>()[1];
  RaycastHit hit;
  ASSERT_TRUE(back->Raycast(kDown, hit, Physics::Infinity));
  EXPECT_EQ(hit.collider.get(), back);
  EXPECT_NEAR(hit.distance, 9.5f, 1e-5f);
  // The face is 9.5 away, so a limit of 9 must reject it even when the collider is asked directly.
  EXPECT_FALSE(back->Raycast(kDown, hit, 9.0f));
  back->enabled(false);
  // A new hit is needed because the one above was already filled in; this one shows that a failed
  // cast leaves the collider empty.
  RaycastHit untouched;
  EXPECT_FALSE(back->Raycast(kDown, untouched, Physics::Infinity));
  EXPECT_FALSE(untouched.collider);
}

TEST(Raycast, HitOfADestroyedColliderReadsAsEmpty) {
  World world;
  world.LoadScene("Level", [](engine::Scene&) { MakeBox("box", {0, 0, 0}); });
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(kDown, hit));
  // The hit outlives the object it refers to. Its collider must then read as empty, and
  // transform() and rigidbody() must return null instead of following it.
  engine::Destroy(hit.collider->gameObject());
  world.Step();
  EXPECT_FALSE(hit.collider);
  EXPECT_EQ(hit.transform(), nullptr);
  EXPECT_EQ(hit.rigidbody(), nullptr);
  EXPECT_TRUE(Physics::RaycastAll(kDown).empty());
}

TEST(Raycast, DegenerateQueriesFindNothing) {
  World world;
  EXPECT_TRUE(Physics::RaycastAll(kDown).empty());  // no collider at all
  world.LoadScene("Level", [](engine::Scene&) { MakeBox("box", {0, 0, 0}); });
  Ray zero;
  zero.origin = {0, 10, 0};
  zero.direction = {0, 0, 0};
  EXPECT_TRUE(Physics::RaycastAll(zero).empty());
  // The box lies right under this ray, so the limits of 0 and -1 are what rule it out.
  EXPECT_TRUE(Physics::RaycastAll(kDown, 0).empty());
  EXPECT_TRUE(Physics::RaycastAll(kDown, -1).empty());
  // Ordered comparisons with NaN are false, so a NaN origin can slip past range tests that reject
  // by comparing. It must end as no hit.
  Ray nan(Vector3(NAN, 0, 0), Vector3(0, -1, 0));
  EXPECT_TRUE(Physics::RaycastAll(nan).empty());
}

TEST(Raycast, SettingsBelongToTheirWorld) {
  {
    // The inner scope destroys this World before the next one is made, so the defaults seen below
    // can't come from resetting the settings by hand.
    World world;
    Physics::queriesHitBackfaces(true);
    Physics::queriesHitTriggers(false);
    EXPECT_TRUE(Physics::queriesHitBackfaces());
  }
  World fresh;
  EXPECT_FALSE(Physics::queriesHitBackfaces());
  EXPECT_TRUE(Physics::queriesHitTriggers());
}
