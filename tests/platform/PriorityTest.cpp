#include "platform/Priority.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

namespace zevode {

namespace {

TEST(PriorityTest, RaiseWherePermittedAndRestoreTheValueFoundBefore) {
  SavedPriority saved;
  const int before = ::getpriority(PRIO_PROCESS, 0);
  const int permittedRaise = ::setpriority(PRIO_PROCESS, 0, kRaisedNice) == 0;
  ::setpriority(PRIO_PROCESS, 0, before);

  RaisePriority(saved);
  EXPECT_EQ(::getpriority(PRIO_PROCESS, 0), permittedRaise ? kRaisedNice : before);
  RaisePriority(saved);  // a second raise does not move the value to restore
  RestorePriority(saved);
  EXPECT_EQ(::getpriority(PRIO_PROCESS, 0), before);
}

}  // namespace

}  // namespace zevode
