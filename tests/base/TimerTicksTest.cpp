#include "base/TimerTicks.h"

#include <gtest/gtest.h>

namespace zevode {

namespace {

TEST(TimerTicksTest, RoundsDownAndNeverGivesZero) {
  struct Case {
    uint32_t microseconds;
    int timeBaseKorr;
    uint32_t ticks;
  };
  const Case cases[] = {
      {0, 85, 1},    {1, 85, 1},       {50, 85, 1},          {84, 85, 1},        {85, 85, 1},
      {170, 85, 2},  {10000, 85, 117}, {200000, 100, 2000}, {4294967295u, 1, 4294967295u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.microseconds) + " us / " + std::to_string(c.timeBaseKorr));
    EXPECT_EQ(TimerTicks(c.microseconds, c.timeBaseKorr), c.ticks);
  }
}

}  // namespace

}  // namespace zevode
