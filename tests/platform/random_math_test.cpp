// The random generator's ranges and the math helpers.
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <set>

#include "platform/core/saturating.h"
#include "platform/engine.h"

using namespace platform;

namespace {

TEST(RandomRanges, IntegersIncludeTheLowerAndExcludeTheUpperBound) {
  Random::initState(7);
  struct Case {
    int lo, hi;
  };
  for (Case c : {Case{0, 2}, Case{-3, 4}, Case{5, 6}, Case{10, 1000}}) {
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
      int v = Random::Range(c.lo, c.hi);
      ASSERT_GE(v, c.lo);
      ASSERT_LT(v, c.hi);
      seen.insert(v);
    }
    EXPECT_EQ(*seen.begin(), c.lo);
    EXPECT_EQ(*seen.rbegin(), c.hi - 1);
  }
  EXPECT_EQ(Random::Range(4, 4), 4) << "an empty range gives its lower bound";
  EXPECT_EQ(Random::Range(4, 2), 4);
}

TEST(RandomRanges, FloatsIncludeBothEnds) {
  EXPECT_EQ(Random::floatFromBits(0, 2.0f, 5.0f), 2.0f);
  EXPECT_EQ(Random::floatFromBits(0xFFFFFFFFu, 2.0f, 5.0f), 5.0f);
  EXPECT_EQ(Random::floatFromBits(0xFFFFFFFFu, 0.0f, 1.0f), 1.0f);
  Random::initState(3);
  for (int i = 0; i < 10000; ++i) {
    float v = Random::Range(-1.5f, 2.5f);
    ASSERT_GE(v, -1.5f);
    ASSERT_LE(v, 2.5f);
    float u = Random::value();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
}

TEST(RandomRanges, TheSameSeedGivesTheSameSequence) {
  Random::initState(42);
  std::vector<uint32_t> a, b;
  for (int i = 0; i < 100; ++i) a.push_back(Random::nextBits());
  Random::initState(42);
  for (int i = 0; i < 100; ++i) b.push_back(Random::nextBits());
  EXPECT_EQ(a, b);
  Random::initState(43);
  EXPECT_NE(Random::nextBits(), a[0]);
}

TEST(MathHelpers, LerpClampsItsFraction) {
  EXPECT_EQ(Lerp(2.0f, 4.0f, -1.0f), 2.0f);
  EXPECT_EQ(Lerp(2.0f, 4.0f, 0.5f), 3.0f);
  EXPECT_EQ(Lerp(2.0f, 4.0f, 7.0f), 4.0f);
  Color c = Lerp(Color(0, 0, 0, 0), Color(1, 0.5f, 0.2f, 1), 2.0f);
  EXPECT_EQ(c, Color(1, 0.5f, 0.2f, 1));
  EXPECT_FLOAT_EQ(InverseLerp(10, 20, 15), 0.5f);
  EXPECT_EQ(InverseLerp(3, 3, 5), 0.0f);
}

TEST(MathHelpers, EulerAnglesRoundTripInTheEngineConvention) {
  const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 350}, {10, 20, 30}, {80, 170, 5}, {300, 10, 200}};
  for (const Vector3& e : cases) {
    Quaternion q = Euler(e);
    Vector3 back = EulerAngles(q);
    EXPECT_NEAR(Angle(q, Euler(back)), 0, 0.01) << e.x << "," << e.y << "," << e.z;
  }
  // z first, then x, then y.
  Quaternion q = Euler(90, 90, 0);
  Vector3 v = q * Vector3(0, 0, 1);
  EXPECT_NEAR(glm::distance(v, Vector3(0, -1, 0)), 0, 1e-5);
  EXPECT_NEAR(Angle(Euler(0, 0, 0), Euler(0, 90, 0)), 90, 1e-3);
  EXPECT_NEAR(Angle(Slerp(Euler(0, 0, 0), Euler(0, 90, 0), 0.5f), Euler(0, 45, 0)), 0, 1e-3);
}

