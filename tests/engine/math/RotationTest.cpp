/*
 * Fixes the conventions of the math helpers by example: which way rotations turn, how Euler angles
 * are ordered and wrapped, and how curves and angles behave at their limits. Rotations are
 * compared by the angle between them or by where they send an axis, because different numbers can
 * describe the same rotation.
 */
#include <gtest/gtest.h>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Math.h"

using namespace engine;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Rotation, EulerTurnsAxesAsTheConventionSays) {
  ExpectNear(Euler(0, 90, 0) * vec3::forward, vec3::right);  // yaw: +z towards +x
  ExpectNear(Euler(90, 0, 0) * vec3::forward, -vec3::up);    // pitch: +z towards -y
  ExpectNear(Euler(0, 0, 90) * vec3::right, vec3::up);       // roll: +x towards +y
  // Roll first, then pitch, then yaw.
  Quaternion q = Euler(30, 40, 50);
  // A product of quaternions applies its rightmost factor first, so roll stands last in the
  // expression.
  Quaternion manual =
      AngleAxis(40, vec3::up) * AngleAxis(30, vec3::right) * AngleAxis(50, vec3::forward);
  EXPECT_NEAR(Angle(q, manual), 0, 1e-3);
}

TEST(Rotation, EulerAnglesRoundTripIntoZeroTo360) {
  const Vector3 cases[] = {{0, 0, 0},      {10, 20, 30},   {350, 10, 0}, {-30, -45, -60},
                           {80, 270, 190}, {0, 359.5f, 0}, {45, 0, 300}, {720, 0, 0}};
  for (Vector3 e : cases) {
    SCOPED_TRACE(::testing::Message() << e.x << "," << e.y << "," << e.z);
    Vector3 back = EulerAngles(Euler(e));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    // Same rotation (angles may differ when pitch is out of -90..90).
    EXPECT_NEAR(Angle(Euler(back), Euler(e)), 0, 1e-2);
  }
  // Negative angles come back with a full turn added: -30 becomes 330, -45 becomes 315 and -60
  // becomes 300.
  ExpectNear(EulerAngles(Euler(-30, -45, -60)), {330, 315, 300}, 1e-3f);
}

TEST(Rotation, GimbalLockStillRoundTrips) {
  for (float pitch : {90.0f, -90.0f}) {
    // At a pitch of 90 or -90 degrees, yaw and roll turn about the same axis. The separate angles
    // cannot be recovered, so only the resulting rotation is compared.
    Quaternion q = Euler(pitch, 30, 20);
    EXPECT_NEAR(Angle(Euler(EulerAngles(q)), q), 0, 1e-2);
  }
}

TEST(Rotation, LookRotationSlerpAndLerp) {
  ExpectNear(LookRotation({1, 0, 0}) * vec3::forward, {1, 0, 0});
  ExpectNear(LookRotation({0, 0, 1}) * vec3::up, {0, 1, 0});
  ExpectNear(LookRotation({0, 1, 0}) * vec3::forward, {0, 1, 0});  // up parallel to forward
  // A zero vector has no direction to look in and gives the identity.
  EXPECT_NEAR(Angle(LookRotation({0, 0, 0}), Identity()), 0, 1e-4);
  Quaternion half = Slerp(Identity(), Euler(0, 90, 0), 0.5f);
  EXPECT_NEAR(Angle(half, Euler(0, 45, 0)), 0, 1e-3);
  Quaternion l = Lerp(Identity(), Euler(0, 90, 0), 0.5f);
  // A plain average of these two quaternions would have length cos(22.5°), about 0.92, so the
  // result must have been normalised.
  EXPECT_NEAR(glm::length(l), 1.0f, 1e-5);
  EXPECT_NEAR(Angle(l, Euler(0, 45, 0)), 0, 1e-2);
  Ray r({0, 0, 0}, {0, 0, 10});
  // The ray normalises its direction, so 2 is a distance: the point lies at z = 2, not 20.
  ExpectNear(r.GetPoint(2), {0, 0, 2});
}

TEST(AnimationCurve, InterpolatesBetweenKeysAndClampsOutside) {
  AnimationCurve c = AnimationCurve::Linear(0, 0, 2, 4);
  EXPECT_FLOAT_EQ(c.Evaluate(-1), 0);
  // Halfway between the keys (0, 0) and (2, 4), the value is 4 * 1 / 2 = 2. Outside them, the
  // nearest key's value holds.
  EXPECT_FLOAT_EQ(c.Evaluate(1), 2);
  EXPECT_FLOAT_EQ(c.Evaluate(5), 4);
  AnimationCurve e = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(e.Evaluate(0.5f), 0.5f);
  EXPECT_LT(e.Evaluate(0.1f), 0.1f);  // eases in
  // A curve without keys evaluates to 0.
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0);
}

TEST(Mathf, RepeatAndDeltaAngle) {
  // A negative input wraps upwards: -1 + 360 = 359.
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
  // The shorter way round is taken: 10 - 350 = -340, and adding a turn gives 20. Swapping the
  // arguments flips the sign.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
  // The value rises to 2, then turns back, so 3 gives 2 - 1 = 1.
  EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
}
