#include <gtest/gtest.h>

#include "support/ExchangeRecorder.h"
#include "support/ExpectedTraces.h"
#include "support/LinkFixture.h"
#include "support/PageWriter.h"
#include "app/CommandFrame.h"
#include "app/MainDialog.h"
#include "devices/DeviceLibrary.h"
#include "app/DeviceSelection.h"
#include "ops/BlankCheck.h"
#include "link/LinkCommandScope.h"
#include "link/ProgrammerCommands.h"
#include "sim/ModelChip.h"
#include "support/ShippedData.h"
#include "support/PoweredDown.h"

namespace zevode {

// The programmer commands against the simulated box with the datasheet chip
// models: the two are written independently, so agreement here shows that
// the address mapping, the power sequences and the chips fit together.

namespace {

// A telltale pattern that differs within every 256-byte page and between pages.
uint8_t Pattern(uint32_t address) {
  return static_cast<uint8_t>((address * 7) ^ (address >> 8) ^ (address >> 16) ^ 0x5A);
}

class ShippedChipsTest : public LinkFixture {};

TEST_F(ShippedChipsTest, EveryChipWithADatasheetModelReadsBackWhatTheModelHolds) {
  dir.Write("EEP_LIST.CSV", ReadWholeFile(ShippedDataPath("EEP_LIST.CSV")));
  ASSERT_EQ(FillManufacturerList(session), 0);
  const std::vector<std::string> manufacturers = ui.ListTexts(ControlId::kManufacturerList);
  int checked = 0;
  for (size_t m = 0; m < manufacturers.size(); ++m) {
    session.settings.ManufIndex = static_cast<int>(m);
    ASSERT_EQ(FillDeviceList(session), 0);
    const std::vector<std::string> chips = ui.ListTexts(ControlId::kDeviceList);
    for (size_t d = 0; d < chips.size(); ++d) {
      session.settings.DeviceIndex = static_cast<int>(d);
      ASSERT_EQ(LoadSelectedDevice(session), 0);
      const ChipDatasheet* model = FindChipDatasheet(session.device.ChipName);
      if (model == nullptr) continue;
      SCOPED_TRACE(session.device.ChipName);
      ++checked;
      EXPECT_EQ(session.device.Package, model->Package);
      EXPECT_EQ(session.device.MemorySize, model->Size);

      ProgrammerBox& box = PlugBox();
      auto chip = std::make_unique<ModelChip>(*model);
      ModelChip& inserted = *chip;
      std::vector<uint8_t> contents(model->Size);
      for (uint32_t a = 0; a < model->Size; ++a) contents[a] = Pattern(a);
      inserted.SetContents(contents);
      box.InsertChip(std::move(chip));

      LinkCommandScope command(session.link);
      EnterIdle(session);
      PowerUp(session);
      session.files.ChipAddress = 0;
      InvalidateAddressCache(session);
      StartReading(session);
      uint32_t wrong = 0;
      uint32_t firstWrong = 0;
      for (uint32_t a = 0; a < model->Size; ++a) {
        if (ReadByteAt(session, a) != contents[a] && wrong++ == 0) firstWrong = a;
      }
      EndReading(session);
      PowerDown(session);
      EXPECT_EQ(wrong, 0u) << "first at 0x" << std::hex << firstWrong;
      EXPECT_EQ(inserted.Contents(), contents);  // reading wrote nothing
      EXPECT_TRUE(inserted.Violations().empty());
      EXPECT_FALSE(session.link.LinkFailed);
      ExpectPoweredDown(box);
    }
  }
  EXPECT_GE(checked, 10);
  EXPECT_TRUE(ui.Notices().empty());
}

// "Leertest" from the button, as a user starts it: settings file, library,
// simulated box with a chip built from the selected record.
class BlankCheckCommandTest : public ::testing::Test {
 protected:
  void Start(const std::string& simulator) {
    dir.Write("KORVEX.INI", "[Hardware]\nMessageBeap=0\n[Simulator]\nEnabled=1\n" + simulator);
    dir.Write("EEP_LIST.CSV", ":Atmel;Y\nAT28C256;DIP28;0;5000;10000;20000;32768;64;3;3;Y\n");
    dialog.OnInitDialog();
    ui.calls.clear();
  }
  ProgrammerBox& Box() { return *session.backend.SimulatedBox; }
  ModelChip& Chip() { return static_cast<ModelChip&>(*Box().Chip()); }

