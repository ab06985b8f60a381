#include "link/Timing.h"

#include <gtest/gtest.h>

#include "support/ExchangeRecorder.h"
#include "support/LinkFixtureOf.h"

namespace zevode {

namespace {

using Trace = std::vector<BoxExchange>;

class TimingTest : public SessionLinkFixture {};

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

TEST_F(TimingTest, TimerPulsesStopAtTheFirstTimeOut) {
  struct Case {
    const char* name;
    uint32_t answered;  // exchanges before the box is unplugged
    size_t attempted;
  };
  const Case cases[] = {
      {"the set exchange fails", 2, 3},    // pulse 1 whole, then the set of pulse 2
      {"the clear exchange fails", 3, 4},  // pulse 1 whole, pulse 2 set, its clear fails
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxConfig config;
    config.Fault = *ParseBoxFault("unplug-after=" + std::to_string(c.answered));
    auto box = std::make_unique<ProgrammerBox>(config);
    auto recorder = std::make_unique<ExchangeRecorder>(std::move(box), 0x378);
    ExchangeRecorder& attempts = *recorder;
    session.link.Port = std::move(recorder);
    session.link.Reg4Shadow = 0xC0;
    ui.calls.clear();
    TimerPulses(session, 1000);
    const Trace expected = {{4, 0xE0}, {4, 0xC0}, {4, 0xE0}, {4, 0xC0}};
    EXPECT_EQ(attempts.attempted, Trace(expected.begin(), expected.begin() + static_cast<long>(c.attempted)));
    EXPECT_EQ(ui.Notices(), std::vector<std::string>{kTimeOutMessage});
    EXPECT_EQ(session.link.Reg4Shadow, 0xC0);
  }
}

}  // namespace

}  // namespace zevode
