#include "backend/PortAccess.h"

#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "base/Format.h"
#include "platform/RawPort.h"
#include "settings/PreferenceFields.h"
#include "support/ProcFixture.h"
#include "link/Detection.h"
#include "link/Exchange.h"
#include "session/Session.h"
#include "settings/SettingsFile.h"
#include "sim/ProgrammerBox.h"
#include "support/ScriptedFeedback.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

using Lines = std::vector<std::string>;

std::string NoAccessNotice(const std::string& reason, const char* port = "378") {
  return std::string("Kein Zugriff auf die parallele Schnittstelle 0x") + port + " !\n" + reason +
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
    ObtainPortAccess(session, backend);
  }
  ProgrammerBox* Box() { return session.link.Port != nullptr ? backend.SimulatedBox : nullptr; }

  TempDir dir;
  ScriptedFeedback ui;
  Session session{ui, dir.MakeEnvironment()};
  PortBackend backend;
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
    EXPECT_EQ(backend.SimulatedBox, Box());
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

// The ISA bus as raw I/O sees it: a parallel port's data register is a latch
// at each base in latches; every other address reads 0xFF. Every permission
// asked and every access is recorded.
class BusModel : public RawIo {
 public:
  explicit BusModel(std::vector<uint16_t> latches) : latches_(std::move(latches)) {}
  Lines accesses;

  bool Grant(uint16_t port, unsigned count) override {
    accesses.push_back(Formatted("grant %03X %u", port, count));
    return true;
  }
  uint8_t In(uint16_t port) override {
    const uint8_t value = IsLatch(port) ? data_[port] : 0xFF;
    accesses.push_back(Formatted("in %03X %02X", port, value));
    return value;
  }
  void Out(uint16_t port, uint8_t value) override {
    accesses.push_back(Formatted("out %03X %02X", port, value));
    if (IsLatch(port)) data_[port] = value;
  }

 private:
  bool IsLatch(uint16_t port) const { return std::find(latches_.begin(), latches_.end(), port) != latches_.end(); }
  std::vector<uint16_t> latches_;
  std::map<uint16_t, uint8_t> data_;
};

PortOpeners OpenersAnswering(PpdevResult result, BusModel& bus) {
  PortOpeners openers;
  openers.Ppdev = [result](const PpdevPort::Where&, uint16_t, std::unique_ptr<PortIo>&) { return result; };
  openers.Raw = &bus;
  return openers;
}

