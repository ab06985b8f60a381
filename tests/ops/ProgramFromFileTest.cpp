#include "ops/ProgramFromFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "backend/SimulatedChip.h"
#include "base/Format.h"
#include "base/TimerTicks.h"
#include "files/ChipBuffer.h"
#include "ops/ProgramBlock.h"
#include "sim/ModelChip.h"
#include "support/ExchangeRecorder.h"
#include "support/ExpectedTraces.h"
#include "support/LinkFixtureOf.h"
#include "support/PoweredDown.h"

namespace zevode {

namespace {

using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

// "Brennen"'s work end to end: the data file, the simulated box with a chip
// model in the socket, the notices in order and what the chip holds after.

constexpr uint8_t kTelltale = 0xCC;  // what the chip holds before it is programmed

// A byte that differs between neighbours and between pages.
uint8_t Pattern(uint32_t address) { return static_cast<uint8_t>((address * 7) ^ (address >> 8) ^ 0x5A); }

Bytes PatternBytes(uint32_t count) {
  Bytes bytes(count);
  for (uint32_t a = 0; a < count; ++a) bytes[a] = Pattern(a);
  return bytes;
}

std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string Header(const std::string& chip, const std::string& label, const std::string& count,
                   const std::string& highest) {
  return "*** " + chip + " ***\n\n*** EEPROM programmieren " + label + " ***\n\nAnzahl Bytes: " + count +
         "\n\nHöchste Adresse: " + highest +
         "\n\nEEPROM in Sockel 1 einsetzen !!\nBündig am unteren Ende, Nase zeigt zum Hebel";
}

// The time-limit question for a page that starts at address (six hex digits).
std::string TimeLimitQuestion(const std::string& address) {
  return "Maximale Programmierzeit überschritten \nan Adresse 0x" + address +
         "\n\nEventuell PAGEWRITE und SCHREIBSCHUTZ\ndeaktivieren und noch einmal versuchen !!";
}

// One Intel data record with its checksum, computed here by the record's rule.
std::string IntelRecord(uint16_t address, const uint8_t* data, size_t count) {
  std::string line = Formatted(":%02X%04X00", static_cast<unsigned>(count), static_cast<unsigned>(address));
  unsigned sum = static_cast<unsigned>(count) + (address >> 8) + (address & 0xFF);
  for (size_t i = 0; i < count; ++i) {
    line += Formatted("%02X", static_cast<unsigned>(data[i]));
    sum += data[i];
  }
  return line + Formatted("%02X\r\n", (0x100 - (sum & 0xFF)) & 0xFF);
}

class ProgramFromFileTest : public SessionLinkFixture {
 protected:
  ProgramFromFileTest() : box(PlugBox()) {
    Settings& settings = session.settings;
    settings.PageWrite = 1;
    settings.DeleteTemp = 1;
    settings.Erase = 0;
    settings.WriteProtection = 0;
    settings.Verify = 0;
    settings.TestChecksum = 1;
    ui.onPump = [this] { ++pumps; };
  }

  // A device record as the library makes it from a line (times in
  // microseconds, voltages in millivolts).
  void UseDevice(const char* name, int package, uint32_t size, uint32_t page, uint32_t programtime = 1000,
                 uint32_t erasetime = 0, uint32_t vppMillivolts = 0, int protEn = 0, int protDis = 0) {
    DeviceRecord& device = session.device;
    device = DeviceRecord{};
    device.ChipName = name;
    device.Package = package;
    device.MemorySize = size;
    device.Pagesize = page;
    device.VccMillivolts = 5000;
    device.VccCode = 100;
    device.VppMillivolts = vppMillivolts;
    device.VppCode = static_cast<uint8_t>(vppMillivolts / 100);
    device.Method = ChipMethodOf(name, device.VppCode);
    device.Programtime = programtime;
    device.ProgramLoops = programtime <= 1 ? programtime : TimerTicks(programtime, 85);
    device.Erasetime = erasetime;
    device.EraseLoops = erasetime <= 1 ? erasetime : TimerTicks(erasetime, 85);
    device.ProtEn = protEn;
    device.ProtDis = protDis;
  }

  ModelChip& Insert(const ChipDatasheet& model, uint8_t fill = kTelltale, ChipOptions options = {}) {
    auto chip = std::make_unique<ModelChip>(model, options);
    ModelChip& inserted = *chip;
    inserted.SetContents(Bytes(model.Size, fill));
    box.InsertChip(std::move(chip));
    return inserted;
  }
  // A box of its own (a fault, another pace) with the named chip model in
  // its socket, holding `fill`; the box is then `plugged`.
  ModelChip& PlugBoxWithChip(const BoxConfig& config, const char* name, uint8_t fill = kTelltale) {
    plugged = &PlugBox(config);
    const ChipDatasheet& model = *FindChipDatasheet(name);
    auto chip = std::make_unique<ModelChip>(model);
    ModelChip& inserted = *chip;
    inserted.SetContents(Bytes(model.Size, fill));
    plugged->InsertChip(std::move(chip));
    return inserted;
  }
  // The chip that the current device record describes.
  ModelChip& InsertChip(uint8_t fill = kTelltale, ChipOptions options = {}) {
    return Insert(DatasheetFromDevice(session.device), fill, options);
  }

  void UseFile(const std::string& name, const std::string& content) {
    dir.Write(name, content);
    session.settings.LastFilePath = dir.File(name);
    session.settings.LastFileName = name;
  }

  StatusCode Run() {
    ui.calls.clear();
    pumps = 0;
    return ProgramFromFile(session);
  }

