/*
 * Runs the rigid body simulation and compares speeds, positions and collision callbacks with
 * values worked out by hand. The tests build bodies with MakeBall and a mesh floor with MakeFloor
 * inside LoadScene, then advance time with StepSeconds and read the results back from the
 * transforms. Physics moves in fixed steps of 0.02 s that don't line up with the frames, so
 * distances carry a tolerance of a step or more. CollisionSpy components record what each side of
 * a contact was told.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/testing/World.h"
#include "tests/engine/physics/PhysicsTestUtil.h"

using engine::ForceMode;
using engine::GameObject;
using engine::Physics;
using engine::Ray;
using engine::Rigidbody;
using engine::Vector3;
using engine::testing::World;
using enginetest::CollisionSpy;
using enginetest::Grid;
using enginetest::MakeSphere;

namespace {

// The radius is fixed at 0.5, so a ball resting on the floor has its centre at y = 0.5. Gravity is
// on unless a test turns it off to keep the motion on one axis.
Rigidbody* MakeBall(Vector3 at, float mass = 1, bool gravity = true) {
  auto* go = MakeSphere("ball", at, 0.5f);
  auto* rb = go->AddComponent<Rigidbody>();
  rb->mass(mass);
  rb->useGravity(gravity);
  return rb;
}

// A 20 x 20 floor of mesh triangles through the origin, facing up.
GameObject* MakeFloor() {
  auto* go = GameObject::New("floor");
  // The grid starts at its corner, and the turn below lays its y axis along +z. Starting at (-10,
  // -10) therefore puts the middle of the floor at the origin.
  go->transform()->position({-10, 0, -10});
  go->transform()->rotation(engine::Euler(90, 0, 0));  // the grid's -z front turns to +y
  // Four by four quads over 20 m make each quad 5 m wide, split into two triangles.
  go->AddComponent<engine::MeshCollider>()->sharedMesh(Grid(4, 20));
  return go;
}

}  // namespace

TEST(Rigidbody, ForcesAndImpulsesMoveABodyTheExpectedDistance) {
  struct Case {
    const char* mode;
    ForceMode forceMode;
    float mass;
    Vector3 amount;
    float expectedSpeed;  // after one fixed step of 0.02 s
  };
  // Impulse: 4 / 2 = 2 m/s. Force: 100 * 0.02 / 2 = 1 m/s. Acceleration: 100 * 0.02 = 2 m/s,
  // whatever the mass.
  const Case cases[] = {
      {"Impulse divides by mass", ForceMode::Impulse, 2, {4, 0, 0}, 2},
      {"VelocityChange ignores mass", ForceMode::VelocityChange, 2, {3, 0, 0}, 3},
      {"Force acts over one step", ForceMode::Force, 2, {100, 0, 0}, 100 * 0.02f / 2},
      {"Acceleration ignores mass", ForceMode::Acceleration, 5, {100, 0, 0}, 100 * 0.02f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    World world;
    Rigidbody* rb = nullptr;
    world.LoadScene("Level", [&](engine::Scene&) { rb = MakeBall({0, 0, 0}, c.mass, false); });
    rb->AddForce(c.amount, c.forceMode);
    world.StepSeconds(0.02f);  // frames of 1/60 s: the first fixed step falls in the second
    EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-4f);
    // Measured from after the first step, when the speed is already constant. One fixed step more
    // or less in the next second changes the distance by 2 percent, inside the 3 percent allowed.
    float x0 = rb->transform()->position().x;
    world.StepSeconds(1.0f);
    // One second of fixed steps at that speed, with no drag or gravity.
    EXPECT_NEAR(rb->transform()->position().x - x0, c.expectedSpeed, 0.03f * c.expectedSpeed);
    EXPECT_NEAR(rb->transform()->position().y, 0, 1e-5f);
  }
}

TEST(Rigidbody, ImpulseBeforeTheFirstStepIsKept) {
  World world;
  Rigidbody* rb = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    rb = MakeBall({0, 0, 0}, 1, false);
    rb->AddForce({0, 0, 5}, ForceMode::Impulse);
  });
  // Read before any step has run: an impulse must show in the velocity at once, even when it is
  // given while the scene is still loading.
  EXPECT_NEAR(rb->velocity().z, 5, 1e-5f);
  world.StepSeconds(1.0f);
  EXPECT_NEAR(rb->transform()->position().z, 5, 0.2f);
}

TEST(Rigidbody, TorqueImpulseSpinsTheBody) {
  World world;
  Rigidbody* rb = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) { rb = MakeBall({0, 0, 0}, 1, false); });
  world.Step();
  rb->AddTorque({0, 1, 0}, ForceMode::Impulse);
  // A solid ball of radius 0.5 and mass 1: inertia 0.1, so 10 rad/s.
  EXPECT_NEAR(rb->angularVelocity().y, 10, 1e-3f);
  world.StepSeconds(0.1f);
  // At 10 rad/s, 0.1 s turns the ball by about 1 rad, or 57 degrees. The bound of 30 leaves room
  // for a missing fixed step.
  EXPECT_GT(engine::Angle(rb->transform()->rotation(), engine::Identity()), 30.0f);
  EXPECT_NEAR(glm::length(rb->transform()->position()), 0, 1e-5f);
}

TEST(Rigidbody, GravityKinematicAndTeleport) {
  World world;
  Rigidbody *falling = nullptr, *floating = nullptr, *kinematic = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    falling = MakeBall({0, 10, 0});
    floating = MakeBall({5, 10, 0}, 1, false);
    kinematic = MakeBall({10, 10, 0});
    // Gravity stays on for this ball, so it is the kinematic flag alone that holds it at y = 10.
    kinematic->isKinematic(true);
  });
  world.StepSeconds(1.0f);
  // Free fall for 1 s: about 4.9 m (the step's integration adds a little).
  EXPECT_NEAR(falling->transform()->position().y, 10 - 4.9f, 0.2f);
  EXPECT_NEAR(floating->transform()->position().y, 10, 1e-5f);
  EXPECT_NEAR(kinematic->transform()->position().y, 10, 1e-5f);
  // Moving a body from code teleports it; the ray cast sees it there at once.
  falling->transform()->position({0, 50, 0});
  engine::RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 100, 0}, {0, -1, 0}), hit));
  EXPECT_EQ(hit.rigidbody(), falling);
  EXPECT_NEAR(hit.point.y, 50.5f, 1e-4f);
  // The body must go on falling from its new place. Even at the 9.8 m/s reached in the first
  // second it covers only about half a metre in 0.05 s, so it stays above 49; a jump back to the
  // old position would fail that bound.
  world.StepSeconds(0.05f);
  EXPECT_LT(falling->transform()->position().y, 50);
  EXPECT_GT(falling->transform()->position().y, 49);
}

TEST(Rigidbody, DroppedBallLandsOnMeshFloorWithOneCollisionEnter) {
  World world;
  CollisionSpy *ballSpy = nullptr, *floorSpy = nullptr;
  Rigidbody* ball = nullptr;
  engine::Collider* floorCollider = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    auto* floor = MakeFloor();
    floorSpy = floor->AddComponent<CollisionSpy>();
    floorCollider = floor->GetComponent<engine::Collider>();
    // The point (1, 1) lies on the diagonal shared by the two triangles of a floor quad. Touching
    // both must still count as one collision with the floor.
    ball = MakeBall({1, 2, 1});
    ballSpy = ball->gameObject()->AddComponent<CollisionSpy>();
  });
  world.StepSeconds(3.0f);
  // Resting on the floor, touched once.
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
  EXPECT_NEAR(ball->transform()->position().x, 1, 0.05f);
  ASSERT_EQ(ballSpy->received.size(), 1u);
  const engine::Collision& c = ballSpy->received[0];
  EXPECT_EQ(c.collider.get(), floorCollider);
  // The floor has no Rigidbody, so this reference is empty while the collider and game object are
  // still given.
  EXPECT_FALSE(c.rigidbody);
  EXPECT_EQ(c.gameObject()->name(), "floor");
  ASSERT_GE(c.contactCount(), 1);
  EXPECT_NEAR(c.contacts[0].point.y, 0, 0.05f);
  EXPECT_NEAR(c.contacts[0].point.x, 1, 0.05f);
  // The normal points from the other object towards the receiver: up for the ball, down for the
  // floor. The relative velocity is the other's minus the receiver's own, so a falling ball sees a
  // positive y.
  EXPECT_NEAR(glm::distance(c.contacts[0].normal, Vector3(0, 1, 0)), 0, 1e-3f);
  EXPECT_EQ(c.contacts[0].otherCollider.get(), floorCollider);
  // Fell about 1.5 m: met the floor at about 5.4 m/s.
  EXPECT_NEAR(c.relativeVelocity.y, 5.4f, 0.4f);
  // The floor hears of the ball too.
  ASSERT_EQ(floorSpy->received.size(), 1u);
  EXPECT_EQ(floorSpy->received[0].rigidbody.get(), ball);
  EXPECT_NEAR(floorSpy->received[0].contacts[0].normal.y, -1, 1e-3f);
}

TEST(Rigidbody, TriggersAndDisabledCollidersLetBodiesThrough) {
  World world;
  Rigidbody* ball = nullptr;
  CollisionSpy* spy = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    auto* trigger = enginetest::MakeBox("trigger", {0, 0, 0}, {4, 1, 4});
    trigger->GetComponent<engine::Collider>()->isTrigger(true);
    auto* off = enginetest::MakeBox("off", {0, -3, 0}, {4, 1, 4});
    off->GetComponent<engine::Collider>()->enabled(false);
    ball = MakeBall({0, 3, 0});
    spy = ball->gameObject()->AddComponent<CollisionSpy>();
  });
  world.StepSeconds(1.5f);
  // Resting on the trigger would leave the ball at y = 1, and on the disabled box at y = -2. Below
  // -4 it has passed both.
  EXPECT_LT(ball->transform()->position().y, -4);
  EXPECT_TRUE(spy->received.empty());
}

TEST(Rigidbody, CallbackMayDestroyWhatItHit) {
  struct Breaker : engine::Behaviour {
    void OnCollisionEnter(const engine::Collision& c) override {
      // Destroys the other object while its collision is still being reported, then throws, so one
      // call tests both. The simulation has to cope with the missing floor and keep the exception
      // from ending the step.
      engine::DestroyImmediate(c.gameObject());
      throw std::runtime_error("boom");
    }
  };
  World world;
  Rigidbody* ball = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    MakeFloor();
    ball = MakeBall({0, 1, 0});
    ball->gameObject()->AddComponent<Breaker>();
  });
  world.StepSeconds(1.5f);
  // The floor went at the first touch; the ball falls on, and the error is one line.
  EXPECT_LT(ball->transform()->position().y, -1);
  // A single line also means the callback ran once, since each call would throw again.
  ASSERT_EQ(world.Errors().size(), 1u);
  EXPECT_NE(world.Errors()[0].find("OnCollisionEnter of 'ball' failed: boom"), std::string::npos);
}

TEST(Rigidbody, InstantiatedCopyMovesOnItsOwn) {
  World world;
  Rigidbody* original = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) { original = MakeBall({0, 0, 0}, 1, false); });
  original->AddForce({1, 0, 0}, ForceMode::VelocityChange);
  // Passing a component copies its whole game object and returns the matching component of the
  // copy.
  auto* copy = engine::Instantiate(original);
  ASSERT_NE(copy, nullptr);
  copy->transform()->position({0, 5, 0});  // apart, so that they do not collide
  // The two now move on different axes, the original 1 m along x and the copy 2 m along -z, so any
  // shared state would show in the other's position.
  copy->velocity({0, 0, -2});
  world.StepSeconds(1.0f);
  EXPECT_NEAR(original->transform()->position().x, 1, 0.05f);
  EXPECT_NEAR(original->transform()->position().z, 0, 1e-4f);
  EXPECT_NEAR(copy->transform()->position().z, -2, 0.1f);
  auto* physics = engine::PhysicsWorld::Find();
  EXPECT_EQ(physics->bodyCount(), 2);
  engine::Destroy(copy->gameObject());
  world.Step();
  // Destroying the object must take both its body and its collider out of the physics world,
  // leaving those of the original.
  EXPECT_EQ(physics->bodyCount(), 1);
  EXPECT_EQ(physics->colliderCount(), 1);
}

TEST(Rigidbody, AWorldWithoutPhysicsObjectsMakesNoSimulation) {
  World world;
  world.LoadScene("Level", [](engine::Scene&) { GameObject::New("empty"); });
  world.Step(5);
  // The PhysicsWorld itself can still be found; it is the simulation inside it that is not started
  // without colliders or bodies.
  EXPECT_FALSE(engine::PhysicsWorld::Find()->simulating());
}

TEST(Rigidbody, TwoBodiesMeetingBothHearOfItOnce) {
  World world;
  Rigidbody *left = nullptr, *right = nullptr;
  CollisionSpy *leftSpy = nullptr, *rightSpy = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    left = MakeBall({-2, 0, 0}, 1, false);
    leftSpy = left->gameObject()->AddComponent<CollisionSpy>();
    // Body first, collider second: the collider still becomes the body's shape.
    auto* go = GameObject::New("other");
    go->transform()->position({2, 0, 0});
    right = go->AddComponent<Rigidbody>();
    right->useGravity(false);
    go->AddComponent<engine::SphereCollider>()->radius(0.5f);
    rightSpy = go->AddComponent<CollisionSpy>();
  });
  left->velocity({4, 0, 0});
  // The centres are 4 m apart and the radii take up 1 m, so at 4 m/s the balls meet after 0.75 s.
  // The same time is left for the push to show.
  world.StepSeconds(1.5f);
  ASSERT_EQ(leftSpy->received.size(), 1u);
  ASSERT_EQ(rightSpy->received.size(), 1u);
  EXPECT_EQ(leftSpy->received[0].rigidbody.get(), right);
  EXPECT_EQ(rightSpy->received[0].rigidbody.get(), left);
  // The other's velocity minus the receiver's own: 0 - 4 = -4 for the left ball and 4 - 0 = 4 for
  // the right one.
  EXPECT_NEAR(leftSpy->received[0].relativeVelocity.x, -4, 0.1f);
  EXPECT_NEAR(rightSpy->received[0].relativeVelocity.x, 4, 0.1f);
  EXPECT_NEAR(leftSpy->received[0].contacts[0].normal.x, -1, 1e-3f);
  // The push went through: the right ball now moves away.
  EXPECT_GT(right->velocity().x, 1);
  // Ray casts see bodies where the last step left them.
  engine::RaycastHit hit;
  Vector3 at = right->transform()->position();
  ASSERT_TRUE(Physics::Raycast(Ray(at + Vector3(0, 5, 0), {0, -1, 0}), hit));
  EXPECT_EQ(hit.rigidbody(), right);
}

TEST(Rigidbody, ColliderOnAChildFollowsTheBody) {
  World world;
  Rigidbody* rb = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    rb = MakeBall({0, 0, 0}, 1, false);
    auto* child = enginetest::MakeBox("handle", {0, 2, 0});
    child->transform()->SetParent(rb->transform());
  });
  rb->velocity({0, 0, 10});
  world.StepSeconds(1.0f);
  // The position is read back instead of assumed to be 10, because the number of fixed steps in a
  // second of frames can vary by one.
  float z = rb->transform()->position().z;
  ASSERT_GT(z, 9);
  auto hits = Physics::RaycastAll(Ray({0, 10, z}, {0, -1, 0}));
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider->gameObject()->name(), "handle");
  EXPECT_EQ(hits[0].rigidbody(), nullptr);  // a separate collider, not part of the body
  EXPECT_EQ(hits[1].rigidbody(), rb);
}

TEST(Rigidbody, DragSlowsABodyByItsFactorPerSecond) {
  World world;
  Rigidbody* rb = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    rb = MakeBall({0, 0, 0}, 1, false);
    rb->drag(1);
  });
  rb->velocity({10, 0, 0});
  world.StepSeconds(1.0f);
  // Drag 1 leaves a share of e^-1 after one second, about 3.68 m/s. Damping applied in steps comes
  // close to that, for instance 10 * 0.98^50 = 3.64, hence the tolerance.
  EXPECT_NEAR(rb->velocity().x, 10 * std::exp(-1.0f), 0.1f);
}

// Bounciness: a ball dropped 1.5 m comes back up by about bounciness squared
// of the drop; two things meeting bounce with the larger of theirs.
TEST(Rigidbody, BouncinessMakesABallReboundOffAnyFloor) {
  struct Case {
    const char* name;
    float ball, floor;
    float minRise, maxRise;  // of the peak after the first bounce, in metres
  };
  // The centre falls from 2 to 0.5, a drop of 1.5 m. Bounciness 0.8 returns 0.64 of it, about 0.96
  // m, whichever side has it. A value of 5 acts as 1 and returns about 1.5 m.
  const Case cases[] = {
      {"neither bounces: it stays down", 0, 0, -0.01f, 0.05f},
      {"a bouncy ball off a plain floor", 0.8f, 0, 0.6f, 1.3f},
      {"a plain ball off a bouncy floor", 0, 0.8f, 0.6f, 1.3f},
      {"out of range is clamped to no energy lost", 5, 0, 1.2f, 1.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    Rigidbody* ball = nullptr;
    world.LoadScene("Level", [&](engine::Scene&) {
      MakeFloor()->GetComponent<engine::Collider>()->bounciness(c.floor);
      ball = MakeBall({1, 2, 1});
      ball->GetComponent<engine::Collider>()->bounciness(c.ball);
    });
    // Down to the floor, then the highest point of the way back up.
    float low = 2, peak = 0;
    bool rising = false;
    // Falling 1.5 m takes about 0.55 s and the highest rebound as long again, so 150 passes of at
    // least 0.01 s are enough.
    for (int i = 0; i < 150; ++i) {
      world.StepSeconds(0.01f);
      const float y = ball->transform()->position().y;
      // The rise counts once the ball is 1 cm above its lowest point so far and that point was
      // near the floor. The lowest point is updated further down, so this compares with earlier
      // passes.
      if (!rising && y > low + 0.01f && low < 0.6f) rising = true;
      if (rising) peak = std::max(peak, y);
      low = std::min(low, y);
      // Stops once the ball is 5 cm below its peak, so a later bounce is not measured.
      if (rising && y < peak - 0.05f) break;
    }
    // Measured from the resting height of 0.5. A ball that never left the floor counts as 0, which
    // the first case accepts.
    const float rise = rising ? peak - 0.5f : 0;
    EXPECT_GE(rise, c.minRise);
    EXPECT_LE(rise, c.maxRise);
  }
}

TEST(Rigidbody, BouncinessIsCopiedWithTheColliderAndClamped) {
  World world;
  engine::Collider* col = nullptr;
  world.LoadScene("Level", [&](engine::Scene&) {
    col = MakeSphere("ball", {0, 0, 0})->GetComponent<engine::Collider>();
  });
  col->bounciness(0.7f);
  auto* copy = engine::Instantiate(col->gameObject());
  EXPECT_FLOAT_EQ(copy->GetComponent<engine::Collider>()->bounciness(), 0.7f);
  col->bounciness(-1);
  EXPECT_EQ(col->bounciness(), 0);
  // A clamp made of comparisons, such as std::clamp, hands NaN back unchanged, so NaN needs
  // handling of its own to read as 0.
  col->bounciness(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(col->bounciness(), 0);
}
