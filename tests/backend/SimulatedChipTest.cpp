#include "backend/SimulatedChip.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/PortAccess.h"
#include "base/StatusCode.h"
#include "devices/DeviceLibrary.h"
#include "support/ChildProcess.h"
#include "support/ChipLogText.h"
#include "support/SocketDriver.h"
#include "session/Session.h"
#include "sim/ModelChip.h"
#include "sim/ProgrammerBox.h"
#include "support/ScriptedFeedback.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

DeviceRecord Device(const char* name, int package, uint32_t size, uint32_t page, int prot, uint8_t vppCode = 0,
                    uint32_t erase = 0) {
  DeviceRecord device;
  device.ChipName = name;
  device.Package = package;
  device.MemorySize = size;
  device.Pagesize = page;
  device.ProtEn = prot;
  device.ProtDis = prot;
  device.VccCode = 100;
  device.VccMillivolts = 5000;
  device.VppCode = vppCode;
  device.VppMillivolts = vppCode * 100u;
  device.Method = ChipMethodOf(name, vppCode);
  device.Programtime = 10000;
  device.Erasetime = erase;
  return device;
}

class SimulatedChipTest : public ::testing::Test {
 protected:
  void UseBox(const std::string& chip, const std::string& image = "sim-chip.bin", const std::string& log = "") {
    BoxConfig config;
    config.Chip = chip;
    config.Image = image;
    config.Log = log;
    auto box = std::make_unique<ProgrammerBox>(config);
    backend.SimulatedBox = box.get();
    session.link.Port = std::move(box);
    session.settings.IniPath = dir.File("KORVEX.INI");
  }
  ModelChip* Socket() { return dynamic_cast<ModelChip*>(backend.SimulatedBox->Chip()); }

  TempDir dir;
  ScriptedFeedback ui;
  Session session{ui, dir.MakeEnvironment()};
  PortBackend backend;
};

// Valid library lines with sizes beyond what the socket can address: the
// simulated chip holds what the box's 20 address lines reach (1 MB), and its
// page is never larger than the chip.
// The library refuses a size beyond what the package reaches; a record that
// holds one all the same must not make the simulator run away.
TEST_F(SimulatedChipTest, ASimulatedChipIsSizedByWhatTheSocketAddresses) {
  struct Case {
    int package;
    uint32_t memorySize;
    uint32_t pagesize;
    uint32_t programtime;
    uint32_t size;
    uint32_t page;
  };
  const Case cases[] = {
      {32, 0x80000000, 0x80000000, 0, 0x100000, 0x100000},
      {32, 0xFFFFFFFF, 64, 0, 0x100000, 64},
      {32, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0x100000, 0x100000},
      {32, 0x100000, 0xC0000, 0, 0x100000, 0x80000},
      {28, 32768, 64, 10000, 32768, 64},
  };
  UseBox("auto", "");
  session.settings.TimeBaseKorr = 85;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "DIP" << c.package << " " << c.memorySize << " " << c.pagesize);
    session.device = Device("C", c.package, c.memorySize, c.pagesize, 0);
    session.device.Programtime = c.programtime;
    // An endless loop or a runaway allocation kills the child, not the test.
    const int result = RunInChild(WithinMemoryAndTime(1L << 30, 10), [&] {
      PrepareSimulatedChip(session, backend.SimulatedBox);
      const ModelChip* chip = Socket();
      if (chip == nullptr) return 3;
      if (chip->Datasheet().Size == c.size && chip->Datasheet().PageSize == c.page) return 0;
      std::fprintf(stderr, "size %u, page %u\n", chip->Datasheet().Size, chip->Datasheet().PageSize);
      return 1;
    });
    EXPECT_EQ(result, 0);
  }
  EXPECT_TRUE(ui.Notices().empty());
}

