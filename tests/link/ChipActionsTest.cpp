#include "link/ChipActions.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "base/Format.h"
#include "link/LinkCommandScope.h"
#include "support/LinkFixtureOf.h"
#include "support/ScriptedPort.h"

namespace zevode {

namespace {

using Lines = std::vector<std::string>;

// One exchange of the poll as the port sees it: the answer nibble the port
// gives back, or none when the port has gone silent (from there on).
struct Step {
  uint8_t Code;
  uint8_t Data;
  int Answer;  // 0 to 15; kSilent: no answer
};
constexpr int kSilent = -1;

// The status byte that carries nibble: bit 0 in bit 6, bits 1 to 3 in bits 3 to 5.
uint8_t StatusOf(int nibble) { return static_cast<uint8_t>(((nibble & 1) << 6) | ((nibble >> 1) << 3)); }

constexpr int kTimeOut = 3;

class ChipActionsTest : public SessionLinkFixture {
 protected:
  ChipActionsTest() {
    session.settings.TimeOut = kTimeOut;
    auto port = std::make_unique<ScriptedPort>();
    scripted = port.get();
    session.link.Port = std::move(port);
  }

  // Scripts the answers of steps and gives the port accesses they make.
  Lines Script(const std::vector<Step>& steps) {
    Lines accesses;
    for (const Step& step : steps) {
      accesses.push_back(Formatted("out 378 %02X", step.Data));
      accesses.push_back(Formatted("out 37A %02X", step.Code));
      if (step.Answer == kSilent) {
        for (int read = 0; read < kTimeOut; ++read) accesses.push_back("in 379 00");
        continue;
      }
      const uint8_t status = StatusOf(step.Answer);
      scripted->reads.push_back(0x80);
      scripted->reads.push_back(status);
      accesses.push_back("in 379 80");
      accesses.push_back(Formatted("out 37A %02X", step.Code | 1));
      accesses.push_back(Formatted("in 379 %02X", status));
    }
    return accesses;
  }

  ScriptedPort* scripted = nullptr;
};

// Polls for 0x55 after a page load (chip enable active, register 4 at 0x80):
// chip enable off, then per poll chip and output enable on, the two
// nibbles, a timer tick when the byte differs, both off and a pause.
TEST_F(ChipActionsTest, PollUntilWrittenCountsOnlyALiveAnswerOfTheLastByte) {
  const std::vector<Step> endLoad = {{4, 0xC0, 0}};
  const std::vector<Step> enable = {{4, 0x80, 0}, {4, 0x00, 0}};
  const std::vector<Step> tick = {{4, 0x20, 0}, {4, 0x00, 0}};
  const std::vector<Step> disable = {{4, 0x80, 0}, {4, 0xC0, 0}};
  const auto read = [](int low, int high) { return std::vector<Step>{{4, 0x00, low}, {8, 0x00, high}}; };
  const auto join = [](std::initializer_list<std::vector<Step>> parts) {
    std::vector<Step> steps;
    for (const std::vector<Step>& part : parts) steps.insert(steps.end(), part.begin(), part.end());
    return steps;
  };
  const std::vector<Step> missed = join({enable, read(0, 0), tick, disable});
  struct Case {
    const char* name;
    uint64_t limit;
    bool cancelled;
    std::vector<Step> steps;
    bool completed;
    uint64_t pausedMicroseconds;
    Lines notices;
  };
  const Case cases[] = {
      {"the last byte at once", 3, false, join({endLoad, enable, read(5, 5), disable}), true, 0, {}},
      {"another byte, then the last byte", 3, false, join({endLoad, missed, enable, read(5, 5), disable}), true, 500,
       {}},
      {"never the last byte: the limit of failed polls", 2, false, join({endLoad, missed, missed}), false, 1000, {}},
      {"a cancel request ends it after the poll", 3, true, join({endLoad, missed}), false, 500, {}},
      // The answer of a timed-out exchange is what the one before it left:
      // here the last byte, which must not count.
      {"the high nibble times out after a low nibble of the last byte", 3, false,
       join({endLoad, enable, {{4, 0x00, 5}, {8, 0x00, kSilent}}}), false, 0, {kTimeOutMessage}},
      {"the low nibble times out after the output enable's answer", 3, false,
       join({endLoad, {{4, 0x80, 0}, {4, 0x00, 5}, {4, 0x00, kSilent}, {8, 0x00, kSilent}}}), false, 0,
       {kTimeOutMessage}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scripted->accesses.clear();
    scripted->reads.clear();
    scripted->pausedMicroseconds = 0;
    ui.calls.clear();
    session.link.Reg4Shadow = 0x80;
    session.link.Reg8Shadow = 0x00;
    session.CancelRequested = c.cancelled ? 1 : 0;
    const Lines expected = Script(c.steps);
    LinkCommandScope command(session.link);

    EXPECT_EQ(PollUntilWritten(session, 0x55, c.limit), c.completed);

    EXPECT_EQ(scripted->accesses, expected);
    EXPECT_EQ(scripted->pausedMicroseconds, c.pausedMicroseconds);
    EXPECT_EQ(ui.Notices(), c.notices);
  }
}

}  // namespace

}  // namespace zevode
