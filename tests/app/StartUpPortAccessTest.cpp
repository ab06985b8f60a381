// Port access as the window's start-up meets it: the settings file, the
// simulated box or the preferences dialog between two detections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainDialog.h"
#include "app/StartupDetection.h"
#include "app/WindowSession.h"
#include "backend/PortAccess.h"
#include "base/Format.h"
#include "link/Exchange.h"
#include "platform/WindowMarker.h"
#include "sim/ProgrammerBox.h"
#include "support/ProcFixture.h"
#include "support/ScriptedUi.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

using Lines = std::vector<std::string>;

class StartUpPortAccessTest : public ::testing::Test {
 protected:
  ProgrammerBox* Box() { return session.link.Port != nullptr ? session.backend.SimulatedBox : nullptr; }

  TempDir dir;
  ScriptedUi ui;
  WindowSession session{ui, dir.MakeEnvironment()};
};

// What a new user sees with the demo settings file.
TEST_F(StartUpPortAccessTest, StartUpWithTheSimulatorFindsTheBoxWithoutANotice) {
  dir.Write("KORVEX.INI", "[Simulator]\nEnabled=1\nPort=378\nFault=none\nSpeed=fast\n");
  dir.Write("EEP_LIST.CSV", ":Atmel;Y\nAT28C256;DIP28;0;5000;10000;10000;32768;64;3;3;Y\n");
  MainDialog dialog(session);
  dialog.OnInitDialog();
  EXPECT_TRUE(ui.Notices().empty());
  EXPECT_FALSE(session.DemoMode);
  ASSERT_NE(Box(), nullptr);
  EXPECT_EQ(Box()->Exchanges(), 18u);  // one detection
  EXPECT_TRUE(Box()->Trace().empty());  // the running program keeps no trace
  EXPECT_EQ(ui.title, "ZEVode V1.46");
}

TEST_F(StartUpPortAccessTest, StartUpWithAnUnpluggedSimulatorEndsInDemoMode) {
  dir.Write("KORVEX.INI", "[Hardware]\nMessageBeap=0\n[Simulator]\nEnabled=1\nFault=unplugged\n");
  MainDialog dialog(session);
  dialog.OnInitDialog();
  const std::string timeOut = std::string("MessageBox[OK] ") + kTimeOutMessage;
  const Lines expected = {timeOut, "PrefsDialog 0x378 1000000 85 32 0", timeOut,
                          std::string("MessageBox[OK] ") + kHardwareNotFoundNotice};
  EXPECT_EQ(Lines(ui.calls.begin() + 2, ui.calls.begin() + 6), expected);
  EXPECT_TRUE(session.DemoMode);
  // The shown title says so; the window's marker keeps its own title.
  EXPECT_EQ(ui.title, "ZEVode V1.46 – Demo-Modus, kein Brenner");
  EXPECT_TRUE(WindowMarker::Exists(session.environment.MarkerDirectory, "ZEVode V1.46"));
}

// An address typed into the preferences dialog is taken as typed ("378" is
// decimal 378); the back-end must not touch it unless it passes the rule
// of the settings file.
TEST_F(StartUpPortAccessTest, OnlyAnAddressThatPassesTheRuleIsTouched) {
  struct Case {
    const char* typed;
    bool reaches;
  };
  const Case cases[] = {{"378", false}, {"0", false}, {"0x1FF", false}, {"0x401", false},
                        {"0x3BC", true}, {"0xD010", true}};
  ReportParport(session.environment, "parport1", "53264\t53256\n");  // a PCI card at 0xD010
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ui.calls.clear();
    // The first attempt at 0x278 finds nothing; the user types an address.
    dir.Write("KORVEX.INI", "[Hardware]\nPortAdress=278\nMessageBeap=0\n[Simulator]\nEnabled=1\nPort=378\n");
    ui.prefsDialogs.push_back([&](PrefsFields& fields, const PrefsValidator&) {
      Box()->ResetCounters();
      fields.PortText = c.typed;
      return true;
    });
    MainDialog dialog(session);
    dialog.OnInitDialog();
    const uint32_t typed = session.settings.PortAdress;
    const std::string timeOut = std::string("MessageBox[OK] ") + kTimeOutMessage;
    const std::string refused =
        Formatted("PlainNotice Kein Zugriff auf die parallele Schnittstelle 0x%X !\n"
                  "Die Adresse liegt nicht zwischen 0x200 und 0x400,\n"
                  "und das System meldet dort keinen Parallelport.\n\n"
                  "Abhilfe:\n"
                  "- Portadresse in den PREFS prüfen (siehe /proc/sys/dev/parport)",
                  typed);
    Lines expected = {timeOut, "PrefsDialog 0x278 1000000 85 32 0"};
    if (!c.reaches) expected.push_back(refused);
    expected.push_back(timeOut);
    expected.push_back(std::string("MessageBox[OK] ") + kHardwareNotFoundNotice);
    ASSERT_GE(ui.calls.size(), 2 + expected.size());
    EXPECT_EQ(Lines(ui.calls.begin() + 2, ui.calls.begin() + 2 + static_cast<long>(expected.size())), expected);
    ASSERT_NE(Box(), nullptr);
    if (c.reaches) {
      EXPECT_GT(Box()->Counters().OtherAccesses, 0u);  // the box sits elsewhere, but the cable carries them
    } else {
      EXPECT_EQ(Box()->Counters().Total(), 0u);
    }
  }
}

}  // namespace

}  // namespace zevode
