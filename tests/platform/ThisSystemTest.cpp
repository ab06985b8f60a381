#include "platform/PortDriver.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

namespace zevode {

namespace {

TEST(ThisSystemTest, LinuxIsKindZeroNamedByItsKernelAndNeedsNoDriver) {
  struct utsname name {};
  ASSERT_EQ(::uname(&name), 0);
  for (const bool portNeeded : {true, false}) {
    const SystemDetection detection = DetectThisSystem(1, portNeeded);
    EXPECT_EQ(detection.NameText, std::string(name.sysname) + " " + name.release);
    EXPECT_EQ(detection.OsKind, 0);
    EXPECT_TRUE(detection.ShowNameText);
    EXPECT_FALSE(detection.DemoMode);
    EXPECT_TRUE(detection.Notices.empty());
  }
}

}  // namespace

}  // namespace zevode