TEST_F(SimulatedChipTest, AutoKeepsAChipBuiltFromAnEqualRecordAndReplacesAnyOther) {
  UseBox("auto");
  session.device = Device("AT28C256", 28, 32768, 64, 3);
  PrepareSimulatedChip(session, backend.SimulatedBox);
  ModelChip* first = Socket();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Datasheet().Size, 32768u);
  first->SetProtected(true);

  PrepareSimulatedChip(session, backend.SimulatedBox);  // the same record again: the chip stays as it is
  EXPECT_EQ(Socket(), first);
  EXPECT_TRUE(Socket()->Protected());

  session.device = Device("AT28C010", 32, 131072, 128, 3);
  PrepareSimulatedChip(session, backend.SimulatedBox);
  ASSERT_NE(Socket(), nullptr);
  EXPECT_NE(Socket(), first);
  EXPECT_EQ(Socket()->Datasheet().Package, 32);

  session.device.Programtime = 5000;  // one value differs: another chip
  ModelChip* second = Socket();
  PrepareSimulatedChip(session, backend.SimulatedBox);
  EXPECT_NE(Socket(), second);

  session.device.Package = 40;  // no package the socket takes: it stays empty
  PrepareSimulatedChip(session, backend.SimulatedBox);
  EXPECT_EQ(backend.SimulatedBox->Chip(), nullptr);
}

TEST_F(SimulatedChipTest, ANamedModelIsInsertedOnceWhateverTheSelection) {
  UseBox("W29C020-90");
  session.device = Device("AT28C16", 24, 2048, 1, 0);
  PrepareSimulatedChip(session, backend.SimulatedBox);
  ModelChip* chip = Socket();
  ASSERT_NE(chip, nullptr);
  EXPECT_EQ(chip->Datasheet(), *FindChipDatasheet("W29C020"));
  session.device = Device("AT28C256", 28, 32768, 64, 3);
  PrepareSimulatedChip(session, backend.SimulatedBox);
  EXPECT_EQ(Socket(), chip);

  UseBox("NoSuchChip");  // unknown: built from the record, as with auto
  PrepareSimulatedChip(session, backend.SimulatedBox);
  ASSERT_NE(Socket(), nullptr);
  EXPECT_EQ(Socket()->Datasheet().Name, "AT28C256");
}

TEST_F(SimulatedChipTest, ARelativeImageLivesBesideTheSettingsFile) {
  dir.Write("sim-chip.bin", std::string(4, '\x42'));
  UseBox("auto");
  session.device = Device("AT28C16", 24, 2048, 1, 0);
  PrepareSimulatedChip(session, backend.SimulatedBox);
  ASSERT_NE(Socket(), nullptr);
  EXPECT_EQ(Socket()->Contents()[3], 0x42);
  EXPECT_EQ(Socket()->Contents()[4], 0xFF);
  SocketDriver drive(*backend.SimulatedBox, 24, 2048);
  drive.PowerUp();
  drive.CommandWrite(0x7FF, 0x00);
  drive.Wait(10100);
  drive.PowerDown();
  const std::string saved = dir.Read("sim-chip.bin");
  ASSERT_EQ(saved.size(), 2048u);
  EXPECT_EQ(saved[0x7FF], '\0');
}

