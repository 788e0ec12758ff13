/*
 * Checks the bounds of random ranges and that equal seeds give equal draws, both for the shared
 * generator and for one constructed on its own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"

TEST(Random, RangesIncludeTheRightEnds) {
  engine::RandomGenerator g(7);
  bool sawLow = false, sawHigh = false;
  // With three possible integers, 2000 draws make missing 0 or 2 practically impossible.
  for (int i = 0; i < 2000; ++i) {
    int v = g.Range(0, 3);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 3);  // upper end excluded
    sawLow |= v == 0;
    sawHigh |= v == 2;
    float f = g.Range(1.0f, 2.0f);
    EXPECT_GE(f, 1.0f);
    EXPECT_LE(f, 2.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  EXPECT_EQ(g.Range(5, 5), 5);
  EXPECT_FLOAT_EQ(g.Range(3.0f, 3.0f), 3.0f);
  EXPECT_NEAR(glm::length(g.rotationUniform()), 1.0f, 1e-5);
}

TEST(Random, SharedGeneratorIsSeedable) {
  engine::Random::InitState(42);
  float a = engine::Random::value();
  int b = engine::Random::Range(0, 1000);
  engine::Random::InitState(42);
  EXPECT_EQ(engine::Random::value(), a);
  EXPECT_EQ(engine::Random::Range(0, 1000), b);
}

// Code that keeps its own generator (a colour menu's shuffle) repeats too.
TEST(Random, AGeneratorOfItsOwnIsSeededFromTheSharedOne) {
  // Reseeding must come before own is constructed, since own takes its seed from the shared
  // generator. The third draw checks that the shared sequence repeats afterwards too.
  auto draws = [] {
    engine::Random::InitState(42);
    engine::RandomGenerator own;
    return std::vector<int>{own.Range(0, 1 << 30), own.Range(0, 1 << 30),
                            engine::Random::Range(0, 1 << 30)};
  };
  const std::vector<int> first = draws();
  EXPECT_EQ(draws(), first);
  EXPECT_NE(first[0], first[1]);
}