// Replays hold only where a turn comes out the same to the last bit, whichever axes are zero.
TEST(MathHelpers, EulerIsTheProductOfItsThreeTurnsToTheBit) {
  const Vector3 cases[] = {{0, 0, 0},     {0, 37.5f, 0}, {0, -100.25f, 0}, {0, 1e6f, 0},    {-0.0f, 45, 0},
                           {0, 45, -0.0f}, {30, 0, 0},    {0, 0, 350},      {10, 20, 30},    {0, 123.4f, 1e-30f}};
  for (const Vector3& e : cases) {
    const Quaternion general = AngleAxis(e.y, {0, 1, 0}) * AngleAxis(e.x, {1, 0, 0}) * AngleAxis(e.z, {0, 0, 1});
    const Quaternion q = Euler(e);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(std::bit_cast<uint32_t>(q[i]), std::bit_cast<uint32_t>(general[i]))
          << e.x << "," << e.y << "," << e.z << " component " << i;
  }
}

TEST(MathHelpers, SmoothDampArrivesWithoutOvershooting) {
  float v = 0, x = 0;
  float maxSeen = 0;
  for (int i = 0; i < 600; ++i) {
    x = SmoothDamp(x, 10.0f, v, 0.3f, 1e9f, 1.0f / 60.0f);
    maxSeen = std::max(maxSeen, x);
  }
  EXPECT_NEAR(x, 10.0f, 1e-3);
  EXPECT_LE(maxSeen, 10.0f);

  Vector3 vel{0, 0, 0}, p{0, 0, 0};
  for (int i = 0; i < 600; ++i) p = SmoothDamp(p, Vector3(3, -4, 0), vel, 0.2f, 2.0f, 1.0f / 60.0f);
  EXPECT_NEAR(glm::distance(p, Vector3(3, -4, 0)), 0, 1e-3);
  Vector3 vel2{0, 0, 0};
  Vector3 step = SmoothDamp(Vector3(0, 0, 0), Vector3(100, 0, 0), vel2, 0.1f, 2.0f, 0.1f);
  EXPECT_LE(step.x, 2.0f * 0.1f + 1e-4) << "max speed bounds the step";
}

TEST(MathHelpers, ColoursParseFromHex) {
  Color c;
  ASSERT_TRUE(Color::parseHex("#FF8000", c));
  EXPECT_EQ(c, Color(1, 128 / 255.0f, 0, 1));
  ASSERT_TRUE(Color::parseHex("00000080", c));
  EXPECT_NEAR(c.a, 0.5f, 0.01f);
  EXPECT_FALSE(Color::parseHex("#12345", c));
  EXPECT_FALSE(Color::parseHex("#GG0000", c));
  EXPECT_EQ(Color(1, 0, 0, 1).toHex(), "#FF0000FF");
}

TEST(MathHelpers, SaturatingArithmeticStopsAtTheLimitOfItsType) {
  struct Case {
    int a, b, sum, product;
  };
  const Case cases[] = {
      {2, 3, 5, 6},
      {-5, 3, -2, -15},
      {INT_MAX, 1, INT_MAX, INT_MAX},
      {INT_MAX, INT_MAX, INT_MAX, INT_MAX},
      {INT_MIN, -1, INT_MIN, INT_MAX},
      {INT_MIN, INT_MAX, -1, INT_MIN},
      {1 << 30, 2, (1 << 30) + 2, INT_MAX},
      {-(1 << 30), -4, -(1 << 30) - 4, INT_MAX},
      {INT_MIN, 2, INT_MIN + 2, INT_MIN},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SaturatingAdd(c.a, c.b), c.sum) << c.a << " + " << c.b;
    EXPECT_EQ(SaturatingMul(c.a, c.b), c.product) << c.a << " * " << c.b;
  }
  EXPECT_EQ(SaturatingAdd(UINT32_MAX, 1u), UINT32_MAX);
  EXPECT_EQ(SaturatingMul(UINT32_MAX, 2u), UINT32_MAX);
  EXPECT_EQ(SaturatingAdd(INT64_MAX, int64_t{1}), INT64_MAX);
  static_assert(SaturatingAdd(INT_MAX, 5) == INT_MAX, "usable in constant expressions");
}

}  // namespace