  TempDir dir;
  ScriptedUi ui;
  WindowSession session{ui, dir.MakeEnvironment()};
  MainDialog dialog{session};
};

const std::string kHeader =
    "*** AT28C256 ***\n\n*** EEPROM Leertest  ***\n\nAnzahl Bytes: 32768 (0x8000)\n\n"
    "EEPROM in Sockel 1 einsetzen !!\nBündig am unteren Ende, Nase zeigt zum Hebel";

TEST_F(BlankCheckCommandTest, FreshSimulatedChipIsBlank) {
  Start("Chip=auto\n");
  dialog.OnButton(ControlId::kBlankCheckButton);
  EXPECT_EQ(ui.Notices(), (std::vector<std::string>{kHeader, "Baustein ist leer"}));
  EXPECT_EQ(ui.CallsStartingWith("MessageBox[OKCancel]").size(), 1u);
  EXPECT_EQ(Chip().Datasheet().Name, "AT28C256");
  EXPECT_TRUE(Chip().Violations().empty());
  ExpectPoweredDown(Box());
  EXPECT_EQ(ui.texts[ControlId::kStatusLine], "Warte auf Eingaben");
  EXPECT_FALSE(ui.enabled[ControlId::kCancelButton]);
  EXPECT_FALSE(ui.companionExists);
}

TEST_F(BlankCheckCommandTest, ImageWithOneWrittenByteShowsItsDifference) {
  std::string image(32768, '\xFF');
  image[10] = '\x7F';
  dir.Write("chip.bin", image);
  Start("Chip=auto\nImage=chip.bin\n");
  dialog.OnButton(ControlId::kBlankCheckButton);
  EXPECT_EQ(ui.Notices(), (std::vector<std::string>{
                              kHeader, "Blank Check Fehler\nAdresse 10\nByte 0xFF\nGelesen 0x7F"}));
  EXPECT_EQ(Chip().Contents()[10], 0x7F);
  ExpectPoweredDown(Box());
  // Switching the supply off wrote the contents back unchanged.
  EXPECT_EQ(dir.Read("chip.bin"), image);
}

TEST_F(BlankCheckCommandTest, NamedModelStaysWhateverTheSelection) {
  Start("Chip=AT28C64\n");
  dialog.OnButton(ControlId::kBlankCheckButton);
  // The library says 32 KB, the socket holds an 8 KB chip: its address
  // lines repeat, and the erased chip still reads blank.
  EXPECT_EQ(Chip().Datasheet().Name, "AT28C64");
  EXPECT_EQ(ui.Notices().back(), "Baustein ist leer");
}

// A dead link frees the window: "Leertest" through the command frame, the
// box paced as a real port (1 us per port access) and unplugged while the
// chip is read. The first time-out waits its full TimeOut; everything after
// it (the end of reading and the whole power-down, each exchange still
// made) takes well under a second, and the user hears of it once.
class DeadLinkTest : public LinkFixture {
 protected:
  DeadLinkTest() {
    dir.Write("EEP_LIST.CSV", ":Atmel;Y\nAT28C16;DIP24;12000;5000;1000;10000;2048;1;0;0;Y\n");
    session.settings.ManufIndex = 0;
    session.settings.DeviceIndex = 0;
    session.settings.TimeOut = 100000;  // a tenth of a second per full wait
  }
  void RunBlankCheck() { RunCommand(session, BlankCheck, 0); }
};

TEST_F(DeadLinkTest, AfterATimeOutTheCommandEndsWithinASecondWithThePowerDownAttempted) {
  // Where the fifth bar step falls, counted on a healthy box.
  ProgrammerBox& healthy = PlugBox();
  session.backend.SimulatedBox = &healthy;  // the frame builds the chip for the record
  uint64_t exchangesAtFifthStep = 0;
  int pumps = 0;
  ui.onPump = [&] {
    if (++pumps == 5) exchangesAtFifthStep = healthy.Exchanges();
  };
  RunBlankCheck();
  ASSERT_EQ(ui.Notices().back(), kChipIsBlank);
  ASSERT_GT(exchangesAtFifthStep, 0u);

  BoxConfig config;
  config.Speed = BoxSpeed::kReal;
  config.AccessMicroseconds = 1;
  config.KeepTrace = false;
  config.Fault = *ParseBoxFault("unplug-after=" + std::to_string(exchangesAtFifthStep));
  ProgrammerBox& dying = PlugBox(config);
  session.backend.SimulatedBox = &dying;
  auto recorder = std::make_unique<ExchangeRecorder>(std::move(session.link.Port), 0x378);
  ExchangeRecorder& attempts = *recorder;
  session.link.Port = std::move(recorder);
  uint64_t timeOutAt = 0;
  ui.onMessageBox = [&](const std::string& text) {
    if (text == kTimeOutMessage) timeOutAt = dying.ClockMicroseconds();
  };
  ui.onPump = nullptr;
  ui.calls.clear();

  RunBlankCheck();

  ASSERT_TRUE(dying.Unplugged());
  ASSERT_GT(timeOutAt, 0u);
  const uint64_t afterTimeOut = dying.ClockMicroseconds() - timeOutAt;
  RecordProperty("microseconds_after_time_out", std::to_string(afterTimeOut));
  EXPECT_LT(afterTimeOut, 1000000u);
  EXPECT_EQ(ui.Notices().size(), 2u);
  EXPECT_EQ(ui.Notices().back(), kTimeOutMessage);
  // The whole power-down was sent; its settling wait gives up at its first tick.
  const Trace powerDown = VoltageShift(100, 0, 0xC0) +
                          Trace{{8, 0x00}, {8, 0x00}, {0, 0x00}, {6, 0x00}, {2, 0x00}, {10, 0x00}} +
                          VoltageShift(0, 0, 0xC0) + Trace{{4, 0x00}, {4, 0x20}};
  ASSERT_GE(attempts.attempted.size(), powerDown.size());
  EXPECT_EQ(Trace(attempts.attempted.end() - static_cast<long>(powerDown.size()), attempts.attempted.end()),
            powerDown);
  EXPECT_EQ(ui.texts[ControlId::kStatusLine], "Warte auf Eingaben");
}

// A page split by a preemption, as a programming run meets it: the page is
// written and polled as the programming algorithm does, three times, and
// none of the attempts completes, so the run can only end in its time-limit
// question, never in success. The chip holds the page's first byte only.
// A stall shorter than the load window does no harm, and neither, by luck,
// does one longer than the write cycle: the rest then makes a load of its own.
class SplitPageTest : public LinkFixture {};

TEST_F(SplitPageTest, APreemptedPageNeverCompletes) {
  struct Case {
    const char* fault;
    int completedAttempts;  // of three
    uint32_t bytesStored;   // of the 64
  };
  const Case cases[] = {{"none", 3, 64}, {"preempt=100", 3, 64}, {"preempt=500", 0, 1}, {"preempt=5000", 0, 1},
                          {"preempt=20000", 3, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    session.device = DeviceRecord{};
    session.device.ChipName = "AT28C256";
    session.device.Package = 28;
    session.device.VccCode = 100;
    session.device.MemorySize = 32768;
    session.device.Pagesize = 64;
    session.device.ProgramLoops = TimerTicks(10000, 85);
    BoxConfig config;
    config.Fault = *ParseBoxFault(c.fault);
    ProgrammerBox& box = PlugBox(config);
    auto owned = std::make_unique<ModelChip>(*FindChipDatasheet("AT28C256"));
    ModelChip& chip = *owned;
    box.InsertChip(std::move(owned));

    std::vector<uint8_t> page(64);
    for (uint32_t i = 0; i < page.size(); ++i) page[i] = static_cast<uint8_t>(0x40 + i);
    LinkCommandScope command(session.link);
    EnterIdle(session);
    PowerUp(session);
    PageWriter writer(session);
    int completed = 0;
    for (int attempt = 0; attempt < 3; ++attempt) completed += writer.Write(0x0100, page) ? 1 : 0;
    PowerDown(session);

    EXPECT_EQ(completed, c.completedAttempts);
    uint32_t stored = 0;
    for (uint32_t i = 0; i < page.size(); ++i) stored += chip.Contents()[0x100 + i] == page[i] ? 1 : 0;
    EXPECT_EQ(stored, c.bytesStored);
    EXPECT_EQ(chip.Contents()[0x100], 0x40);
    EXPECT_TRUE(chip.Violations().empty());
    EXPECT_FALSE(session.link.LinkFailed);
  }
  EXPECT_TRUE(ui.Notices().empty());
}

}  // namespace

}  // namespace zevode
