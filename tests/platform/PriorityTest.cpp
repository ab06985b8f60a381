#include "platform/Priority.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include "app/Session.h"
#include "support/ScriptedUi.h"

namespace {

TEST(PriorityTest, RaiseWherePermittedAndRestoreTheValueFoundBefore) {
  ScriptedUi ui;
  Session session(ui);
  const int before = ::getpriority(PRIO_PROCESS, 0);
  const int permittedRaise = ::setpriority(PRIO_PROCESS, 0, kRaisedNice) == 0;
  ::setpriority(PRIO_PROCESS, 0, before);

  RaisePriority(session);
  EXPECT_EQ(::getpriority(PRIO_PROCESS, 0), permittedRaise ? kRaisedNice : before);
  RaisePriority(session);  // a second raise does not move the value to restore
  RestorePriority(session);
  EXPECT_EQ(::getpriority(PRIO_PROCESS, 0), before);
  EXPECT_TRUE(ui.calls.empty());
}

}  // namespace
