#include "platform/ParportMap.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/ProcFixture.h"
#include "settings/SettingsFile.h"
#include "support/ScriptedUi.h"

namespace zevode {

namespace {

class ParportMapTest : public ::testing::Test {
 protected:
  ParportMapTest() {
    ReportParport(environment, "parport1", "53264\t53272\n");
    ReportParport(environment, "parport0", "888\t1912\n");
    ReportParport(environment, "parport2", "garbage\t0\n");
    ReportParport(environment, "parport3", "");
    std::filesystem::create_directories(environment.ProcDirectory + "sys/dev/parport/default");
  }
  TempDir dir;
  Environment environment = dir.MakeEnvironment();
};

TEST_F(ParportMapTest, BaseAddressesMapToTheirPorts) {
  struct Case {
    uint32_t base;
    const char* name;  // nullptr: no port there
  };
  const Case cases[] = {{0x378, "parport0"}, {0xD010, "parport1"}, {0x278, nullptr}, {0x778, nullptr}, {0, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    const std::optional<ReportedParport> port = ParportAtBase(environment.ProcDirectory, c.base);
    ASSERT_EQ(port.has_value(), c.name != nullptr);
    if (port) {
      EXPECT_EQ(port->Name, c.name);
    }
  }
  const std::vector<ReportedParport> ports = ReportedParports(environment.ProcDirectory);
  ASSERT_EQ(ports.size(), 2u);  // garbage, empty and base-less entries skipped
  EXPECT_EQ(ports[0].Name, "parport0");
  EXPECT_EQ(ports[0].Base, 888u);
  EXPECT_EQ(ports[1].Name, "parport1");
  EXPECT_EQ(ports[1].Base, 53264u);
}

TEST_F(ParportMapTest, NoParportTreeReportsNothing) {
  EXPECT_TRUE(ReportedParports(dir.Path() + "nowhere/").empty());
  EXPECT_FALSE(ParportAtBase(dir.Path() + "nowhere", 0x378));
}

TEST_F(ParportMapTest, LoadSettingsAcceptsTheBaseOfAnyReportedPort) {
  const std::string refused =
      "MessageBox[OK] Portadresse in\n'KORVEX.INI'\nkann nicht stimmen!!\n\nNehme Standardwert von 0x378.";
  struct Case {
    const char* value;
    bool reported;  // with the fixture tree, or with an empty /proc
    uint32_t port;
    bool message;
  };
  const Case cases[] = {
      {"D010", true, 0xD010, false},  // a PCIe card the kernel reports
      {"D010", false, 0x378, true},   // the same address, not reported
      {"D011", true, 0x378, true},    // not a base address
      {"C000", true, 0x378, true},
      {"278", false, 0x278, false},   // the legacy range needs no report
      {"400", false, 0x400, false},
      {"401", false, 0x378, true},
      {"1FF", false, 0x378, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + (c.reported ? " reported" : ""));
    ScriptedUi ui;
    Environment where = environment;
    if (!c.reported) where.ProcDirectory = dir.Path() + "empty-proc/";
    Session session(ui, where);
    dir.Write("KORVEX.INI", std::string("[Hardware]\nPortAdress=") + c.value + "\nMessageBeap=0\n");
    LoadSettings(session);
    EXPECT_EQ(session.settings.PortAdress, c.port);
    EXPECT_EQ(session.settings.ControlPort, c.port + 2);
    EXPECT_EQ(ui.calls, c.message ? std::vector<std::string>{refused} : std::vector<std::string>{});
  }
}

}  // namespace

}  // namespace zevode
