#include "link/LinkCommandScope.h"

#include <gtest/gtest.h>

#include "support/LinkFixture.h"
#include "base/StatusCode.h"

namespace zevode {

namespace {

using Lines = std::vector<std::string>;

// With nothing behind the link every exchange times out at once.
class LinkCommandScopeTest : public LinkFixture {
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
