#include "backend/PortAccess.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <filesystem>

#include "base/Format.h"
#include "settings/PreferenceFields.h"
#include "support/ProcFixture.h"
#include "app/MainDialog.h"
#include "app/StartupDetection.h"
#include "app/WindowSession.h"
#include "link/Detection.h"
#include "link/Exchange.h"
#include "settings/SettingsFile.h"
#include "sim/ProgrammerBox.h"
#include "support/ScriptedUi.h"

namespace zevode {

namespace {

using Lines = std::vector<std::string>;

std::string NoAccessNotice(const std::string& reason) {
  return "Kein Zugriff auf die parallele Schnittstelle 0x378 !\n" + reason +
         "\n\nAbhilfe:\n"
         "- Module laden: sudo modprobe parport_pc ppdev\n"
         "- Benutzer in die Gruppe 'lp' aufnehmen: sudo usermod -aG lp <Benutzer>\n"
         "  (danach neu anmelden)\n"
         "- Belegt der Druckertreiber 'lp' den Port: sudo rmmod lp\n"
         "- Portadresse in den PREFS prüfen (siehe /proc/sys/dev/parport)\n"
         "- Ohne Brenner: den simulierten Brenner einschalten,\n"
         "  [Simulator] Enabled=1 in 'KORVEX.INI'\n\n"
         "Programm geht in den Demomodus.";
}

std::string ValueNotice(const std::string& key, const std::string& value, const std::string& fallback) {
  return "Wert in 'KORVEX.INI' nicht verständlich:\n[Simulator] " + key + "=" + value + "\n\nNehme Standardwert " +
         key + "=" + fallback + ".";
}

class PortAccessTest : public ::testing::Test {
 protected:
  // Loads the settings from ini, then obtains port access.
  void Start(const std::string& ini) {
    dir.Write("KORVEX.INI", "[Hardware]\nMessageBeap=0\n" + ini);
    LoadSettings(session);
    ObtainPortAccess(session, session.backend);
  }
  ProgrammerBox* Box() { return session.link.Port != nullptr ? session.backend.SimulatedBox : nullptr; }