// An image edited while the chip is out of supply is what the chip holds at
// the next power-up; a chip whose cells did not change writes nothing.
TEST_F(SimulatedChipTest, TheImageIsReadAgainWhenItChangedAndWrittenOnlyWhenTheChipDid) {
  dir.Write("sim-chip.bin", std::string(4, '\x42'));
  UseBox("auto");
  session.device = Device("AT28C16", 24, 2048, 1, 0);
  PrepareSimulatedChip(session, backend.SimulatedBox);
  SocketDriver drive(*backend.SimulatedBox, 24, 2048);
  // A blank check: the cells stay, the image is not written.
  drive.PowerUp();
  EXPECT_EQ(drive.ReadAt(3), 0x42);
  drive.PowerDown();
  EXPECT_EQ(dir.Read("sim-chip.bin"), std::string(4, '\x42'));
  // Edited by hand, shorter than before.
  dir.Write("sim-chip.bin", "\x11\x22");
  drive.PowerUp();
  EXPECT_EQ(drive.ReadAt(0), 0x11);
  EXPECT_EQ(drive.ReadAt(3), 0xFF);
  drive.CommandWrite(0x7FF, 0x00);
  drive.Wait(10100);
  drive.PowerDown();
  std::string expected = "\x11\x22" + std::string(2045, '\xFF') + std::string(1, '\0');
  EXPECT_EQ(dir.Read("sim-chip.bin"), expected);
  // Edited again, the same size: still seen.
  expected[1] = '\x33';
  dir.Write("sim-chip.bin", expected);
  drive.PowerUp();
  EXPECT_EQ(drive.ReadAt(1), 0x33);
  drive.PowerDown();
  // Removed: the chip is erased, and stays without an image until it changes.
  ::unlink(dir.File("sim-chip.bin").c_str());
  drive.PowerUp();
  EXPECT_EQ(drive.ReadAt(0x7FF), 0xFF);
  drive.PowerDown();
  EXPECT_FALSE(dir.Exists("sim-chip.bin"));
  EXPECT_TRUE(ui.Notices().empty());
}