  // After every run: everything off, nothing the chip would not survive.
  void ExpectCleanEnd(const ModelChip& chip) {
    ExpectPoweredDown(box);
    EXPECT_FALSE(chip.Supplied());
    EXPECT_TRUE(chip.Violations().empty());
    const Lines positions = ui.CallsStartingWith("SetProgressPosition");
    if (!positions.empty()) {
      EXPECT_EQ(positions.back(), "SetProgressPosition 0");
    }
  }

  static Bytes Expected(uint32_t size, const Bytes& data, uint32_t at = 0, uint32_t writtenTo = 0) {
    Bytes expected(size, kTelltale);
    std::fill(expected.begin() + at, expected.begin() + std::max(writtenTo, at), 0xFF);
    std::copy(data.begin(), data.end(), expected.begin() + at);
    return expected;
  }

  ProgrammerBox& box;
  ProgrammerBox* plugged = nullptr;
  int pumps = 0;
};

TEST_F(ProgramFromFileTest, BinaryFilesOfOneAndTwoBlocksAndTheSizeLimit) {
  struct Case {
    const char* name;
    int package;
    uint32_t chipSize;
    uint32_t page;
    uint32_t fileSize;
    StatusCode result;
    Lines notices;
    uint32_t writtenTo;  // cells up to here are the file's, then 0xFF; the telltale above
    bool growsDuringHeader = false;  // as many bytes again appended while the header box shows
  };
  const Case cases[] = {
      {"exactly MemorySize", 28, 32768, 64, 32768, kOk,
       {Header("CHIP", "(BIN)", "32768 (0x8000)", "32767 (0x7FFF)")}, 32768},
      {"one byte more, refused before the header", 28, 32768, 64, 32769, kFileError,
       {"Zuviele Daten für diesen Baustein !"}, 0},
      {"65,536 bytes: one block", 32, 131072, 128, 65536, kOk,
       {Header("CHIP", "(BIN)", "65536 (0x10000)", "65535 (0xFFFF)")}, 65536},
      // The second block holds one byte; its page is written whole, 0xFF beyond.
      {"65,537 bytes: two blocks", 32, 131072, 128, 65537, kOk,
       {Header("CHIP", "(BIN)", "65537 (0x10001)", "65536 (0x10000)")}, 65536 + 128},
      {"one byte", 28, 32768, 64, 1, kOk, {Header("CHIP", "(BIN)", "1 (0x1)", "0 (0x0)")}, 64},
      // A file that grows while the header box shows is written as it was
      // measured and announced; past the chip its new bytes would wrap onto
      // the first cells.
      {"grown past the chip", 24, 2048, 1, 2048, kOk, {Header("CHIP", "(BIN)", "2048 (0x800)", "2047 (0x7FF)")},
       2048, true},
      {"grown within the chip", 28, 32768, 64, 1000, kOk, {Header("CHIP", "(BIN)", "1000 (0x3E8)", "999 (0x3E7)")},
       1024, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseDevice("CHIP", c.package, c.chipSize, c.page);
    ModelChip& chip = InsertChip();
    const Bytes data = PatternBytes(c.fileSize);
    UseFile("data.bin", Text(data));
    ui.onMessageBox = [&](const std::string&) {
      if (c.growsDuringHeader) dir.Write("data.bin", Text(data) + std::string(c.fileSize, '\xAB'));
    };

    EXPECT_EQ(Run(), c.result);

    ui.onMessageBox = nullptr;
    EXPECT_EQ(ui.Notices(), c.notices);
    const Bytes expected = c.result == kOk ? Expected(c.chipSize, data, 0, c.writtenTo) : Bytes(c.chipSize, kTelltale);
    EXPECT_TRUE(chip.Contents() == expected);
    if (c.result == kOk) {
      EXPECT_EQ(session.files.ChipAddress, c.writtenTo);
    }
    EXPECT_EQ(session.settings.DataFormat, 1);
    EXPECT_EQ(session.device.Pagesize, c.page);
    ExpectCleanEnd(chip);
  }
}

TEST_F(ProgramFromFileTest, TheCallsOfARunInOrder) {
  UseDevice("CHIP", 28, 32768, 64);
  ModelChip& chip = InsertChip();
  UseFile("data.bin", Text(PatternBytes(64)));
  EXPECT_EQ(Run(), kOk);
  const Lines expected = {"MessageBox[OKCancel] " + Header("CHIP", "(BIN)", "64 (0x40)", "63 (0x3F)"),
                          "RepaintNow",
                          "AllowCancel 1",
                          "SetStatusText Programmierung läuft",
                          "RepaintNow",
                          "SetProgressRange 50",
                          "SetProgressRange 1",
                          "PumpMessages",
                          "SetProgressPosition 1",
                          "SetProgressPosition 0"};
  EXPECT_EQ(ui.calls, expected);
  ExpectCleanEnd(chip);
}

TEST_F(ProgramFromFileTest, HexFileOf256BytesFillsTheRestOfTheBlockWith0xFF) {
  UseDevice("CHIP32K", 28, 32768, 64);
  ModelChip& chip = InsertChip();
  const Bytes data = PatternBytes(256);
  std::string hex;
  for (uint16_t a = 0; a < 256; a += 16) hex += IntelRecord(a, data.data() + a, 16);
  UseFile("data.hex", hex + ":00000001FF\r\n");
  session.settings.DataFormat = 7;

  EXPECT_EQ(Run(), kOk);

  EXPECT_EQ(ui.Notices(), Lines{Header("CHIP32K", "(Intel 8 Hex)", "256 (0x100)", "255 (0xFF)")});
  EXPECT_TRUE(chip.Contents() == Expected(32768, data, 0, 32768));  // all 32,768 cells written
  EXPECT_EQ(session.settings.DataFormat, 2);
  EXPECT_FALSE(dir.Exists(kChipBufferName));
  // After the ChipBuffer's range, programming's range per page of
  // HighestAddress + 1 = 256 bytes, so the run of 512 pages keeps pumping
  // after the bar is full.
  EXPECT_EQ(ui.CallsStartingWith("SetProgressRange"),
            (Lines{"SetProgressRange 50", "SetProgressRange 50", "SetProgressRange 4"}));
  EXPECT_EQ(pumps, 512);
  ExpectCleanEnd(chip);
}

TEST_F(ProgramFromFileTest, EveryHexDialectIsProgrammedFromItsContent) {
  const std::string s0 = "S00E000051554153544F5220372E310C\n";
  struct Case {
    const char* name;
    std::string file;
    int dataFormat;
    const char* label;
    uint32_t address;
    Bytes data;
    uint32_t highest;
  };
  const Case cases[] = {
      {"Intel 8", ":020100001234B7\n:00000001FF\n", 2, "(Intel 8 Hex)", 0x100, {0x12, 0x34}, 0x101},
      {"Intel 32", ":020000040000FA\n:020100001234B7\n:00000001FF\n", 3, "(Intel 32 Hex)", 0x100, {0x12, 0x34},
       0x101},
      // The segment record counts as two bytes at its new base.
      {"Intel MCS86", ":020000020010EC\n:01000000AA55\n:00000001FF\n", 4, "(Intel MCS86 Hex)", 0x100, {0xAA}, 0x101},
      {"Motorola S1", s0 + "S10501001234B3\nS9030000FC\n", 5, "(Motorola S1 Exorcisor Hex)", 0x100, {0x12, 0x34},
       0x101},
      {"Motorola S2", s0 + "S2060100001234B2\nS804000000FB\n", 6, "(Motorola S2 Exormax Hex)", 0x10000,
       {0x12, 0x34}, 0x10001},
      {"Motorola S3", "S30500000000FA\nS307000001001234B1\nS70500000000FA\n", 7, "(Motorola S3 Hex)", 0x100,
       {0x12, 0x34}, 0x101},
      {"MOS Technology", ";02010012340049\n;0000000000\n", 8, "(MOS Technology Hex)", 0x100, {0x12, 0x34}, 0x101},
      {"Tektronix", "/0100020312344C\n", 9, "(Tektronix Hex)", 0x100, {0x12, 0x34}, 0x101},
      // Lines that end in a lone CR hold records, not text to be programmed.
      {"Intel 8, CR line ends", ":020100001234B7\r:00000001FF\r", 2, "(Intel 8 Hex)", 0x100, {0x12, 0x34}, 0x101},
      {"Motorola S1, CR line ends", "S00E000051554153544F5220372E310C\rS10501001234B3\rS9030000FC\r", 5,
       "(Motorola S1 Exorcisor Hex)", 0x100, {0x12, 0x34}, 0x101},
      {"MOS Technology, CR line ends", ";02010012340049\r;0000010001\r", 8, "(MOS Technology Hex)", 0x100,
       {0x12, 0x34}, 0x101},
      {"Tektronix, CR line ends", "/0100020312344C\r", 9, "(Tektronix Hex)", 0x100, {0x12, 0x34}, 0x101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A 2 KB chip is programmed whole; the S2 record needs one above 64 KB.
    const uint32_t chipSize = c.highest < 2048 ? 2048 : 131072;
    UseDevice("CHIP", chipSize == 2048 ? 24 : 32, chipSize, chipSize == 2048 ? 1 : 128);
    ModelChip& chip = InsertChip();
    UseFile("data.hex", c.file);
    session.settings.DataFormat = 1;

    EXPECT_EQ(Run(), kOk);

    const std::string count = Formatted("%lu (0x%lX)", c.data.size(), c.data.size());
    const std::string highest = Formatted("%u (0x%X)", c.highest, c.highest);
    EXPECT_EQ(ui.Notices(), Lines{Header("CHIP", c.label, count, highest)});
    EXPECT_EQ(session.settings.DataFormat, c.dataFormat);
    // Whole blocks from 0 to the end of the one holding the data, or of the chip.
    Bytes expected(chipSize, kTelltale);
    std::fill_n(expected.begin(), std::min(chipSize, (c.highest / 65536 + 1) * 65536), 0xFF);
    std::copy(c.data.begin(), c.data.end(), expected.begin() + c.address);
    EXPECT_TRUE(chip.Contents() == expected);
    ExpectCleanEnd(chip);
  }
}

TEST_F(ProgramFromFileTest, PageWriteOffWritesBytesAndOnWritesPagesWithTheirProgressRanges) {
  struct Case {
    int pageWrite;
    uint32_t size;
    Lines ranges;
    uint32_t stepSize;
    int pumps;
  };
  const Case cases[] = {
      // 8,192 bytes: 163 per bar step, 50 steps.
      {0, 8192, {"SetProgressRange 50"}, 163, 50},
      // 32,768 bytes in 512 pages of 64: 10 per bar step, 51 steps.
      {1, 32768, {"SetProgressRange 50", "SetProgressRange 50"}, 10, 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pageWrite);
    UseDevice("CHIP", 28, c.size, 64);
    ModelChip& chip = InsertChip();
    const Bytes data = PatternBytes(c.size);
    UseFile("data.bin", Text(data));
    session.settings.PageWrite = c.pageWrite;

    EXPECT_EQ(Run(), kOk);

    EXPECT_EQ(ui.CallsStartingWith("SetProgressRange"), c.ranges);
    EXPECT_EQ(session.progress.ProgressStepSize, c.stepSize);
    EXPECT_EQ(pumps, c.pumps);
    EXPECT_TRUE(chip.Contents() == data);
    EXPECT_EQ(session.device.Pagesize, 64u);  // put back after the run
    ExpectCleanEnd(chip);
  }
}

// A page size that does not divide 65,536: the page that reaches the end of
// the first block stops there, so the second block's data lands where it
// belongs; the last page is filled with 0xFF, never with the first block's
// leftovers. The chip's one page spans 65,536 bytes, so any load that ran
// over a block's end would wrap onto the chip's first cells.
TEST_F(ProgramFromFileTest, PageSizeOf48AndALastPartialPage) {
  UseDevice("CHIP48", 32, 131072, 48);
  ChipDatasheet model = DatasheetFromDevice(session.device);
  model.PageSize = 65536;
  ModelChip& chip = Insert(model);
  const Bytes data = PatternBytes(100001);  // 718 pages and one byte in the second block
  UseFile("data.bin", Text(data));

  EXPECT_EQ(Run(), kOk);

  EXPECT_TRUE(chip.Contents() == Expected(131072, data, 0, 100000 + 48));
  EXPECT_EQ(ui.Notices().size(), 1u);
  ExpectCleanEnd(chip);
}

TEST_F(ProgramFromFileTest, AChipThatNeverCompletesGetsThreeAttemptsThenTheQuestion) {
  UseDevice("CHIP32K", 28, 32768, 64);
  ChipOptions options;
  options.Fault.Kind = BoxFault::kNeverCompletes;
  ModelChip& chip = InsertChip(kTelltale, options);
  Bytes data = PatternBytes(128);
  data[0] = 0xA5;  // once in the first page
  UseFile("data.bin", Text(data));
  ui.answers = {Answer::kOk, Answer::kCancel};

  EXPECT_EQ(Run(), kCancelled);

  EXPECT_EQ(ui.Notices(), (Lines{Header("CHIP32K", "(BIN)", "128 (0x80)", "127 (0x7F)"), TimeLimitQuestion("000000"),
                                 kProgrammingCancelled}));
  EXPECT_EQ(ui.CallsStartingWith("MessageBox[RetryCancel]").size(), 1u);
  EXPECT_EQ(std::count(box.Trace().begin(), box.Trace().end(), BoxExchange{10, 0xA5}), 3);
  EXPECT_EQ(pumps, 0);
  ExpectCleanEnd(chip);
}

// A preemption that splits every page (the box's preempt fault stalls the
// second byte of a page past the chip's load window): no page completes, so
// the run ends in the time-limit question for the first page, never in
// success, and the chip holds only that page's first byte.
TEST_F(ProgramFromFileTest, APreemptedPageEndsInTheQuestionNeverInSuccess) {
  UseDevice("AT28C256", 28, 32768, 64, 10000);
  ModelChip& chip = PlugBoxWithChip(WithFault("preempt=500"), "AT28C256");
  ProgrammerBox& preempted = *plugged;
  const Bytes data = PatternBytes(128);
  UseFile("data.bin", Text(data));
  ui.answers = {Answer::kOk, Answer::kCancel};

  EXPECT_EQ(Run(), kCancelled);

  EXPECT_EQ(ui.Notices(), (Lines{Header("AT28C256", "(BIN)", "128 (0x80)", "127 (0x7F)"), TimeLimitQuestion("000000"),
                                 kProgrammingCancelled}));
  Bytes expected(32768, kTelltale);
  expected[0] = data[0];
  EXPECT_EQ(chip.Contents(), expected);
  ExpectPoweredDown(preempted);
  EXPECT_TRUE(chip.Violations().empty());
}

// A page load or its protection prefix split by a preemption at any byte,
// with the verify off: the run ends with the chip holding the file, or in
// the time-limit question, never in success over a wrong chip. The file's
// pages end in 0xFF, which a split page of an erased chip reads back at
// once as written.
TEST_F(ProgramFromFileTest, ASplitLoadIsNeverSuccess) {
  struct Chip {
    const char* name;
    int package;
    uint32_t size;
    uint32_t page;
    int protEn;  // 3: the protected-write prefix before each page
  };
  const Chip chips[] = {
      {"AT28C256", 28, 32768, 64, 0},    {"AT28C256", 28, 32768, 64, 3},   {"AT29C256", 28, 32768, 64, 3},
      {"AT29C010A", 32, 131072, 128, 3}, {"AT28C040", 32, 524288, 256, 0},
  };
  for (const Chip& c : chips) {
    const uint32_t prefix = c.protEn > 0 ? 3 : 0;
    // Inside the prefix, before the page's first byte, its second, its
    // middle, its last, and past the load (nothing split).
    const uint32_t positions[] = {
        2, 3, prefix + 1, prefix + 2, prefix + c.page / 2, prefix + c.page, prefix + c.page + 1};
    for (const uint32_t position : positions) {
      for (const uint32_t microseconds : {3000u, 20000u}) {
        for (const uint8_t fill : {uint8_t{0xFF}, kTelltale}) {
          const std::string fault = Formatted("preempt=%u@%u", microseconds, position);
          SCOPED_TRACE(std::string(c.name) + " ProtEn " + std::to_string(c.protEn) + " " + fault + " chip " +
                       Formatted("%02X", fill));
          UseDevice(c.name, c.package, c.size, c.page, 10000, 0, 0, c.protEn, 0);
          ModelChip& chip = PlugBoxWithChip(WithFault(fault), c.name, fill);
        ProgrammerBox& preempted = *plugged;
          Bytes data = PatternBytes(4096);
          for (uint32_t end = c.page - 1; end < data.size(); end += c.page) data[end] = 0xFF;
          UseFile("data.bin", Text(data));
          ui.answers = {Answer::kOk, Answer::kCancel};
          const uint64_t interruptedBefore = session.link.InterruptedSequences;

          const StatusCode result = Run();

          const Bytes held(chip.Contents().begin(), chip.Contents().begin() + 4096);
          const std::string header = Header(c.name, "(BIN)", "4096 (0x1000)", "4095 (0xFFF)");
          if (position > prefix + c.page) {
            EXPECT_EQ(result, kOk);
            EXPECT_EQ(ui.Notices(), (Lines{header}));
          } else {
            EXPECT_EQ(result, kCancelled);
            EXPECT_EQ(ui.Notices(), (Lines{header, TimeLimitQuestion("000000"), kProgrammingCancelled}));
          }
          if (result == kOk) {
            EXPECT_TRUE(held == data);
          }
          const uint64_t interrupted = session.link.InterruptedSequences - interruptedBefore;
          if (position > prefix + c.page) {
            EXPECT_EQ(interrupted, 0u);
          } else {
            EXPECT_EQ(interrupted, 3u);  // the page's three attempts
          }
          ExpectPoweredDown(preempted);
          EXPECT_TRUE(chip.Violations().empty());
        }
      }
    }
  }
}

// At the pace of a real port, where every port access keeps the processor
// busy: the polls of a page write sleep, so that the run takes a small part
// of the processor (a process in the real-time class is never throttled in
// the middle of a page), and no page load of the 32 KB is interrupted.
TEST_F(ProgramFromFileTest, AtRealSpeedThePollsSleepAndNoLoadIsInterrupted) {
  UseDevice("AT28C256", 28, 32768, 64, 10000);
  BoxConfig config;
  config.Speed = BoxSpeed::kReal;
  config.KeepTrace = false;
  ModelChip& chip = PlugBoxWithChip(config, "AT28C256");
  ProgrammerBox& real = *plugged;
  const Bytes data = PatternBytes(32768);
  UseFile("data.bin", Text(data));
  ui.answers = {Answer::kOk};
  const uint64_t interruptedBefore = session.link.InterruptedSequences;

  const auto wallStart = std::chrono::steady_clock::now();
  const std::clock_t cpuStart = std::clock();
  EXPECT_EQ(Run(), kOk);
  const double cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

  RecordProperty("cpu_per_wall_percent", static_cast<int>(100 * cpuSeconds / wallSeconds));
  EXPECT_LT(cpuSeconds, wallSeconds / 2);
  EXPECT_EQ(session.link.InterruptedSequences - interruptedBefore, 0u);
  EXPECT_TRUE(chip.Contents() == data);
  ExpectPoweredDown(real);
}

// The chip refuses the page while its data protection is on, which the
// program does not know of (ProtEn 0). The user lifts it while the question
// is shown; Retry then writes the page once more and the run goes on.
TEST_F(ProgramFromFileTest, RetryAfterTheQuestionWritesThePageAgain) {
  UseDevice("CHIP32K", 28, 32768, 64, 1000, 0, 0, 3, 3);
  ModelChip& chip = InsertChip();
  session.device.ProtEn = 0;
  session.device.ProtDis = 0;
  const Bytes data = PatternBytes(192);
  UseFile("data.bin", Text(data));
  ui.answers = {Answer::kOk, Answer::kRetry, Answer::kCancel};  // a second question would end the run
  ui.onMessageBox = [&](const std::string& text) {
    if (text == TimeLimitQuestion("000040")) chip.SetProtected(false);
  };
  // The first page is taken; the protection comes on before the second.
  ui.onPump = [&] {
    if (++pumps == 1) chip.SetProtected(true);
  };

  EXPECT_EQ(Run(), kOk);

  EXPECT_EQ(ui.Notices(), (Lines{Header("CHIP32K", "(BIN)", "192 (0xC0)", "191 (0xBF)"), TimeLimitQuestion("000040")}));
  EXPECT_TRUE(chip.Contents() == Expected(32768, data));
  EXPECT_EQ(std::count(box.Trace().begin(), box.Trace().end(), BoxExchange{10, data[0x40]}), 4);
  EXPECT_EQ(pumps, 3);
  ExpectCleanEnd(chip);
}

TEST_F(ProgramFromFileTest, AbbrechenStopsAtTheNextPage) {
  UseDevice("CHIP32K", 28, 32768, 64);
  ModelChip& chip = InsertChip();
  const Bytes data = PatternBytes(32768);
  UseFile("data.bin", Text(data));
  ui.onPump = [&] {
    if (++pumps == 5) session.CancelRequested = 1;
  };

  EXPECT_EQ(Run(), kCancelled);

  EXPECT_EQ(ui.Notices(),
            (Lines{Header("CHIP32K", "(BIN)", "32768 (0x8000)", "32767 (0x7FFF)"), kProgrammingCancelled}));
  // Five bar steps of ten pages.
  EXPECT_TRUE(chip.Contents() == Expected(32768, Bytes(data.begin(), data.begin() + 50 * 64)));
  ExpectCleanEnd(chip);
}

TEST_F(ProgramFromFileTest, CancelInTheHeaderLeavesTheChipUntouchedAndStillDeletesTheChipBuffer) {
  struct Case {
    int deleteTemp;
    bool chipBufferLeft;
  };
  for (const Case& c : {Case{1, false}, Case{0, true}}) {
    SCOPED_TRACE(c.deleteTemp);
    UseDevice("CHIP32K", 28, 32768, 64);
    ModelChip& chip = InsertChip();
    UseFile("data.hex", ":020100001234B7\n:00000001FF\n");
    session.settings.DeleteTemp = c.deleteTemp;
    ui.answers = {Answer::kCancel};
    bool suppliedAtHeader = true;
    ui.onMessageBox = [&](const std::string&) { suppliedAtHeader = box.VccLevel() != 0; };

    EXPECT_EQ(Run(), kCancelled);

    EXPECT_EQ(ui.Notices(), Lines{Header("CHIP32K", "(Intel 8 Hex)", "2 (0x2)", "257 (0x101)")});
    EXPECT_FALSE(suppliedAtHeader);
    EXPECT_TRUE(ui.CallsStartingWith("AllowCancel").empty());
    EXPECT_TRUE(chip.Contents() == Bytes(32768, kTelltale));
    EXPECT_EQ(dir.Exists(kChipBufferName), c.chipBufferLeft);
    ExpectCleanEnd(chip);
  }
}

TEST_F(ProgramFromFileTest, DeleteTempDecidesWhetherTheChipBufferStays) {
  for (const int deleteTemp : {0, 1}) {
    SCOPED_TRACE(deleteTemp);
    UseDevice("CHIP2K", 24, 2048, 1);
    ModelChip& chip = InsertChip();
    UseFile("data.hex", ":020100001234B7\n:00000001FF\n");
    session.settings.DeleteTemp = deleteTemp;

    EXPECT_EQ(Run(), kOk);

    Bytes image(2048, 0xFF);
    image[0x100] = 0x12;
    image[0x101] = 0x34;
    EXPECT_TRUE(chip.Contents() == image);
    EXPECT_EQ(dir.Exists(kChipBufferName), deleteTemp == 0);
    if (deleteTemp == 0) {
      EXPECT_EQ(dir.Read(kChipBufferName), Text(image));
    }
    ExpectCleanEnd(chip);
  }
}

// The write-protection rule, seen in the chip's own protection state after
// a run: every row programs the file.
TEST_F(ProgramFromFileTest, WriteProtectionRuleAgainstTheChipsProtectionState) {
  struct Case {
    const char* name;
    int protEn;
    int protDis;
    int writeProtection;
    bool protectedBefore;
    bool protectedAfter;
  };
  const Case cases[] = {
      {"no protection codes: as it was", 0, 0, 1, false, false},
      {"ProtEn 3, ProtDis 0: protected", 3, 0, 0, false, true},
      {"ProtEn 3, ProtDis 3, Schreibschutz on: protected", 3, 3, 1, false, true},
      {"ProtEn 3, ProtDis 3, Schreibschutz off: unprotected", 3, 3, 0, true, false},
      {"ProtEn 3, ProtDis 3, Schreibschutz on, protected before", 3, 3, 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseDevice("CHIP32K", 28, 32768, 64, 1000, 0, 0, c.protEn, c.protDis);
    ModelChip& chip = InsertChip();
    chip.SetProtected(c.protectedBefore);
    session.settings.WriteProtection = c.writeProtection;
    const Bytes data = PatternBytes(1000);
    UseFile("data.bin", Text(data));

    EXPECT_EQ(Run(), kOk);

    EXPECT_EQ(chip.Protected(), c.protectedAfter);
    EXPECT_TRUE(chip.Contents() == Expected(32768, data, 0, 1024));
    EXPECT_EQ(ui.Notices().size(), 1u);
    ExpectCleanEnd(chip);
  }
}

// "Baustein löschen": the erase comes after the header box and before
// "Programmierung läuft", with "Abbrechen" still disabled; a chip without an
// erase time is not erased and shows no erase status.
TEST_F(ProgramFromFileTest, EraseBeforeProgramming) {
  struct Case {
    const char* name;
    uint32_t size;
    uint32_t page;
    uint32_t erasetime;
    uint32_t vpp;
    int erase;
    Lines statuses;
    uint8_t rest;  // the cells above the file afterwards
  };
  const Lines erased = {"SetStatusText Lösche Baustein", "SetStatusText Programmierung läuft"};
  const Lines notErased = {"SetStatusText Programmierung läuft"};
  const Case cases[] = {
      {"high-voltage erase at 12.0 V", 8192, 1, 10000, 12000, 1, erased, 0xFF},
      {"six-command erase", 32768, 64, 20000, 0, 1, erased, 0xFF},
      {"Erase off", 32768, 64, 20000, 0, 0, notErased, 0x00},
      {"no erase time", 32768, 64, 0, 0, 1, notErased, 0x00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseDevice("CHIP", 28, c.size, c.page, 1000, c.erasetime, c.vpp);
    ModelChip& chip = InsertChip(0x00);
    session.settings.Erase = c.erase;
    const Bytes data = PatternBytes(64);
    UseFile("data.bin", Text(data));

    EXPECT_EQ(Run(), kOk);

    Bytes expected(c.size, c.rest);
    std::copy(data.begin(), data.end(), expected.begin());
    EXPECT_TRUE(chip.Contents() == expected);
    EXPECT_EQ(ui.CallsStartingWith("SetStatusText"), c.statuses);
    // Header box, erase, "Abbrechen" enabled, programming: in this order.
    Lines order = {"MessageBox[OKCancel] " + Header("CHIP", "(BIN)", "64 (0x40)", "63 (0x3F)")};
    if (c.statuses.size() == 2) order.push_back(c.statuses.front());
    order.push_back("AllowCancel 1");
    order.push_back("SetStatusText Programmierung läuft");
    Lines seen;
    for (const std::string& call : ui.calls) {
      if (std::find(order.begin(), order.end(), call) != order.end()) seen.push_back(call);
    }
    EXPECT_EQ(seen, order);
    ExpectCleanEnd(chip);
  }
}

// A dead link is a failure: no success, no "Programmierung abgebrochen !",
// one time-out notice, and the power-down is still sent.
TEST_F(ProgramFromFileTest, BoxUnpluggedMidRun) {
  UseDevice("CHIP32K", 28, 32768, 64);
  InsertChip();
  UseFile("data.bin", Text(PatternBytes(32768)));
  uint64_t exchangesAtTenthStep = 0;
  ui.onPump = [&] {
    if (++pumps == 10) exchangesAtTenthStep = box.Exchanges();
  };
  ASSERT_EQ(Run(), kOk);
  ASSERT_GT(exchangesAtTenthStep, 0u);

  BoxConfig config;
  // Page 101's chip enable is the last exchange answered.
  config.Fault = *ParseBoxFault("unplug-after=" + std::to_string(exchangesAtTenthStep + 1));
  auto dyingBox = std::make_unique<ProgrammerBox>(config);
  ProgrammerBox& dying = *dyingBox;
  auto chip = std::make_unique<ModelChip>(DatasheetFromDevice(session.device));
  ModelChip& inserted = *chip;
  dying.InsertChip(std::move(chip));
  auto recorder = std::make_unique<ExchangeRecorder>(std::move(dyingBox), 0x378);
  ExchangeRecorder& attempts = *recorder;
  session.link.Port = std::move(recorder);
  simulatedBox = &dying;
  ui.onPump = [this] { ++pumps; };

  EXPECT_EQ(Run(), kTimeOut);

  EXPECT_EQ(ui.Notices(), (Lines{Header("CHIP32K", "(BIN)", "32768 (0x8000)", "32767 (0x7FFF)"), kTimeOutMessage}));
  EXPECT_EQ(pumps, 10);
  EXPECT_TRUE(dying.Unplugged());
  // The byte write that met the dead link runs to its end, then no more
  // bytes: chip enable off and the power-downs of the run and of the
  // operation, each settling wait giving up at its first tick. Page 101
  // starts at 0x1900 (register 2: 0x59).
  const Trace off = {{8, 0x00}, {8, 0x00}, {0, 0x00}, {6, 0x00}, {2, 0x00}, {10, 0x00}};
  const Trace expectedTail = Trace{{4, 0x80}, {6, 0x00}, {2, 0x59}, {10, Pattern(0x1900)}, {2, 0x19}, {2, 0x59},
                                   {4, 0xC0}} +
                             VoltageShift(100, 0, 0xC0) + off + VoltageShift(0, 0, 0xC0) + Trace{{4, 0x00}, {4, 0x20}} +
                             VoltageShift(0, 0, 0x20) + off + VoltageShift(0, 0, 0x20) + Trace{{4, 0x00}, {4, 0x20}};
  ASSERT_GE(attempts.attempted.size(), expectedTail.size());
  EXPECT_EQ(Trace(attempts.attempted.end() - static_cast<long>(expectedTail.size()), attempts.attempted.end()),
            expectedTail);
  EXPECT_EQ(ui.CallsStartingWith("SetProgressPosition").back(), "SetProgressPosition 0");
  EXPECT_TRUE(inserted.Violations().empty());
}

// The failures around the ChipBuffer: a faulty record (told by the counting
// pass and again by the fill), a ChipBuffer that cannot be made, and one
// that is gone when it is to be deleted.
TEST_F(ProgramFromFileTest, HexFailuresAroundTheChipBuffer) {
  const std::string checksum = "Prüfsumme der HEX-Zeile 1 stimmt nicht !\n\nGelesen 0x00B8\nBerechnet 0x00B7\n";
  const std::string header = Header("CHIP2K", "(Intel 8 Hex)", "2 (0x2)", "257 (0x101)");
  struct Case {
    const char* name;
    std::string file;
    std::string iniDirectory;  // where the ChipBuffer goes
    bool removeDuringHeader;
    bool chipBufferIsFifo;  // takes the 0xFF fill but no seek to a record
    StatusCode result;
    Lines notices;
    bool programmed;
  };
  const Case cases[] = {
      {"faulty record", ":020100001234B8\n:00000001FF\n", "", false, false, kFileError,
       {checksum, checksum, "Fehler beim Lesen der Hex-Datei !"}, false},
      {"ChipBuffer cannot be created", ":020100001234B7\n:00000001FF\n", "missing/", false, false, kChipBufferWrite,
       {"Fehler beim Öffnen der Datei\n\n" + dir.File("missing/eepromtemp.tmp") +
        "\n\nDatei oder Verzeichnis existiert nicht"},
       false},
      // A FIFO at the buffer's name: the buffer is always a new file, never written through another.
      {"ChipBuffer name taken", ":020100001234B7\n:00000001FF\n", "", false, true, kChipBufferWrite,
       {"Fehler beim Öffnen der Datei\n\n" + dir.File("eepromtemp.tmp") + "\n\nDatei existiert schon"}, false},
      {"ChipBuffer gone before its deletion", ":020100001234B7\n:00000001FF\n", "", true, false, kChipBufferDelete,
       {header, "Fehler beim Öffnen der Datei\n\n" + dir.File("eepromtemp.tmp") +
                    "\n\nDatei oder Verzeichnis existiert nicht"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseDevice("CHIP2K", 24, 2048, 1);
    ModelChip& chip = InsertChip();
    UseFile("data.hex", c.file);
    session.settings.IniPath = dir.Path() + c.iniDirectory + "KORVEX.INI";
    std::remove(dir.File(kChipBufferName).c_str());
    if (c.chipBufferIsFifo) {
      ASSERT_EQ(::mkfifo(dir.File(kChipBufferName).c_str(), 0600), 0);
    }
    ui.onMessageBox = [&](const std::string& text) {
      if (c.removeDuringHeader && text == header) std::remove(dir.File(kChipBufferName).c_str());
    };

    EXPECT_EQ(Run(), c.result);

    EXPECT_EQ(ui.Notices(), c.notices);
    Bytes expected(2048, kTelltale);
    if (c.programmed) {
      std::fill(expected.begin(), expected.end(), 0xFF);
      expected[0x100] = 0x12;
      expected[0x101] = 0x34;
    }
    EXPECT_TRUE(chip.Contents() == expected);
    ExpectCleanEnd(chip);
  }
}

// A HEX file that is the ChipBuffer itself, by its name or through a link:
// creating the buffer would have emptied it. It is refused and kept.
TEST_F(ProgramFromFileTest, AHexFileThatIsTheChipBufferIsRefusedAndKept) {
  const std::string hex = ":020100001234B7\n:00000001FF\n";
  const std::string notice = "Die Datendatei ist die Pufferdatei\n\n" + dir.File(kChipBufferName) +
                             "\n\nund würde beim Brennen überschrieben.\nBitte die Datei umbenennen !";
  for (const bool throughLink : {false, true}) {
    SCOPED_TRACE(throughLink ? "through a link" : "by its name");
    UseDevice("CHIP2K", 24, 2048, 1);
    ModelChip& chip = InsertChip();
    session.settings.IniPath = dir.File("KORVEX.INI");
    std::remove(dir.File("data.hex").c_str());
    UseFile(kChipBufferName, hex);
    if (throughLink) {
      ASSERT_EQ(::symlink(kChipBufferName, dir.File("data.hex").c_str()), 0);
      session.settings.LastFilePath = dir.File("data.hex");
    }

    EXPECT_EQ(Run(), kChipBufferWrite);

    EXPECT_EQ(ui.Notices(), Lines{notice});
    EXPECT_EQ(dir.Read(kChipBufferName), hex);
    EXPECT_TRUE(chip.Contents() == Bytes(2048, kTelltale));
    ExpectCleanEnd(chip);
  }
}

TEST_F(ProgramFromFileTest, ABoxThatNeverAnswersGetsOneNoticeAndNoHeader) {
  UseDevice("CHIP32K", 28, 32768, 64);
  UseFile("data.bin", Text(PatternBytes(64)));
  BoxConfig config;
  config.Fault.Kind = BoxFault::kUnplugged;
  auto recorder = std::make_unique<ExchangeRecorder>(std::make_unique<ProgrammerBox>(config), 0x378);
  ExchangeRecorder& attempts = *recorder;
  session.link.Port = std::move(recorder);
  simulatedBox = nullptr;

  EXPECT_EQ(Run(), kTimeOut);

  EXPECT_EQ(ui.calls, Lines{kTimeOutBox});
  // Going idle ends with the line register and the first tick of its
  // settling wait; the operation's power-down follows, ending the same way.
  const Trace off = {{8, 0x00}, {8, 0x00}, {0, 0x00}, {6, 0x00}, {2, 0x00}, {10, 0x00}};
  const Trace expectedTail = Trace{{4, 0x00}, {4, 0x20}} + VoltageShift(0, 0, 0x20) + off + VoltageShift(0, 0, 0x20) +
                             Trace{{4, 0x00}, {4, 0x20}};
  ASSERT_GE(attempts.attempted.size(), expectedTail.size());
  EXPECT_EQ(Trace(attempts.attempted.end() - static_cast<long>(expectedTail.size()), attempts.attempted.end()),
            expectedTail);
}

// The 27C-type EPROM of the library (12 V on OE/Vpp, programmed by a /CE
// pulse of 100 us per byte): the sequence never switches the programming
// voltage on and holds chip enable from page to page, so the chip takes
// nothing, and the fixed-time branch cannot tell. Only a verify shows it.
// Its erase (14 V, /CE held for the erase time) does take.
TEST_F(ProgramFromFileTest, AHighVoltageEpromIsErasedButTakesNothingFromTheSequence) {
  for (const int erase : {0, 1}) {
    SCOPED_TRACE(erase);
    UseDevice("W27C512", 28, 65536, 1, 100, 100000, 14000);
    // Programmed cells read 0 bits, so an erased chip shows what was taken;
    // before an erase the chip is all 0x00, so that the erase shows.
    ModelChip& chip = Insert(*FindChipDatasheet("W27C512"), erase == 1 ? 0x00 : 0xFF);
    session.settings.Erase = erase;
    UseFile("data.bin", Text(PatternBytes(256)));

    EXPECT_EQ(Run(), kOk);

    EXPECT_TRUE(chip.Contents() == Bytes(65536, 0xFF));
    EXPECT_EQ(ui.Notices().size(), 1u);
    ExpectCleanEnd(chip);
  }
}

TEST_F(ProgramFromFileTest, FileErrorsBeforeTheHeader) {
  struct Case {
    const char* name;
    std::string file;  // empty name: no file at all
    std::string content;
    Lines notices;
    StatusCode result;
  };
  const Case cases[] = {
      {"missing file", "", "", {}, kFileError},
      {"empty binary file", "empty.bin", "", {"Dateilänge ist NULL !\n\nDie Datei enthält keine Daten !"}, kFileError},
      {"HEX record beyond the chip", "far.hex", ":01080000AA4D\n:00000001FF\n", {"Zuviele Daten für diesen Baustein !"},
       kFileError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseDevice("CHIP2K", 24, 2048, 1);
    ModelChip& chip = InsertChip();
    if (c.file.empty()) {
      session.settings.LastFilePath = dir.File("missing.bin");
    } else {
      UseFile(c.file, c.content);
    }
    EXPECT_EQ(Run(), c.result);
    const Lines notices = ui.Notices();
    if (c.file.empty()) {
      ASSERT_EQ(notices.size(), 1u);
      EXPECT_EQ(notices[0], "Fehler beim Öffnen der Datei\n\n" + dir.File("missing.bin") +
                                "\n\nDatei oder Verzeichnis existiert nicht");
    } else {
      EXPECT_EQ(notices, c.notices);
    }
    EXPECT_TRUE(ui.CallsStartingWith("MessageBox[OKCancel]").empty());
    EXPECT_TRUE(chip.Contents() == Bytes(2048, kTelltale));
    ExpectCleanEnd(chip);
  }
}

}  // namespace

}  // namespace zevode
