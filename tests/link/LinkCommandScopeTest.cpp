#include "link/LinkCommandScope.h"

#include <gtest/gtest.h>

#include <optional>

#include "support/LinkFixtureOf.h"
#include "base/StatusCode.h"

namespace zevode {

namespace {

using Lines = std::vector<std::string>;

// With nothing behind the link every exchange times out at once.
class LinkCommandScopeTest : public SessionLinkFixture {
 protected:
  size_t TimeOutNotices() const { return ui.Notices().size(); }
};

TEST_F(LinkCommandScopeTest, InsideACommandOnlyTheFirstTimeOutIsShown) {
  {
    LinkCommandScope command(session.link);
    EXPECT_FALSE(session.link.LinkFailed);
    EXPECT_EQ(ExchangeByte(session, 6, 0), kTimeOut);
    EXPECT_EQ(ExchangeByte(session, 6, 0), kTimeOut);
    EXPECT_EQ(ReadDataByte(session), 0);
    EXPECT_TRUE(session.link.LinkFailed);
    EXPECT_EQ(TimeOutNotices(), 1u);
  }
  // Outside a command (detection) every time-out is shown, as before.
  ExchangeByte(session, 6, 0);
  ExchangeByte(session, 6, 0);
  EXPECT_EQ(TimeOutNotices(), 3u);

  // The next command starts healthy and shows its own first time-out.
  LinkCommandScope next(session.link);
  EXPECT_FALSE(session.link.LinkFailed);
  ExchangeByte(session, 6, 0);
  ExchangeByte(session, 6, 0);
  EXPECT_EQ(TimeOutNotices(), 4u);
  EXPECT_EQ(ui.Notices(), Lines(4, kTimeOutMessage));
}

TEST_F(LinkCommandScopeTest, AnInnerScopeBelongsToTheOuterCommand) {
  LinkCommandScope frame(session.link);
  ExchangeByte(session, 6, 0);
  {
    LinkCommandScope operation(session.link);
    EXPECT_TRUE(session.link.LinkFailed);  // not forgotten by the operation
    ExchangeByte(session, 6, 0);
  }
  EXPECT_TRUE(session.link.CommandRunning);
  ExchangeByte(session, 6, 0);
  EXPECT_EQ(TimeOutNotices(), 1u);
}

// Status reads of each exchange with an unplugged box: a running command
// waits the full TimeOut until its first time-out and then only briefly;
// outside a command (detection) every wait is full.
TEST_F(LinkCommandScopeTest, AfterTheFirstTimeOutACommandWaitsOnlyBriefly) {
  struct Case {
    const char* name;
    uint32_t timeOut;
    bool inCommand;
    bool failedBefore;
    uint64_t statusReads;
  };
  const Case cases[] = {
      {"command, first time-out", 10000, true, false, 10000},
      {"command, after a time-out", 10000, true, true, kDeadLinkTimeOut},
      {"command, short TimeOut", 500, true, true, 500},
      {"detection after a failed command", 10000, false, true, 10000},
      {"detection", 10000, false, false, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxConfig config;
    config.Fault.Kind = BoxFault::kUnplugged;
    ProgrammerBox& box = PlugBox(config);
    session.settings.TimeOut = c.timeOut;
    session.link.LinkFailed = c.failedBefore;
    std::optional<LinkCommandScope> command;
    if (c.inCommand) {
      command.emplace(session.link);
      session.link.LinkFailed = c.failedBefore;
    }
    box.ResetCounters();
    EXPECT_EQ(ExchangeByte(session, kCodeLines, 0), kTimeOut);
    // An empty bus reads 0xFF, busy at once: the strobe goes out and the
    // second wait runs to its limit.
    EXPECT_EQ(box.Counters().StatusReads, 1 + c.statusReads);
    EXPECT_EQ(box.Counters().ControlWrites, 2u);
    EXPECT_TRUE(session.link.LinkFailed);
  }
}

TEST_F(LinkCommandScopeTest, AHealthyExchangeDoesNotMendAFailedCommand) {
  ProgrammerBox& box = PlugBox();
  LinkCommandScope command(session.link);
  session.settings.SetPortAdress(0x278);  // nobody there
  ExchangeByte(session, 6, 0);
  session.settings.SetPortAdress(0x378);
  EXPECT_EQ(ExchangeByte(session, 6, 0), kOk);
  EXPECT_TRUE(session.link.LinkFailed);
  EXPECT_EQ(box.Trace().size(), 1u);
  EXPECT_EQ(TimeOutNotices(), 1u);
}

}  // namespace

}  // namespace zevode