  TempDir dir;
  ScriptedUi ui;
  WindowSession session{ui, dir.MakeEnvironment()};
};

TEST_F(PortAccessTest, SimulatorTakesItsSettingsFromTheIniFile) {
  Start("[Simulator]\nEnabled=1\nPort=278\nChip=AT28C256\nImage=chips/rom.bin\nFault=stuck-bit=10:4\nSpeed=real\n");
  ASSERT_NE(Box(), nullptr);
  const BoxConfig& config = Box()->Config();
  EXPECT_EQ(config.Base, 0x278);
  EXPECT_EQ(config.Chip, "AT28C256");
  EXPECT_EQ(config.Image, dir.Path() + "chips/rom.bin");
  EXPECT_EQ(config.Fault.Kind, BoxFault::kStuckBit);
  EXPECT_EQ(config.Fault.Address, 0x10u);
  EXPECT_EQ(config.Fault.Mask, 4);
  EXPECT_EQ(config.Speed, BoxSpeed::kReal);
  EXPECT_FALSE(session.DemoMode);
  EXPECT_TRUE(ui.calls.empty());
}

TEST_F(PortAccessTest, SimulatorDefaults) {
  Start("[Simulator]\nEnabled=1\nImage=/var/tmp/abs.bin\n");
  ASSERT_NE(Box(), nullptr);
  const BoxConfig& config = Box()->Config();
  EXPECT_EQ(config.Base, 0x378);
  EXPECT_EQ(config.Chip, "auto");
  EXPECT_EQ(config.Image, "/var/tmp/abs.bin");
  EXPECT_EQ(config.Fault.Kind, BoxFault::kNone);
  EXPECT_EQ(config.Speed, BoxSpeed::kFast);
  EXPECT_TRUE(ui.calls.empty());
}

TEST_F(PortAccessTest, ForcedSimulatorStandsBehindThePortWhateverTheIniFileSays) {
  session.environment.SimulatorForced = true;
  for (const char* ini : {"", "[Simulator]\nEnabled=0\n", "[Simulator]\nEnabled=0\nSpeed=real\nImage=x.bin\n"}) {
    SCOPED_TRACE(ini);
    ui.calls.clear();
    Start(ini);
    ASSERT_NE(Box(), nullptr);
    EXPECT_EQ(session.backend.SimulatedBox, Box());
    EXPECT_FALSE(session.DemoMode);
    EXPECT_TRUE(ui.calls.empty());
  }
  // The other keys still count.
  EXPECT_EQ(Box()->Config().Speed, BoxSpeed::kReal);
  EXPECT_EQ(Box()->Config().Image, dir.Path() + "x.bin");
}

TEST_F(PortAccessTest, SimulatorValuesThatCannotBeUnderstoodGetANoticeAndTheDefault) {
  Start("[Simulator]\nEnabled=1\nPort=xyz\nChip=AT 28\nFault=melted\nSpeed=warp\n");
  ASSERT_NE(Box(), nullptr);
  EXPECT_EQ(ui.Notices(), (Lines{ValueNotice("Port", "xyz", "378"), ValueNotice("Chip", "AT 28", "auto"),
                                 ValueNotice("Fault", "melted", "none"), ValueNotice("Speed", "warp", "fast")}));
  const BoxConfig& config = Box()->Config();
  EXPECT_EQ(config.Base, 0x378);
  EXPECT_EQ(config.Chip, "auto");
  EXPECT_EQ(config.Image, dir.Path() + "sim-chip.bin");
  EXPECT_EQ(config.Fault.Kind, BoxFault::kNone);
  EXPECT_EQ(config.Speed, BoxSpeed::kFast);
}

TEST_F(PortAccessTest, WithoutAnyPortTheNoticeSaysWhatToDo) {
  struct Case {
    const char* name;
    std::function<void(const Environment&)> prepare;
    std::string reason;
  };
  const std::string device = dir.Path() + "dev/parport0";
  const Case cases[] = {
      {"nothing reported", [](const Environment&) {}, "Das System meldet an dieser Adresse keinen Parallelport."},
      {"reported without device node",
       [](const Environment& where) { ReportParport(where, "parport0", "888\t1912\n"); },
       "'" + device + "' fehlt (Modul ppdev nicht geladen ?)."},
      {"device node that is no parallel port",
       [](const Environment& where) {
         ReportParport(where, "parport0", "888\t1912\n");
         std::filesystem::create_directories(where.DevDirectory);
         std::ofstream(where.DevDirectory + "parport0") << "";
       },
       "'" + device + "' kann nicht benutzt werden."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir.Path() + "proc");
    std::filesystem::remove_all(dir.Path() + "dev");
    c.prepare(session.environment);
    ui.calls.clear();
    session.DemoMode = false;
    Start("[Simulator]\nEnabled=0\n");
    EXPECT_EQ(ui.calls, Lines{"PlainNotice " + NoAccessNotice(c.reason)});
    EXPECT_TRUE(session.DemoMode);
    EXPECT_EQ(session.link.Port, nullptr);
  }
}

TEST_F(PortAccessTest, KernelNameIsShownOnlyWithDebugNT) {
  struct utsname name {};
  ASSERT_EQ(::uname(&name), 0);
  Start("[Hardware]\nDebugNT=1\n[Simulator]\nEnabled=1\n");
  EXPECT_EQ(ui.calls, Lines{"PlainNotice " + std::string(name.sysname) + " " + name.release});
  EXPECT_EQ(session.OsKind, 0);

  ui.calls.clear();
  Start("[Hardware]\nDebugNT=0\n[Simulator]\nEnabled=1\n");
  EXPECT_TRUE(ui.calls.empty());
}

// What a new user sees with the demo settings file.
TEST_F(PortAccessTest, StartUpWithTheSimulatorFindsTheBoxWithoutANotice) {
  dir.Write("KORVEX.INI", "[Simulator]\nEnabled=1\nPort=378\nFault=none\nSpeed=fast\n");
  dir.Write("EEP_LIST.CSV", ":Atmel;Y\nAT28C256;DIP28;0;5000;10000;10000;32768;64;3;3;Y\n");
  MainDialog dialog(session);
  dialog.OnInitDialog();
  EXPECT_TRUE(ui.Notices().empty());
  EXPECT_FALSE(session.DemoMode);
  ASSERT_NE(Box(), nullptr);
  EXPECT_EQ(Box()->Exchanges(), 18u);  // one detection
  EXPECT_TRUE(Box()->Trace().empty());  // the running program keeps no trace
}

TEST_F(PortAccessTest, StartUpWithAnUnpluggedSimulatorEndsInDemoMode) {
  dir.Write("KORVEX.INI", "[Hardware]\nMessageBeap=0\n[Simulator]\nEnabled=1\nFault=unplugged\n");
  MainDialog dialog(session);
  dialog.OnInitDialog();
  const std::string timeOut = std::string("MessageBox[OK] ") + kTimeOutMessage;
  const Lines expected = {timeOut, "PrefsDialog 0x378 1000000 85 32 0", timeOut,
                          std::string("MessageBox[OK] ") + kHardwareNotFoundNotice};
  EXPECT_EQ(Lines(ui.calls.begin() + 2, ui.calls.begin() + 6), expected);
  EXPECT_TRUE(session.DemoMode);
}

// An address typed into the preferences dialog is taken as typed ("378" is
// decimal 378); the back-end must not touch it unless it passes the rule
// of the settings file.
TEST_F(PortAccessTest, OnlyAnAddressThatPassesTheRuleIsTouched) {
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
