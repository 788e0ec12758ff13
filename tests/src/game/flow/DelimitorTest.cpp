/*
 * Checks the two halves of Delimitor: the static folding of an angle into the signed range, and
 * the clamping of an orientation against limits measured from a reference. The second half needs a
 * component in a world, and one instance serves all its cases because each case sets the flags and
 * the reference anew.
 */
#include "src/game/flow/Delimitor.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/testing/World.h"

using Corvale::Fablewick::Delimitor;
using engine::Euler;
using engine::EulerAngles;
using engine::Vector3;

// Angles are brought into range by their truncated value.
TEST(Delimitor, NormaliseByTruncatedAngle) {
  struct Case {
    float in, out;
  };
  // 181 is beyond 180 and becomes 181 - 360 = -179, while 180.5 truncates to 180, counts as inside
  // and stays as it is.
  const Case cases[] = {
      {200, -160},        {180.5f, 180.5f}, {180, 180},      {181, -179}, {-200, 160},
      {-180.5f, -180.5f}, {0, 0},           {359.5f, -0.5f}, {540, 180},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Delimitor::Normalise(c.in), c.out) << c.in;
}

// Limits measured from the reference orientation, with the angles the engine
// reports in [0, 360) taken as signed first (a pitch of 350 is 10 degrees up,
// not beyond the upper limit).
TEST(Delimitor, LimitClampsPitchAndYawAroundTheReference) {
  engine::testing::World world;
  Delimitor* d = nullptr;
  world.LoadScene("Limits", [&](engine::Scene&) {
    d = engine::GameObject::New("Target")->AddComponent<Delimitor>();
  });
  struct Case {
    const char* name;
    bool circular, around;
    Vector3 reference;  // pitch, yaw
    Vector3 in, out;
  };
  // The limits are the component's defaults: pitch -40 to 75, yaw 90 to either side. In the last
  // case yaw 150 lies 105 from the reference 45, is held at 90 and comes out as 45 + 90 = 135.
  const Case cases[] = {
      {"inside", false, false, {0, 0, 0}, {20, 30, 0}, {20, 30, 0}},
      {"slightly up is inside", false, false, {0, 0, 0}, {350, 0, 0}, {-10, 0, 0}},
      {"far up held at -down", false, false, {0, 0, 0}, {300, 0, 0}, {-40, 0, 0}},
      {"far down held at up", false, false, {0, 0, 0}, {80, 0, 0}, {75, 0, 0}},
      {"left held at -left", false, false, {0, 0, 0}, {0, 200, 0}, {0, -90, 0}},
      {"right held at right", false, false, {0, 0, 0}, {0, 100, 0}, {0, 90, 0}},
      {"around frees yaw", false, true, {0, 0, 0}, {80, 200, 0}, {75, 200, 0}},
      {"spherical frees all", true, false, {0, 0, 0}, {80, 200, 0}, {80, 200, 0}},
      {"reference shifts limits", false, false, {10, 45, 0}, {0, 150, 0}, {0, 135, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    d->circular = c.circular;
    d->around = c.around;
    d->globalRotation = Euler(c.reference);
    // The names cross over: Spherical() reports the field circular, and Circular() reports around.
    EXPECT_EQ(d->Spherical(), c.circular);
    EXPECT_EQ(d->Circular(), c.around);
    const engine::Quaternion got = d->Limit(Euler(c.in));
    EXPECT_LT(engine::Angle(got, Euler(c.out)), 1e-2f)
        << EulerAngles(got).x << ", " << EulerAngles(got).y;
  }
}
