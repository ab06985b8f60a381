#include "link/Timing.h"

#include <gtest/gtest.h>

#include "support/LinkFixture.h"

namespace zevode {

namespace {

using Trace = std::vector<BoxExchange>;

class TimingTest : public LinkFixture {};

TEST_F(TimingTest, TimerPulsesToggleTheTimerBitInTheLineRegister) {
  ProgrammerBox& box = PlugBox();
  session.link.Reg4Shadow = 0xC0;  // enable lines inactive stay as they are
  TimerPulses(session, 0);
  EXPECT_EQ(box.Counters().Total(), 0u);

  TimerPulses(session, 2);
  EXPECT_EQ(box.Trace(), (Trace{{4, 0xE0}, {4, 0xC0}, {4, 0xE0}, {4, 0xC0}}));
  EXPECT_EQ(session.link.Reg4Shadow, 0xC0);
  // Two ticks of the box plus one microsecond per port access.
  EXPECT_EQ(box.ClockMicroseconds(), 2 * 85 + box.Counters().Total());
}

TEST_F(TimingTest, WaitMillisecondsHoldsTheTimerBitForTheTickCount) {
  struct Case {
    uint32_t milliseconds;
    int timeBaseKorr;
    size_t ticks;
  };
  const Case cases[] = {
      {0, 85, 1},     // at least one tick
      {1, 85, 11},    // 1000 / 85
      {2, 100, 20},
      {200, 85, 2352},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.milliseconds) + " ms");
    ProgrammerBox& box = PlugBox();
    session.settings.TimeBaseKorr = c.timeBaseKorr;
    WaitMilliseconds(session, c.milliseconds);
    Trace expected(c.ticks, BoxExchange{4, 0x20});
    expected.push_back({4, 0x00});
    EXPECT_EQ(box.Trace(), expected);
    EXPECT_FALSE(box.TimerBit());
    EXPECT_EQ(session.link.Reg4Shadow, 0x00);
  }
  EXPECT_TRUE(ui.calls.empty());
}

TEST_F(TimingTest, WaitStopsAtTheFirstTimeOutWithTheTimerBitLeftSet) {
  BoxConfig config;
  config.Fault = *ParseBoxFault("unplug-after=3");
  ProgrammerBox& box = PlugBox(config);
  WaitMilliseconds(session, 1);
  EXPECT_EQ(box.Trace(), Trace(3, BoxExchange{4, 0x20}));
  EXPECT_EQ(ui.Notices(), std::vector<std::string>{kTimeOutMessage});
  EXPECT_EQ(session.link.Reg4Shadow, 0x20);
  EXPECT_TRUE(box.TimerBit());
}

}  // namespace

}  // namespace zevode
