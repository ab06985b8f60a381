#include "platform/Priority.h"

#include <gtest/gtest.h>

namespace zevode {

namespace {

TEST(PriorityLevelTest, WindowsRaisesTheNtFamilyToHighAndEveryOtherKindToRealTime) {
  const WindowsPriorityLevel high{0x80, 2};
  const WindowsPriorityLevel realTime{0x100, 15};
  for (int osKind = 0; osKind <= 8; ++osKind) {
    SCOPED_TRACE(osKind);
    EXPECT_EQ(RaisedWindowsPriority(osKind), osKind >= 4 ? high : realTime);
  }
  EXPECT_EQ(kWindowsNormalPriority, (WindowsPriorityLevel{0x20, 0}));
}

}  // namespace

}  // namespace zevode
