#include "settings/PortAddressRule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/Session.h"
#include "settings/SettingsFile.h"
#include "support/ProcFixture.h"
#include "support/ScriptedFeedback.h"

namespace zevode {

namespace {

TEST(PortAddressRuleTest, LoadSettingsAcceptsTheBaseOfAnyReportedPort) {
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
  TempDir dir;
  const Environment environment = dir.MakeEnvironment();
  ReportParport(environment, "parport1", "53264\t53272\n");
  ReportParport(environment, "parport0", "888\t1912\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value) + (c.reported ? " reported" : ""));
    ScriptedFeedback ui;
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
