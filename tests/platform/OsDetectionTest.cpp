#include "platform/OsDetection.h"

#include <gtest/gtest.h>

namespace zevode {

namespace {

TEST(OsDetectionTest, WindowsVersionTable) {
  struct Case {
    int platform;
    uint32_t major;
    uint32_t minor;
    const char* servicePack;
    int osKind;
    const char* name;
    bool nt;
    bool recognised;
  };
  const Case cases[] = {
      {1, 4, 0, "", 1, "Microsoft® Windows 95(TM) ", false, true},
      {1, 4, 0, " C ", 1, "Microsoft® Windows 95(TM) OSR2", false, true},
      {1, 4, 0, " B ", 1, "Microsoft® Windows 95(TM)  B ", false, true},
      {1, 4, 10, " A ", 2, "Microsoft® Windows 98(TM) Second Edition", false, true},
      {1, 4, 10, "A", 2, "Microsoft® Windows 98(TM) A", false, true},
      {1, 4, 90, " C ", 3, "Microsoft® Windows ME(TM)  C ", false, true},
      {2, 3, 51, "Service Pack 5", 4, "Microsoft® Windows NT3.51(TM) Service Pack 5", true, true},
      {2, 4, 0, "Service Pack 6", 5, "Microsoft® Windows NT4.00(TM) Service Pack 6", true, true},
      {2, 5, 0, "Service Pack 4", 6, "Microsoft® Windows 2000(TM) Service Pack 4", true, true},
      {2, 5, 1, "Service Pack 3", 7, "Microsoft® Windows XP(TM) Service Pack 3", true, true},
      {2, 5, 2, "", 8, "Microsoft® Windows Server 2003(TM) ", true, true},
      {2, 6, 0, "Service Pack 2", 0, "", true, true},  // newer NT: still needs the driver
      {1, 5, 0, "", 0, "", false, true},
      {0, 3, 10, "", 0, "", false, false},  // Win32s
      {3, 4, 0, "", 0, "", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.platform) + " " + std::to_string(c.major) + "." + std::to_string(c.minor) +
                 " '" + c.servicePack + "'");
    const OsIdentity identity = IdentifyWindows(c.platform, c.major, c.minor, c.servicePack);
    EXPECT_EQ(identity.OsKind, c.osKind);
    EXPECT_EQ(identity.NameText, c.name);
    EXPECT_EQ(identity.NtFamily, c.nt);
    EXPECT_EQ(identity.Recognised, c.recognised);
  }
}

}  // namespace

}  // namespace zevode
