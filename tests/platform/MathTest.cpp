#include <gtest/gtest.h>

#include <random>

#include "platform/Math.h"
#include "platform/Random.h"

namespace sky {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(MathTest, EulerConventionsTurnVectorsAsTheGameExpects) {
  struct Case {
    Vec3 euler, in, out;
  };
  const Case cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // yaw right: forward becomes right
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch down: forward dips
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // roll: right becomes up
      {{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
      // z first, then x, then y about fixed axes
      {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
      {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    ExpectNear(Euler(c.euler) * c.in, c.out);
  }
}

TEST(MathTest, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 5, 180}, {45, 0, 315}};
  for (Vec3 e : cases) {
    Quat q = Euler(e);
    Quat back = Euler(EulerAngles(q));
    EXPECT_LT(Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
  // Gimbal lock keeps the rotation even though the angles differ.
  Quat lock = Euler(90, 30, 20);
  EXPECT_LT(Angle(lock, Euler(EulerAngles(lock))), 0.05f);
}

TEST(MathTest, LookRotationCases) {
  struct Case {
    Vec3 forward, up;
  };
  const Case cases[] = {
      {{0, 0, 1}, {0, 1, 0}},  {{1, 0, 0}, {0, 1, 0}},
      {{0, 0, -5}, {0, 1, 0}}, {{0, 1, 0}, {0, 1, 0}},  // along the hint: still a valid rotation
      {{1, 1, 1}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    Quat q = LookRotation(c.forward, c.up);
    ExpectNear(q * VecForward, glm::normalize(c.forward));
    Vec3 up = q * VecUp;
    EXPECT_NEAR(glm::dot(up, glm::normalize(c.forward)), 0.f, 1e-4f);
    if (glm::length(glm::cross(c.up, c.forward)) > 1e-3f) {
      EXPECT_GT(glm::dot(up, c.up), 0.f);
    }
  }
  EXPECT_EQ(LookRotation(Vec3(0.f)), QuatIdentity());
}

TEST(MathTest, RandomDrawsStayInTheirRanges) {
  Random::Seed(7);
  bool sawNegative = false;
  for (int i = 0; i < 2000; ++i) {
    float f = Random::Range(-2.f, 3.f);
    ASSERT_GE(f, -2.f);
    ASSERT_LE(f, 3.f);
    int k = Random::Index(5);
    ASSERT_GE(k, 0);
    ASSERT_LT(k, 5);
    float c = Random::Change(0.25f);
    ASSERT_LE(std::abs(c), 0.25f);
    sawNegative |= c < 0.f;
    ASSERT_NEAR(glm::length(Random::Rotation()), 1.f, 1e-4f);
  }
  EXPECT_TRUE(sawNegative);
  EXPECT_EQ(Random::Change(0.f), 0.f);
  EXPECT_EQ(Random::Change(-1.f), 0.f);
  EXPECT_EQ(Random::Index(0), 0);
  EXPECT_EQ(Random::Range(2.f, 2.f), 2.f);
  Random::Seed(99);
  float a = Random::Value();
  Random::Seed(99);
  EXPECT_EQ(a, Random::Value());
}

// Whole numbers are drawn the same way on every standard library, and on GCC's exactly as its
// uniform_int_distribution draws them, so a seed forms the same system everywhere.
TEST(MathTest, RandomWholeNumbersAreUniformAndPortable) {
  struct Case {
    int min, maxExclusive;
  };
  const Case cases[] = {{0, 1},       {0, 2},        {0, 3},         {-5, 5},
                        {0, 7},       {10, 1000},    {0, 1 << 30},   {0, 2147483647},
                        {-2147483647 - 1, 2147483647}, {-2147483647 - 1, -2147483647}};
#ifdef __GLIBCXX__
  for (const Case& c : cases) {
    for (std::uint32_t seed : {1u, 7u, 12345u}) {
      Random::Seed(seed);
      std::mt19937 reference(seed);
      std::uniform_int_distribution<int> d(c.min, c.maxExclusive - 1);
      for (int i = 0; i < 500; ++i)
        ASSERT_EQ(Random::Range(c.min, c.maxExclusive), d(reference)) << c.min << ".." << c.maxExclusive << " seed " << seed;
    }
  }
#endif
  Random::Seed(3);
  for (const Case& c : cases) {
    for (int i = 0; i < 2000; ++i) {
      const int k = Random::Range(c.min, c.maxExclusive);
      ASSERT_GE(k, c.min);
      ASSERT_LT(k, c.maxExclusive);
    }
  }
  // Three equal buckets, and the two halves of the widest range, each get their share.
  int buckets[3] = {};
  int low = 0;
  constexpr int kDraws = 30000;
  for (int i = 0; i < kDraws; ++i) {
    ++buckets[Random::Range(0, 3)];
    low += Random::Range(-2147483647 - 1, 2147483647) < 0 ? 1 : 0;
  }
  for (int b : buckets) EXPECT_NEAR(b, kDraws / 3, kDraws / 30);
  EXPECT_NEAR(low, kDraws / 2, kDraws / 20);
}

}  // namespace
}  // namespace sky