TEST_F(SimulatedChipTest, AnImageThatIsNoRegularFileIsNeverReadNorWritten) {
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> make;
  };
  const Case cases[] = {
      {"a directory", [](const TempDir& d) { ::mkdir(d.File("image").c_str(), 0755); }},
      {"a link to a device", [](const TempDir& d) { ::symlink("/dev/zero", d.File("image").c_str()); }},
      {"a FIFO", [](const TempDir& d) { ::mkfifo(d.File("image").c_str(), 0644); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir place;
    c.make(place);
    const std::string image = place.File("image");
    struct stat before {};
    ASSERT_EQ(::lstat(image.c_str(), &before), 0);
    ui.calls.clear();
    UseBox("auto", image);
    session.device = Device("AT28C16", 24, 2048, 1, 0);
    PrepareSimulatedChip(session, backend.SimulatedBox);
    EXPECT_EQ(ui.Notices(), std::vector<std::string>{"Abbild in 'KORVEX.INI' ist keine gewöhnliche Datei:\n"
                                                     "[Simulator] Image=" + image + "\n\n"
                                                     "Der Baustein beginnt gelöscht und wird nicht gespeichert."});
    ASSERT_NE(Socket(), nullptr);
    EXPECT_EQ(Socket()->Contents(), std::vector<uint8_t>(2048, 0xFF));
    SocketDriver drive(*backend.SimulatedBox, 24, 2048);
    drive.PowerUp();
    drive.CommandWrite(0x10, 0x5A);
    drive.Wait(10100);
    drive.PowerDown();
    EXPECT_EQ(Socket()->Contents()[0x10], 0x5A);
    struct stat after {};
    ASSERT_EQ(::lstat(image.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_FALSE(place.Exists("image.new"));
  }
}

// The chip's log goes on where the last run left it, a whole line per event;
// a log that is no regular file is refused with a notice and never opened, so
// a FIFO does not stop the box.
TEST_F(SimulatedChipTest, TheLogIsAppendedLineByLineAndOnlyToARegularFile) {
  dir.Write("box.log", "12 us supply on\n");
  UseBox("auto", "sim-chip.bin", dir.File("box.log"));
  session.device = Device("AT28C16", 24, 2048, 1, 0);
  PrepareSimulatedChip(session, backend.SimulatedBox);
  EXPECT_TRUE(ui.Notices().empty());
  SocketDriver drive(*backend.SimulatedBox, 24, 2048);
  drive.PowerUp();
  drive.PowerDown();
  EXPECT_EQ(ChipLogEvents(dir.Read("box.log")), (std::vector<std::string>{"supply on", "supply on", "supply off"}));
  EXPECT_EQ(dir.Read("box.log").substr(0, 16), "12 us supply on\n");
  EXPECT_EQ(dir.Read("box.log").back(), '\n');

  TempDir place;
  ASSERT_EQ(::mkfifo(place.File("fifo").c_str(), 0644), 0);
  UseBox("auto", "sim-chip.bin", place.File("fifo"));
  PrepareSimulatedChip(session, backend.SimulatedBox);
  EXPECT_EQ(ui.Notices().back(), "Protokoll in 'KORVEX.INI' ist keine gewöhnliche Datei:\n"
                                  "[Simulator] Log=" + place.File("fifo") + "\n\nEs wird kein Protokoll geschrieben.");
  SocketDriver again(*backend.SimulatedBox, 24, 2048);
  again.PowerUp();
  again.PowerDown();
  struct stat fifo {};
  ASSERT_EQ(::lstat(place.File("fifo").c_str(), &fifo), 0);
  EXPECT_TRUE(S_ISFIFO(fifo.st_mode));
}

// The image is written as a saved file is: never through a name that someone
// placed beside it.
TEST_F(SimulatedChipTest, TheImageIsNotWrittenThroughALinkBesideIt) {
  dir.Write("victim.bin", "precious");
  ASSERT_EQ(::symlink(dir.File("victim.bin").c_str(), dir.File("sim-chip.bin.new").c_str()), 0);
  UseBox("auto");
  session.device = Device("AT28C16", 24, 2048, 1, 0);
  PrepareSimulatedChip(session, backend.SimulatedBox);
  SocketDriver drive(*backend.SimulatedBox, 24, 2048);
  drive.PowerUp();
  drive.CommandWrite(0, 0x00);
  drive.Wait(10100);
  drive.PowerDown();
  EXPECT_EQ(dir.Read("victim.bin"), "precious");
  EXPECT_EQ(dir.Read("sim-chip.bin"), std::string(1, '\0') + std::string(2047, '\xFF'));
}

TEST_F(SimulatedChipTest, ChipsBuiltFromRecordsTakeTheRecordsValues) {
  struct Case {
    DeviceRecord device;
    ChipFamily family;
    PinOut pins;
    uint32_t unlockA, loadWindow, commandErase, erase;
    UnloadedBytes unloaded;
    bool factoryProtected;
    PulseInput pulse = PulseInput::kWriteEnable;
  };
  const Case cases[] = {
      {Device("AT28C16", 24, 2048, 1, 0, 120, 10000), ChipFamily::kEeprom, PinOut::kEeprom24, 0, 0, 0, 10000,
       UnloadedBytes::kKept, false},
      {Device("M28C16", 24, 2048, 64, 1), ChipFamily::kEeprom, PinOut::kEeprom24, 0x555, 150, 0, 0,
       UnloadedBytes::kKept, false},
      {Device("AT28C64B", 28, 8192, 64, 2), ChipFamily::kEeprom, PinOut::kEeprom28, 0x1555, 150, 0, 0,
       UnloadedBytes::kKept, false},
      {Device("AT29C010A", 32, 131072, 128, 3, 0, 20000), ChipFamily::kPageFlash, PinOut::kJedec32, 0x5555, 150,
       20000, 0, UnloadedBytes::kUndefined, true},
      {Device("W29C020", 32, 262144, 128, 3, 0, 50000), ChipFamily::kPageFlash, PinOut::kJedec32, 0x5555, 200,
       50000, 0, UnloadedBytes::kErased, true},
      // High-voltage EPROMs with their true pin-outs; 28-pin ones of 32 and
      // 64 KB are programmed on /CE.
      {Device("W27C512", 28, 65536, 1, 0, 140, 100000), ChipFamily::kHighVoltage, PinOut::kEprom28, 0, 0, 0,
       100000, UnloadedBytes::kKept, false, PulseInput::kChipEnable},
      {Device("W27E257", 28, 32768, 1, 0, 140, 100000), ChipFamily::kHighVoltage, PinOut::kEprom28Ce, 0, 0, 0,
       100000, UnloadedBytes::kKept, false, PulseInput::kChipEnable},
      {Device("27C128", 28, 16384, 1, 0, 125, 0), ChipFamily::kHighVoltage, PinOut::kEprom28Pgm, 0, 0, 0, 0,
       UnloadedBytes::kKept, false, PulseInput::kWriteEnable},
      {Device("W27C010", 32, 131072, 1, 0, 140, 100000), ChipFamily::kHighVoltage, PinOut::kJedec32, 0, 0, 0,
       100000, UnloadedBytes::kKept, false, PulseInput::kWriteEnable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.device.ChipName);
    const ChipDatasheet model = DatasheetFromDevice(c.device);
    EXPECT_EQ(model.Family, c.family);
    EXPECT_EQ(model.Pins, c.pins);
    EXPECT_EQ(model.Size, c.device.MemorySize);
    EXPECT_EQ(model.PageSize, c.device.Pagesize);
    EXPECT_EQ(model.UnlockA, c.unlockA);
    EXPECT_EQ(model.LoadWindow, c.loadWindow);
    EXPECT_EQ(model.CommandEraseTime, c.commandErase);
    EXPECT_EQ(model.EraseTime, c.erase);
    EXPECT_EQ(model.Unloaded, c.unloaded);
    EXPECT_EQ(model.FactoryProtected, c.factoryProtected);
    EXPECT_EQ(model.VccMin, 4500u);
    EXPECT_EQ(model.VccMax, 5500u);
    EXPECT_EQ(model.Pulse, c.pulse);
    EXPECT_EQ(model.ProgramVppMin, c.family == ChipFamily::kHighVoltage ? 11500u : 0u);
    EXPECT_EQ(model.ProgramVppMax, c.family == ChipFamily::kHighVoltage ? 13000u : 0u);
  }
}

// A 32-pin high-voltage chip from a record: /PGM on the write-enable line,
// erased with 14 V, programmed only with 12 V through a full 100 us pulse.
TEST_F(SimulatedChipTest, AutoHighVoltageChipFollowsTheProgrammersSequences) {
  UseBox("auto");
  session.device = Device("W27C010", 32, 131072, 1, 0, 140, 100000);
  session.device.Programtime = 100;
  PrepareSimulatedChip(session, backend.SimulatedBox);
  ModelChip* chip = Socket();
  ASSERT_NE(chip, nullptr);
  chip->SetContents(std::vector<uint8_t>(131072, 0xCC));
  SocketDriver drive(*backend.SimulatedBox, 32, 131072);
  drive.PowerUpWithVpp(140);
  drive.ChipEnable(true);
  drive.WriteEnable(true);
  drive.Wait(100000);
  drive.WriteEnable(false);
  drive.ChipEnable(false);
  drive.VppSwitch(false);
  drive.PowerDown();
  EXPECT_EQ(chip->Contents(), std::vector<uint8_t>(131072, 0xFF));

  // Without the programming voltage no pulse programs, however long.
  drive.PowerUp();
  drive.ChipEnable(true);
  drive.PageByte(0x12345, 0x5A);
  drive.Address(0x12346);
  drive.Put(10, 0x00);
  drive.WriteEnable(true);
  drive.Wait(200);
  drive.WriteEnable(false);
  drive.ChipEnable(false);
  EXPECT_EQ(drive.ReadAt(0x12345), 0xFF);
  EXPECT_EQ(drive.ReadAt(0x12346), 0xFF);
  drive.PowerDown();

  // With 12 V: a pulse of the full 100 us takes, a short one does not.
  drive.PowerUpWithVpp(120);
  drive.ChipEnable(true);
  drive.PageByte(0x12345, 0x5A);
  drive.Address(0x12346);
  drive.Put(10, 0xA5);
  drive.WriteEnable(true);
  drive.Wait(100);
  drive.WriteEnable(false);
  drive.ChipEnable(false);
  drive.VppSwitch(false);
  EXPECT_EQ(drive.ReadAt(0x12345), 0xFF);
  EXPECT_EQ(drive.ReadAt(0x12346), 0xA5);
  drive.PowerDown();
  EXPECT_TRUE(chip->Violations().empty());
}

}  // namespace

}  // namespace zevode
