#include <gtest/gtest.h>

#include "platform/Assert.h"
#include "platform/DevLog.h"

namespace sky {
namespace {

// Each build checks its own behaviour: debug and sanitizer builds abort, others log.
TEST(AssertTest, ABrokenRuleStopsOrLogsWhereItIsBroken) {
  if constexpr (Assert::Aborts()) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(SKY_ASSERT(1 + 1 == 3, "sums hold"), "AssertTest\\.cpp:[0-9]+: sums hold \\(1 \\+ 1 == 3\\)");
  } else {
    DevLog::Clear();
    SKY_ASSERT(1 + 1 == 3, "sums hold");
    ASSERT_EQ(DevLog::Lines().size(), 1u);
    EXPECT_TRUE(DevLog::Contains("AssertTest.cpp:"));
    EXPECT_TRUE(DevLog::Contains("sums hold (1 + 1 == 3)"));
  }
}

TEST(AssertTest, AKeptRuleSaysNothingAndTheConditionRunsOnce) {
  DevLog::Clear();
  int evaluated = 0;
  SKY_ASSERT(++evaluated == 1, "counted");
  EXPECT_EQ(evaluated, 1);
  EXPECT_TRUE(DevLog::Lines().empty());
}

}  // namespace
}  // namespace sky