// Raw I/O, as root may use it: only where ppdev cannot serve the port at all,
// and only on a parallel port. A busy port is someone else's; a serial port
// at 0x3F8 or 0x2F8 passes the settings rule but is never touched.
TEST_F(PortAccessTest, RawIoOnlyOnAParallelPortThatPpdevCannotServe) {
  struct Case {
    const char* name;
    const char* port;
    PpdevResult ppdev;
    std::vector<uint16_t> latches;
    bool reported;  // the kernel lists a parallel port at the address
    bool raw;       // raw I/O serves the port
    std::string reason;
    Lines accesses;
  };
  const std::string device = dir.Path() + "dev/parport0";
  const std::string notReported = "Das System meldet an dieser Adresse keinen Parallelport.";
  // The extended control register is looked for first (none answers here),
  // then, at a base the kernel does not report, the data register must hold
  // both patterns.
  const Lines ecr = {"grant 378 3", "grant 77A 1", "out 37A 0D", "in 77A FF", "in 77A FF", "out 37A 01"};
  auto after = [&ecr](const Lines& more) {
    Lines all = ecr;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  const Case cases[] = {
      {"busy", "378", PpdevResult::kBusy, {0x378}, true, false,
       "'" + device + "' ist von einem anderen Treiber oder Programm belegt.", {}},
      {"serial port 1", "3F8", PpdevResult::kNotReported, {0x3F8}, false, false, notReported, {}},
      {"serial port 2", "2F8", PpdevResult::kNotReported, {0x2F8}, false, false, notReported, {}},
      {"disk controller", "3F0", PpdevResult::kNotReported, {0x3F0}, false, false, notReported, {}},
      {"standard base, nothing there", "378", PpdevResult::kNotReported, {}, false, false, notReported,
       after({"in 378 FF", "out 378 AA", "in 378 FF", "out 378 55", "in 378 FF", "out 378 FF"})},
      {"standard base with a parallel port", "378", PpdevResult::kNotReported, {0x378}, false, true, "",
       after({"in 378 00", "out 378 AA", "in 378 AA", "out 378 55", "in 378 55", "out 378 00"})},
      {"reported port without ppdev", "378", PpdevResult::kNoDevice, {}, true, true, "", ecr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir.Path() + "proc");
    if (c.reported) ReportParport(session.environment, "parport0", std::to_string(std::stoul(c.port, nullptr, 16)) + "\t1912\n");
    BusModel bus(c.latches);
    session.environment.RawPortsAllowed = true;
    session.DemoMode = false;
    ui.calls.clear();
    dir.Write("KORVEX.INI", std::string("[Hardware]\nMessageBeap=0\nPortAdress=") + c.port + "\n[Simulator]\nEnabled=0\n");
    LoadSettings(session);
    ObtainPortAccess(session, backend, OpenersAnswering(c.ppdev, bus));
    EXPECT_EQ(bus.accesses, c.accesses);
    EXPECT_EQ(session.DemoMode, !c.raw);
    EXPECT_EQ(session.link.Port != nullptr, c.raw);
    EXPECT_EQ(ui.calls, c.raw ? Lines{} : Lines{"PlainNotice " + NoAccessNotice(c.reason, c.port)});
  }
}

// A raw port whose address is changed in the preferences follows it only to
// another parallel port: the serial port at 0x3F8 reads as an empty bus and
// takes no writes.
TEST_F(PortAccessTest, RawIoDoesNotFollowTheAddressToASerialPort) {
  BusModel bus({0x378, 0x3F8});
  session.environment.RawPortsAllowed = true;
  dir.Write("KORVEX.INI", "[Hardware]\nMessageBeap=0\n[Simulator]\nEnabled=0\n");
  LoadSettings(session);
  ObtainPortAccess(session, backend, OpenersAnswering(PpdevResult::kNotReported, bus));
  ASSERT_NE(session.link.Port, nullptr);
  bus.accesses.clear();
  session.settings.SetPortAdress(0x3F8);
  session.link.Port->Out(0x3F8, 0x41);
  session.link.Port->Out(0x3FA, 0x0C);
  EXPECT_EQ(session.link.Port->In(0x3F8), 0xFF);
  EXPECT_EQ(session.link.Port->In(0x3F9), 0xFF);
  EXPECT_TRUE(bus.accesses.empty()) << bus.accesses.front();
  EXPECT_TRUE(ui.calls.empty());
}

// The system's detection as start-up meets it: its notices in order, Demo
// mode without any port opened when the driver is missing, the name text
// last and only with DebugNT 1; OsKind reaches the session and the priority.
// The simulated box asks for no driver.
TEST_F(PortAccessTest, SystemDetectionDecidesDemoModeBeforeAnyPortIsOpened) {
  struct Case {
    const char* name;
    const char* ini;
    SystemDetection detection;
    bool portNeeded;
    bool demo;
    bool simulated;
    Lines calls;
  };
  const SystemDetection driverMissing{7, "Microsoft® Windows XP(TM) ", true, true, {"'giveio.sys' Driver started !", "'giveio.sys' Devicetreiber konnte nicht geladen werden\n"}};
  const SystemDetection noManager{6, "Microsoft® Windows 2000(TM) ", false, true, {"Keine Verbindung"}};
  const SystemDetection granted{8, "Microsoft® Windows Server 2003(TM) ", true, false, {}};
  const Case cases[] = {
      {"driver missing, DebugNT 1", "[Hardware]\nDebugNT=1\n[Simulator]\nEnabled=0\n", driverMissing, true, true, false,
       {"PlainNotice 'giveio.sys' Driver started !", "PlainNotice 'giveio.sys' Devicetreiber konnte nicht geladen werden\n",
        "PlainNotice Microsoft® Windows XP(TM) "}},
      {"no service manager", "[Hardware]\nDebugNT=1\n[Simulator]\nEnabled=0\n", noManager, true, true, false,
       {"PlainNotice Keine Verbindung"}},
      {"simulated box, DebugNT 0", "[Simulator]\nEnabled=1\n", granted, false, false, true, {}},
      {"simulated box, DebugNT 1", "[Hardware]\nDebugNT=1\n[Simulator]\nEnabled=1\n", granted, false, false, true,
       {"PlainNotice Microsoft® Windows Server 2003(TM) "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BusModel bus({0x378});
    PortOpeners openers = OpenersAnswering(PpdevResult::kNotReported, bus);
    std::vector<std::pair<int, bool>> asked;
    openers.DetectSystem = [&c, &asked](int debugNt, bool portNeeded) {
      asked.emplace_back(debugNt, portNeeded);
      return c.detection;
    };
    session.environment.RawPortsAllowed = true;
    session.DemoMode = false;
    ui.calls.clear();
    dir.Write("KORVEX.INI", std::string("[Hardware]\nMessageBeap=0\n") + c.ini);
    LoadSettings(session);
    ObtainPortAccess(session, backend, openers);
    EXPECT_EQ(ui.calls, c.calls);
    EXPECT_EQ(asked, (std::vector<std::pair<int, bool>>{{session.settings.DebugNT, c.portNeeded}}));
    EXPECT_EQ(session.DemoMode, c.demo);
    EXPECT_EQ(session.OsKind, c.detection.OsKind);
    EXPECT_EQ(session.priority.OsKind, c.detection.OsKind);
    EXPECT_EQ(Box() != nullptr, c.simulated);
    EXPECT_EQ(session.link.Port == nullptr, c.demo);
    if (c.demo) {
      EXPECT_EQ(bus.accesses, Lines{});
    }
  }
}

}  // namespace

}  // namespace zevode
