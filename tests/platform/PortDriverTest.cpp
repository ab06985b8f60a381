#include "platform/PortDriver.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/OsDetection.h"

namespace zevode {

namespace {

using Lines = std::vector<std::string>;

// The system's calls as a script: what each call answers, and the record of
// the calls in order.
class FakeServices : public WindowsServices {
 public:
  std::optional<WindowsVersion> version;
  std::deque<bool> deviceOpens;  // answers of OpenDriverDevice, in order
  bool managerReachable = true;
  uint32_t installResult = 0;
  uint32_t startResult = 0;
  std::string startDirectory = "C:\\ZEVODE";
  Lines calls;

  std::optional<WindowsVersion> QueryVersion() override {
    calls.emplace_back("QueryVersion");
    return version;
  }
  bool OpenDriverDevice() override {
    calls.emplace_back("OpenDriverDevice");
    const bool opened = !deviceOpens.empty() && deviceOpens.front();
    if (!deviceOpens.empty()) deviceOpens.pop_front();
    return opened;
  }
  bool ConnectServiceManager() override {
    calls.emplace_back("ConnectServiceManager");
    return managerReachable;
  }
  uint32_t InstallDriver(const std::string& driverPath, uint32_t startType) override {
    calls.push_back("InstallDriver " + driverPath + " " + std::to_string(startType));
    return installResult;
  }
  uint32_t StartDriver() override {
    calls.emplace_back("StartDriver");
    return startResult;
  }
  std::string StartDirectory() override { return startDirectory; }
};

WindowsVersion Nt(uint32_t major, uint32_t minor, const char* servicePack = "") {
  return {kWindowsNtFamily, major, minor, servicePack};
}

const Lines kInstallThenOpen = {"QueryVersion", "OpenDriverDevice", "ConnectServiceManager",
                                "InstallDriver C:\\ZEVODE\\giveio.sys 1", "StartDriver", "OpenDriverDevice"};

TEST(PortDriverTest, EveryRowOfTheTableGivesKindNameAndDriverWork) {
  struct Case {
    WindowsVersion version;
    int osKind;
    const char* name;
    bool driverWork;  // the NT family opens the driver's device
  };
  const Case cases[] = {
      {{kWindows95Family, 4, 0, " C "}, 1, "Microsoft® Windows 95(TM) OSR2", false},
      {{kWindows95Family, 4, 10, " A "}, 2, "Microsoft® Windows 98(TM) Second Edition", false},
      {{kWindows95Family, 4, 90, ""}, 3, "Microsoft® Windows ME(TM) ", false},
      {Nt(3, 51, "Service Pack 5"), 4, "Microsoft® Windows NT3.51(TM) Service Pack 5", true},
      {Nt(4, 0, "Service Pack 6"), 5, "Microsoft® Windows NT4.00(TM) Service Pack 6", true},
      {Nt(5, 0, "Service Pack 4"), 6, "Microsoft® Windows 2000(TM) Service Pack 4", true},
      {Nt(5, 1, "Service Pack 3"), 7, "Microsoft® Windows XP(TM) Service Pack 3", true},
      {Nt(5, 2, ""), 8, "Microsoft® Windows Server 2003(TM) ", true},
      {Nt(10, 0, ""), 0, "", true},  // newer NT: unnamed, still the driver
      {{kWindows95Family, 4, 3, ""}, 0, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.version.PlatformId) + " " + std::to_string(c.version.Major) + "." +
                 std::to_string(c.version.Minor));
    FakeServices services;
    services.version = c.version;
    services.deviceOpens = {true};  // the driver runs already
    const SystemDetection detection = DetectSystemAndPortDriver(services, 1, true);
    EXPECT_EQ(detection.OsKind, c.osKind);
    EXPECT_EQ(detection.NameText, c.name);
    EXPECT_TRUE(detection.ShowNameText);
    EXPECT_FALSE(detection.DemoMode);
    EXPECT_EQ(detection.Notices, Lines{});
    EXPECT_EQ(services.calls, c.driverWork ? Lines({"QueryVersion", "OpenDriverDevice"}) : Lines{"QueryVersion"});
  }
}

TEST(PortDriverTest, StartTypeIsSystemStartFromXpOnAndAutoStartBefore) {
  struct Case {
    WindowsVersion version;
    const char* install;
  };
  const Case cases[] = {
      {Nt(3, 51), "InstallDriver C:\\ZEVODE\\giveio.sys 2"},
      {Nt(4, 0), "InstallDriver C:\\ZEVODE\\giveio.sys 2"},
      {Nt(5, 0), "InstallDriver C:\\ZEVODE\\giveio.sys 2"},
      {Nt(5, 1), "InstallDriver C:\\ZEVODE\\giveio.sys 1"},
      {Nt(5, 2), "InstallDriver C:\\ZEVODE\\giveio.sys 1"},
      {Nt(6, 1), "InstallDriver C:\\ZEVODE\\giveio.sys 2"},  // OsKind 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.install);
    FakeServices services;
    services.version = c.version;
    services.deviceOpens = {false, true};
    const SystemDetection detection = DetectSystemAndPortDriver(services, 0, true);
    ASSERT_EQ(services.calls.size(), 6u);
    EXPECT_EQ(services.calls[3], c.install);
    EXPECT_FALSE(detection.DemoMode);
  }
  EXPECT_EQ(DriverStartType(7), kServiceSystemStart);
  EXPECT_EQ(DriverStartType(6), kServiceAutoStart);
}

TEST(PortDriverTest, DriverPathAlwaysTakesABackslash) {
  EXPECT_EQ(DriverFilePath("C:\\ZEVODE"), "C:\\ZEVODE\\giveio.sys");
  EXPECT_EQ(DriverFilePath("C:\\"), "C:\\\\giveio.sys");
}

TEST(PortDriverTest, InstallAndStartMessagesOnlyWithDebugNt) {
  struct Case {
    uint32_t install;
    uint32_t start;
    bool opensAfterwards;
    Lines debugNotices;  // with DebugNT 1; with 0 only the German ones remain
    Lines germanNotices;
    bool demo;
  };
  const Case cases[] = {
      {0, 0, true, {kDriverInstalledNotice, kDriverStartedNotice}, {}, false},
      {kServiceNotActive, kServiceNotActive, false,
       {kInstalledNotStartedNotice, kDriverNotStartedNotice, kDriverNotLoadedNotice}, {kDriverNotLoadedNotice}, true},
      {1073, kServiceAlreadyRunning, true, {kDriverAlreadyStartedNotice}, {}, false},  // the service exists already
      {1073, 2, false, {kDriverNotLoadedNotice}, {kDriverNotLoadedNotice}, true},      // the driver file is missing
  };
  for (const Case& c : cases) {
    for (const int debugNt : {0, 1}) {
      SCOPED_TRACE(std::to_string(c.install) + " " + std::to_string(c.start) + " DebugNT " + std::to_string(debugNt));
      FakeServices services;
      services.version = Nt(5, 1, "Service Pack 2");
      services.deviceOpens = {false, c.opensAfterwards};
      services.installResult = c.install;
      services.startResult = c.start;
      const SystemDetection detection = DetectSystemAndPortDriver(services, debugNt, true);
      EXPECT_EQ(detection.Notices, debugNt == 1 ? c.debugNotices : c.germanNotices);
      EXPECT_EQ(detection.DemoMode, c.demo);
      EXPECT_EQ(detection.OsKind, 7);
      EXPECT_EQ(detection.NameText, "Microsoft® Windows XP(TM) Service Pack 2");
      EXPECT_TRUE(detection.ShowNameText);
      EXPECT_EQ(services.calls, kInstallThenOpen);
    }
  }
}

TEST(PortDriverTest, WithoutTheServiceManagerTheAdministratorMessageAndDemoModeEndTheSteps) {
  FakeServices services;
  services.version = Nt(5, 0);
  services.managerReachable = false;
  const SystemDetection detection = DetectSystemAndPortDriver(services, 1, true);
  EXPECT_EQ(detection.Notices,
            Lines{"Keine Verbindung zum ServiceControlManager möglich.\n\n"
                  "Der 'giveio.sys' Treiber kann nicht von Usern installiert werden.\n\n"
                  "Das kann nur der Administrator !\n\n"
                  "Dieses Programm bitte einmal als Administrator starten.\n"
                  "Danach ist der Treiber installiert und das Programm\n"
                  "kann auch von Usern benutzt werden.\n"});
  EXPECT_TRUE(detection.DemoMode);
  EXPECT_FALSE(detection.ShowNameText);  // ends at once
  EXPECT_EQ(detection.OsKind, 6);
  EXPECT_EQ(services.calls, Lines({"QueryVersion", "OpenDriverDevice", "ConnectServiceManager"}));
}

TEST(PortDriverTest, FailedQueryAndUnknownPlatform) {
  FakeServices failed;
  const SystemDetection silent = DetectSystemAndPortDriver(failed, 1, true);
  EXPECT_EQ(silent.OsKind, 0);
  EXPECT_EQ(silent.Notices, Lines{});
  EXPECT_FALSE(silent.ShowNameText);
  EXPECT_FALSE(silent.DemoMode);
  EXPECT_EQ(failed.calls, Lines{"QueryVersion"});

  FakeServices win32s;
  win32s.version = WindowsVersion{0, 3, 10, ""};
  const SystemDetection unknown = DetectSystemAndPortDriver(win32s, 0, true);
  EXPECT_EQ(unknown.Notices, Lines{"Operating System nicht erkannt !"});
  EXPECT_EQ(unknown.OsKind, 0);
  EXPECT_EQ(unknown.NameText, "");
  EXPECT_TRUE(unknown.ShowNameText);
  EXPECT_FALSE(unknown.DemoMode);
  EXPECT_EQ(win32s.calls, Lines{"QueryVersion"});
}

TEST(PortDriverTest, TheSimulatedBoxNeedsNoDriver) {
  FakeServices services;
  services.version = Nt(5, 1, "Service Pack 3");
  const SystemDetection detection = DetectSystemAndPortDriver(services, 1, false);
  EXPECT_EQ(detection.OsKind, 7);
  EXPECT_EQ(detection.NameText, "Microsoft® Windows XP(TM) Service Pack 3");
  EXPECT_FALSE(detection.DemoMode);
  EXPECT_EQ(detection.Notices, Lines{});
  EXPECT_EQ(services.calls, Lines{"QueryVersion"});
}

}  // namespace

}  // namespace zevode
