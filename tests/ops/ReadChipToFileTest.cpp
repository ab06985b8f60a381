#include "ops/ReadChipToFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend/SimulatedChip.h"
#include "base/Format.h"
#include "files/ChipBuffer.h"
#include "files/HexReader.h"
#include "files/SourceSize.h"
#include "link/ChipActions.h"
#include "link/LinkCommandScope.h"
#include "ops/ChipReadout.h"
#include "ops/HeaderBox.h"
#include "ops/SaveBinaryFile.h"
#include "ops/SaveHexFile.h"
#include "session/Progress.h"
#include "sim/ModelChip.h"
#include "support/ExchangeRecorder.h"
#include "support/ExpectedTraces.h"
#include "support/LinkFixtureOf.h"
#include "support/RamChip.h"
#include "support/PoweredDown.h"

namespace zevode {

namespace {

using Lines = std::vector<std::string>;

constexpr uint32_t k1K = 1024;
constexpr uint32_t k32K = 32768;
constexpr uint32_t k64K = 65536;
constexpr uint32_t k128K = 131072;

const std::string kRead = "\nEEPROM gelesen\n";
const std::string kNoSpace = "Kein Platz mehr auf dem Gerät";

std::string Header(const std::string& label, const std::string& count, const std::string& chip = "TEST") {
  return "*** " + chip + " ***\n\n*** EEPROM auslesen " + label + " ***\n\nAnzahl Bytes: " + count +
         "\n\nEEPROM in Sockel 1 einsetzen !!\nBündig am unteren Ende, Nase zeigt zum Hebel";
}

std::string CountText(uint32_t size) {
  return Formatted("%lu (0x%lX)", static_cast<unsigned long>(size), static_cast<unsigned long>(size));
}

std::string FileError(const std::string& path, const std::string& text) {
  return "Fehler beim Öffnen der Datei\n\n" + path + "\n\n" + text;
}

std::string Erased(uint32_t size) { return std::string(size, '\xFF'); }

// Pseudo-random bytes with runs of erased cells (one across a 64 KB
// boundary, one whole 256-byte page and one at the top), the same every run.
std::string Image(uint32_t size) {
  std::string image(size, '\0');
  uint32_t state = 0x13572468;
  for (uint32_t i = 0; i < size; ++i) {
    state = state * 1103515245 + 12345;
    image[i] = static_cast<char>(state >> 16);
  }
  auto erase = [&](uint32_t from, uint32_t to) {
    for (uint32_t i = from; i < to && i < size; ++i) image[i] = '\xFF';
  };
  erase(0x300, 0x500);
  erase(0xFFC0, 0x10040);
  erase(size - size / 16, size);
  return image;
}

std::string Placed(uint32_t size, const std::map<uint32_t, uint8_t>& cells) {
  std::string image = Erased(size);
  for (const auto& [address, value] : cells) image[address] = static_cast<char>(value);
  return image;
}

std::string Hex(uint32_t value, int digits) {
  return Formatted("%0*lX", digits, static_cast<unsigned long>(value));
}

// Records as the dialects define them, written here from their layouts.
std::string IntelRecord(uint32_t address, const std::string& data) {
  uint32_t sum = static_cast<uint32_t>(data.size()) + (address >> 8) + (address & 0xFF);
  std::string line = ":" + Hex(static_cast<uint32_t>(data.size()), 2) + Hex(address, 4) + "00";
  for (const unsigned char byte : data) {
    line += Hex(byte, 2);
    sum += byte;
  }
  return line + Hex((0x100 - (sum & 0xFF)) & 0xFF, 2) + "\r\n";
}

std::string MotorolaS1Record(uint32_t address, const std::string& data) {
  const auto count = static_cast<uint32_t>(data.size() + 3);
  uint32_t sum = count + (address >> 8) + (address & 0xFF);
  std::string line = "S1" + Hex(count, 2) + Hex(address, 4);
  for (const unsigned char byte : data) {
    line += Hex(byte, 2);
    sum += byte;
  }
  return line + Hex(~sum & 0xFF, 2) + "\r\n";
}

// Intel records of 32 bytes for count bytes of the image from `from`, the
// first one addressed `address`.
std::string IntelRecords(const std::string& image, uint32_t from, uint32_t count, uint32_t address) {
  std::string text;
  for (uint32_t offset = 0; offset < count; offset += 32) text += IntelRecord(address + offset, image.substr(from + offset, 32));
  return text;
}

const std::string kIntelEnd = ":00000001FF\r\n";
const std::string kMotorolaHeader = "S00E000051554153544F5220372E310C\r\n";

class ReadChipToFileTest : public SessionLinkFixture {
 protected:
  ReadChipToFileTest() {
    session.settings.FFSave = 0;
    session.settings.HexLineLen = 32;
    ui.onPump = [this] {
      if (++pumps == cancelAtPump) session.CancelRequested = 1;
    };
  }

  // A chip holding image, built from a device record as the simulated box
  // builds one for Chip=auto.
  ModelChip& Insert(const std::string& image, BoxConfig config = {}) {
    DeviceRecord& device = session.device;
    device.ChipName = "TEST";
    device.MemorySize = static_cast<uint32_t>(image.size());
    device.Package = image.size() > k32K ? 32 : 28;
    device.VccCode = 100;
    device.Pagesize = 64;
    ProgrammerBox& box = PlugBox(std::move(config));
    auto chip = std::make_unique<ModelChip>(DatasheetFromDevice(device));
    ModelChip& inserted = *chip;
    inserted.SetContents(std::vector<uint8_t>(image.begin(), image.end()));
    box.InsertChip(std::move(chip));
    return inserted;
  }

  ProgrammerBox& Box() { return *simulatedBox; }

  StatusCode Read(HexFormat format, const std::string& name) {
    ui.calls.clear();
    pumps = 0;
    return ReadChipToFile(session, dir.File(name), format);
  }

  // Reads the saved HEX file back as programming does: the chip image it gives.
  std::string ReadBack(const std::string& name, HexFormat expected) {
    session.settings.LastFilePath = dir.File(name);
    const HexFormat format = DetectFormat(session);
    EXPECT_EQ(format, expected);
    if (CheckHexSize(session) != kOk || PrepareChipBuffer(session, format) != kOk) return "not read";
    session.files.CloseAll();
    return dir.Read(kChipBufferName);
  }

  int pumps = 0;
  int cancelAtPump = -1;
};

TEST_F(ReadChipToFileTest, BinaryFileEndsWithTheLastDataByteUnlessBlankCellsAreSaved) {
  struct Case {
    const char* name;
    std::map<uint32_t, uint8_t> cells;  // on an erased 1 KB chip
    int ffSave;
    const char* existing;  // a file of the name before the save, or nullptr
    Lines notices;         // after the header
    StatusCode result;
    std::string file;      // expected contents; "(none)": no file
  };
  const std::string data = Placed(k1K, {{5, 0x00}, {0x123, 0x42}});
  const Case cases[] = {
      // 0xFF cells below the last data byte stay in the file.
      {"last data byte at 0x123", {{5, 0x00}, {0x123, 0x42}}, 0, nullptr, {kRead}, kOk, data.substr(0, 0x124)},
      {"last data byte is the chip's last", {{0x3FF, 0x00}}, 0, nullptr, {kRead}, kOk, Placed(k1K, {{0x3FF, 0x00}})},
      {"only byte 0 holds data", {{0, 0x12}}, 0, nullptr, {kRead}, kOk, "\x12"},
      {"blank chip: nothing saved, the old file stays", {}, 0, "precious", {kOnlyBlankCellsNotice}, kOnlyBlankCells,
       "precious"},
      {"blank chip, no file yet", {}, 0, nullptr, {kOnlyBlankCellsNotice}, kOnlyBlankCells, "(none)"},
      {"blank chip with blank cells saved", {}, 1, nullptr, {kRead}, kOk, Erased(k1K)},
      {"whole chip saved over an old file", {{5, 0x00}, {0x123, 0x42}}, 1, "precious", {kRead}, kOk, data},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string image = Placed(k1K, c.cells);
    const ModelChip& chip = Insert(image);
    session.settings.FFSave = c.ffSave;
    std::remove(dir.File("dump.bin").c_str());
    if (c.existing != nullptr) dir.Write("dump.bin", c.existing);

    EXPECT_EQ(Read(HexFormat::Binary, "dump.bin"), c.result);

    Lines expected{Header("(BIN)", "1024 (0x400)")};
    expected.insert(expected.end(), c.notices.begin(), c.notices.end());
    EXPECT_EQ(ui.Notices(), expected);
    if (c.file == "(none)") {
      EXPECT_FALSE(dir.Exists("dump.bin"));
    } else {
      EXPECT_TRUE(dir.Read("dump.bin") == c.file) << dir.Read("dump.bin").size() << " bytes";
    }
    EXPECT_EQ(chip.Contents(), std::vector<uint8_t>(image.begin(), image.end()));
    EXPECT_TRUE(chip.Violations().empty());
    ExpectPoweredDown(Box());
  }
}

// Every exchange and every window call of a four-byte chip saved up to its
// last data byte: the search from the top, then the save from address 0.
TEST_F(ReadChipToFileTest, ExchangesAndWindowCallsOfASmallBinarySave) {
  ProgrammerBox& box = PlugBox();
  box.InsertChip(std::make_unique<RamChip>(std::vector<uint8_t>{0x11, 0xFF, 0x22, 0xFF}));
  session.device = DeviceRecord{};
  session.device.ChipName = "FOUR";
  session.device.Package = 28;
  session.device.MemorySize = 4;
  session.device.VccCode = 100;
  const std::string header = Header("(BIN)", "4 (0x4)", "FOUR");
  ui.onMessageBox = [&](const std::string& text) {
    if (text == header) box.ClearTrace();  // the chip is idle while the header shows
  };

  EXPECT_EQ(Read(HexFormat::Binary, "four.bin"), kOk);

  EXPECT_EQ(dir.Read("four.bin"), std::string("\x11\xFF\x22", 3));
  // 28 pins, four bytes: every address line above them is held at 1.
  const Trace powerUp = Trace{{8, 0x00}} + VoltageShift(100, 0, 0x00) + Settle(0x00) + Trace{{0, 0x80}} +
                        Settle(0x00) + Trace{{6, 0x00}, {2, 0xF8}, {0, 0x8F}, {4, 0x40}, {4, 0xC0}};
  const Trace startReading = {{4, 0x80}, {4, 0x00}};
  const Trace search = {{6, 3}, {2, 0xF8}, {0, 0x8F}, {4, 0x00}, {8, 0x00}, {6, 2}, {4, 0x00}, {8, 0x00}};
  const Trace save = {{6, 0}, {2, 0xF8}, {0, 0x8F}, {4, 0x00}, {8, 0x00}, {6, 1}, {4, 0x00},
                      {8, 0x00}, {6, 2}, {4, 0x00}, {8, 0x00}};
  const Trace endReading = {{4, 0x80}, {4, 0xC0}};
  const Trace powerDown = VoltageShift(100, 0, 0xC0) +
                          Trace{{8, 0x00}, {8, 0x00}, {0, 0x00}, {6, 0x00}, {2, 0x00}, {10, 0x00}} +
                          VoltageShift(0, 0, 0xC0) + Trace{{4, 0x00}} + Settle(0x00);
  EXPECT_EQ(box.Trace(), powerUp + startReading + search + save + endReading + powerDown);

  // The search runs the bar backwards from full, the save forwards.
  EXPECT_EQ(ui.calls, (Lines{"SetProgressRange 4",
                             "MessageBox[OKCancel] " + header,
                             "AllowCancel 1",
                             "RepaintNow",
                             "SetProgressRange 4",
                             "SetStatusText Suche Ende des Datenbereiches",
                             "RepaintNow",
                             "PumpMessages",
                             "SetProgressPosition 3",
                             "PumpMessages",
                             "SetProgressPosition 2",
                             "SetProgressRange 3",
                             "SetStatusText Speichere Bausteindaten",
                             "RepaintNow",
                             "PumpMessages",
                             "SetProgressPosition 1",
                             "PumpMessages",
                             "SetProgressPosition 2",
                             "PumpMessages",
                             "SetProgressPosition 3",
                             "SetProgressPosition 0",
                             "MessageBox[OK] " + kRead}));
}

TEST_F(ReadChipToFileTest, TheBackwardsBarStopsAtEmpty) {
  // 120 bytes: a step size of 2, so the search from the top to address 0
  // makes 60 bar steps on a bar of 50.
  ProgrammerBox& box = PlugBox();
  std::vector<uint8_t> cells(120, 0xFF);
  cells[0] = 0x01;
  box.InsertChip(std::make_unique<RamChip>(cells));
  session.device.ChipName = "TEST";
  session.device.Package = 28;
  session.device.MemorySize = 120;
  session.device.VccCode = 100;
  EXPECT_EQ(Read(HexFormat::Binary, "one.bin"), kOk);
  EXPECT_EQ(dir.Read("one.bin"), "\x01");
  Lines positions;
  for (const std::string& call : ui.CallsStartingWith("SetProgressPosition")) {
    if (positions.size() < 60) positions.push_back(call);
  }
  ASSERT_EQ(positions.size(), 60u);
  EXPECT_EQ(positions[0], "SetProgressPosition 49");
  EXPECT_EQ(positions[48], "SetProgressPosition 1");
  for (size_t i = 49; i < 60; ++i) EXPECT_EQ(positions[i], "SetProgressPosition 0");
}

struct HexCase {
  const char* name;
  HexFormat format;
  std::string image;
  int ffSave;
  int lineLength;
  std::string expected;
};

std::vector<HexCase> ExactHexCases() {
  const std::string one55 = Placed(k32K, {{0x1000, 0x55}});
  std::string record55(32, '\xFF');
  record55[0] = '\x55';
  const std::string image1K = Image(k1K);
  std::string mcs;
  for (uint32_t segment = 0; segment < 4; ++segment) {
    mcs += ":02000002" + Hex(segment * 0x10, 4) + Hex((0x100 - 4 - segment * 0x10) & 0xFF, 2) + "\r\n";
    mcs += IntelRecords(image1K, segment * 256, 256, 0);
  }
  const std::string image128K = Image(k128K);
  const std::string image64K = Image(k64K);
  std::string s1;
  for (uint32_t a = 0; a < k64K; a += 32) s1 += MotorolaS1Record(a, image64K.substr(a, 32));
  const std::string tail4 = ":04FFFC00FFFFFFFF05\r\n";
  return {
      {"Intel8, one data byte, blank records left out", HexFormat::Intel8, one55, 0, 32,
       ":2010000055" + std::string(62, 'F') + "9A\r\n" + kIntelEnd},
      {"Intel8, one data byte, blank records saved", HexFormat::Intel8, one55, 1, 32,
       IntelRecords(one55, 0, k32K, 0) + kIntelEnd},
      {"Intel8 of a blank chip", HexFormat::Intel8, Erased(k32K), 0, 32, kIntelEnd},
      {"MotorolaS2 of a blank chip", HexFormat::MotorolaS2, Erased(k32K), 0, 32,
       kMotorolaHeader + "S204000000FB\r\nS804000000FB\r\n"},
      {"Tektronix of a blank chip", HexFormat::Tektronix, Erased(k32K), 0, 32, ""},
      // The end record counts the data records, as readers of the format check.
      {"MosTechnology of one record", HexFormat::MosTechnology, Placed(k1K, {{0x100, 0x12}}), 0, 32,
       ";20010012" + std::string(62, 'F') + "1F14\r\n;0000010001\r\n"},
      {"MosTechnology of a blank chip", HexFormat::MosTechnology, Erased(k1K), 0, 32, ";0000000000\r\n"},
      {"IntelMCS86: a segment record before every 256 bytes", HexFormat::IntelMCS86, image1K, 1, 32, mcs + kIntelEnd},
      {"Intel32 of 128 KB: an address record before each half", HexFormat::Intel32, image128K, 1, 32,
       ":020000040000FA\r\n" + IntelRecords(image128K, 0, k64K, 0) + ":020000040001F9\r\n" +
           IntelRecords(image128K, k64K, k64K, 0) + kIntelEnd},
      // 65536 = 258 * 254 + 4: the short last record of a block is written
      // even when it is blank.
      {"HexLineLen 254, a blank 64 KB chip", HexFormat::Intel8, Erased(k64K), 0, 254, tail4 + kIntelEnd},
      {"HexLineLen 254, a blank 128 KB chip", HexFormat::Intel32, Erased(k128K), 0, 254,
       ":020000040000FA\r\n" + tail4 + ":020000040001F9\r\n" + tail4 + kIntelEnd},
      // The record type follows the address; S3 only names the dialect.
      {"MotorolaS3 of 64 KB", HexFormat::MotorolaS3, image64K, 1, 32,
       kMotorolaHeader + "S30500000000FA\r\n" + s1 + "S70500000000FA\r\n"},
  };
}

TEST_F(ReadChipToFileTest, HexFilesByteForByte) {
  for (const HexCase& c : ExactHexCases()) {
    SCOPED_TRACE(c.name);
    const ModelChip& chip = Insert(c.image);
    session.settings.FFSave = c.ffSave;
    session.settings.HexLineLen = c.lineLength;
    EXPECT_EQ(Read(c.format, "dump.hex"), kOk);
    EXPECT_EQ(ui.Notices(),
              (Lines{Header(FormatLabel(FindHexFormat(c.format), HeaderOperation::kRead), CountText(static_cast<uint32_t>(c.image.size()))), kRead}));
    ASSERT_TRUE(dir.Exists("dump.hex"));
    EXPECT_TRUE(dir.Read("dump.hex") == c.expected) << dir.Read("dump.hex").substr(0, 400);
    EXPECT_EQ(ui.CallsStartingWith("SetStatusText"), Lines{"SetStatusText Speichere Bausteindaten"});
    EXPECT_EQ(chip.Contents(), std::vector<uint8_t>(c.image.begin(), c.image.end()));
    ExpectPoweredDown(Box());
  }
}

TEST_F(ReadChipToFileTest, HeaderBoxesNameTheFormat) {
  const std::pair<HexFormat, const char*> labels[] = {
      {HexFormat::Binary, "(BIN)"},
      {HexFormat::Intel8, "(Intel8HEX)"},
      {HexFormat::Intel32, "(Intel32-HEX)"},
      {HexFormat::IntelMCS86, "(IntelMCS86-HEX)"},
      {HexFormat::MotorolaS1, "(Motorola Exorciser S1-HEX)"},
      {HexFormat::MotorolaS2, "(Motorola Exormax S2-HEX)"},
      {HexFormat::MotorolaS3, "(Motorola 32Bit S3-HEX)"},
      {HexFormat::MosTechnology, "(MOS Technology HEX)"},
      {HexFormat::Tektronix, "(Tektronix HEX)"},
  };
  Insert(Image(k1K));
  for (const auto& [format, label] : labels) {
    SCOPED_TRACE(label);
    ui.answers = {Answer::kCancel};
    EXPECT_EQ(Read(format, "dump.hex"), kOk);
    EXPECT_EQ(ui.Notices(), Lines{Header(label, "1024 (0x400)")});
  }
}

// Cancel in the header box: the chip is never powered and no file is touched.
TEST_F(ReadChipToFileTest, CancelInTheHeaderBoxTouchesNothing) {
  for (const HexFormat format : {HexFormat::Binary, HexFormat::Intel32, HexFormat::Tektronix}) {
    for (const bool existing : {false, true}) {
      SCOPED_TRACE(std::string(FindHexFormat(format)->Name) + (existing ? " over a file" : ""));
      Insert(Image(k1K));
      std::remove(dir.File("dump.hex").c_str());
      if (existing) dir.Write("dump.hex", "precious");
      ui.answers = {Answer::kCancel};
      ui.onMessageBox = [this](const std::string&) { Box().ClearTrace(); };
      EXPECT_EQ(Read(format, "dump.hex"), kOk);
      ui.onMessageBox = nullptr;
      EXPECT_EQ(ui.calls, (Lines{"SetProgressRange 50", "MessageBox[OKCancel] " + Header(FormatLabel(FindHexFormat(format), HeaderOperation::kRead), "1024 (0x400)"),
                                 "SetProgressPosition 0"}));
      EXPECT_EQ(dir.Exists("dump.hex"), existing);
      if (existing) {
        EXPECT_EQ(dir.Read("dump.hex"), "precious");
      }
      // Only the power-down follows the box: no supply switch, no level.
      for (const BoxExchange& exchange : Box().Trace()) {
        if (exchange.Code == 0) {
          EXPECT_EQ(exchange.Data & 0xC0, 0);
        }
        if (exchange.Code == 8) {
          EXPECT_EQ(exchange.Data, 0);
        }
      }
      EXPECT_EQ(Box().ShiftRegister(), 0);
      ExpectPoweredDown(Box());
    }
  }
}

// "Abbrechen" at a bar step in the second 64 KB block of a 128 KB chip.
TEST_F(ReadChipToFileTest, AbbrechenKeepsTheWholeBlocksWrittenOnlyWhenNoFileWasThere) {
  const std::string image = Image(k128K);
  struct Case {
    const char* name;
    HexFormat format;
    const char* existing;
    std::string file;
  };
  session.settings.FFSave = 1;
  const Case cases[] = {
      {"binary, new file", HexFormat::Binary, nullptr, image.substr(0, k64K)},
      {"binary over a file", HexFormat::Binary, "precious", "precious"},
      {"Intel32, new file: no end record", HexFormat::Intel32, nullptr,
       ":020000040000FA\r\n" + IntelRecords(image, 0, k64K, 0)},
      {"Intel32 over a file", HexFormat::Intel32, "precious", "precious"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Insert(image);
    std::remove(dir.File("dump.bin").c_str());
    if (c.existing != nullptr) dir.Write("dump.bin", c.existing);
    // 131072 / 50 = 2621 bytes a bar step: the 26th step falls at 68146.
    cancelAtPump = 26;
    ui.onMessageBox = [this](const std::string& text) {
      if (text == kSaveCancelledNotice) ExpectPoweredDown(Box());
    };
    EXPECT_EQ(Read(c.format, "dump.bin"), kWriteFailed);
    ui.onMessageBox = nullptr;
    cancelAtPump = -1;
    session.CancelRequested = 0;
    EXPECT_EQ(ui.Notices(), (Lines{Header(FormatLabel(FindHexFormat(c.format), HeaderOperation::kRead), "131072 (0x20000)"), kSaveCancelledNotice}));
    EXPECT_EQ(pumps, 26);
    EXPECT_TRUE(dir.Read("dump.bin") == c.file) << dir.Read("dump.bin").size() << " bytes";
  }
}

TEST_F(ReadChipToFileTest, AbbrechenDuringTheSearchForTheEndSavesNothing) {
  Insert(Placed(k1K, {{0, 0x01}}));
  cancelAtPump = 3;
  EXPECT_EQ(Read(HexFormat::Binary, "dump.bin"), kWriteFailed);
  EXPECT_EQ(ui.Notices(), (Lines{Header("(BIN)", "1024 (0x400)"), kSaveCancelledNotice}));
  EXPECT_FALSE(dir.Exists("dump.bin"));
  EXPECT_TRUE(ui.CallsStartingWith("SetStatusText Speichere").empty());
  ExpectPoweredDown(Box());
}

// A full disk: /dev/full takes every write into the stream's buffer and
// refuses it when the buffer goes to the device.
TEST_F(ReadChipToFileTest, AFullDiskIsNeverASuccess) {
  struct Case {
    const char* name;
    HexFormat format;
    std::string image;
    int ffSave;
    Lines notices;  // after the header
  };
  const std::string error = FileError("/dev/full", kNoSpace);
  const Case cases[] = {
      // Only the end record is written; pushed at once, it fails.
      {"Intel8, blank", HexFormat::Intel8, Erased(k32K), 0,
       {"Endemarkierung der HEX-Datei\nkonnte nicht geschrieben werden.", error}},
      {"MotorolaS1: the header record", HexFormat::MotorolaS1, Erased(k32K), 0,
       {"Header-Record der HEX-Datei\nkonnte nicht geschrieben werden.", error}},
      // 1024 lines of 77 characters: the 852nd is the one that overflows
      // the stream's 64 KB buffer.
      {"Intel8, every record", HexFormat::Intel8, Image(k32K), 1,
       {"Hex-Zeile 852\nkonnte nicht geschrieben werden", error}},
      // A block smaller than the stream's buffer fails at the close.
      {"binary, 1 KB", HexFormat::Binary, Image(k1K), 1, {kBlockNotWrittenNotice, error}},
      {"binary, 128 KB", HexFormat::Binary, Image(k128K), 1, {kBlockNotWrittenNotice, error}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Insert(c.image);
    session.settings.FFSave = c.ffSave;
    ui.calls.clear();
    pumps = 0;
    EXPECT_EQ(ReadChipToFile(session, "/dev/full", c.format), kWriteFailed);
    Lines expected{Header(FormatLabel(FindHexFormat(c.format), HeaderOperation::kRead), CountText(static_cast<uint32_t>(c.image.size())))};
    expected.insert(expected.end(), c.notices.begin(), c.notices.end());
    EXPECT_EQ(ui.Notices(), expected);
    ExpectPoweredDown(Box());
  }
  // The 128 KB binary save stopped after its first block.
  EXPECT_EQ(pumps, 25);
}

TEST_F(ReadChipToFileTest, AFileThatCannotBeCreatedIsReportedBeforeAnythingIsRead) {
  for (const HexFormat format : {HexFormat::Binary, HexFormat::MotorolaS3}) {
    SCOPED_TRACE(FindHexFormat(format)->Name);
    Insert(Image(k1K));
    session.settings.FFSave = 1;
    const std::string path = dir.File("missing/dump.hex");
    ui.calls.clear();
    EXPECT_EQ(ReadChipToFile(session, path, format), kWriteFailed);
    EXPECT_EQ(ui.Notices(), (Lines{Header(FormatLabel(FindHexFormat(format), HeaderOperation::kRead), "1024 (0x400)"),
                                   FileError(path, "Datei oder Verzeichnis existiert nicht")}));
    EXPECT_TRUE(ui.CallsStartingWith("PumpMessages").empty());
    ExpectPoweredDown(Box());
  }
}

// A dead link is a failure, not data: one time-out notice, no file built
// from stale answers (an old file stays), and the power-down is attempted.
TEST_F(ReadChipToFileTest, BoxUnpluggedMidRunLeavesNoFile) {
  struct Case {
    const char* name;
    HexFormat format;
    int ffSave;
    const char* existing;
    int unplugAtStep;  // the box goes just after this bar step
  };
  const Case cases[] = {
      {"binary", HexFormat::Binary, 1, nullptr, 10},
      {"binary over a file", HexFormat::Binary, 1, "precious", 10},
      // The search for the end makes three bar steps over the erased top.
      {"binary, in the search for the end", HexFormat::Binary, 0, nullptr, 2},
      {"Intel32", HexFormat::Intel32, 0, nullptr, 10},
      {"Tektronix over a file", HexFormat::Tektronix, 1, "precious", 10},
  };
  const std::string image = Image(k128K);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    session.settings.FFSave = c.ffSave;
    // Where the bar step falls, counted on a healthy box (which stops there).
    Insert(image);
    uint64_t exchangesAtStep = 0;
    ui.onPump = [&] {
      if (++pumps != c.unplugAtStep) return;
      exchangesAtStep = Box().Exchanges();
      session.CancelRequested = 1;
    };
    Read(c.format, "probe.hex");
    session.CancelRequested = 0;
    ASSERT_GT(exchangesAtStep, 0u);

    BoxConfig config;
    config.Fault = *ParseBoxFault("unplug-after=" + std::to_string(exchangesAtStep + 1));
    config.KeepTrace = false;
    auto box = std::make_unique<ProgrammerBox>(config);
    ProgrammerBox& dying = *box;
    auto chip = std::make_unique<ModelChip>(DatasheetFromDevice(session.device));
    chip->SetContents(std::vector<uint8_t>(image.begin(), image.end()));
    dying.InsertChip(std::move(chip));
    auto recorder = std::make_unique<ExchangeRecorder>(std::move(box), 0x378);
    ExchangeRecorder& attempts = *recorder;
    session.link.Port = std::move(recorder);
    simulatedBox = &dying;
    std::remove(dir.File("dump.hex").c_str());
    if (c.existing != nullptr) dir.Write("dump.hex", c.existing);
    ui.onPump = [this] { ++pumps; };

    EXPECT_EQ(Read(c.format, "dump.hex"), kWriteFailed);

    EXPECT_EQ(ui.Notices(), (Lines{Header(FormatLabel(FindHexFormat(c.format), HeaderOperation::kRead), "131072 (0x20000)"), kTimeOutMessage}));
    EXPECT_EQ(pumps, c.unplugAtStep);
    EXPECT_TRUE(dying.Unplugged());
    if (c.existing != nullptr) {
      EXPECT_EQ(dir.Read("dump.hex"), c.existing);
    } else {
      EXPECT_FALSE(dir.Exists("dump.hex"));
    }
    // The end of reading and the power-down (32 pins: the supply switch is
    // in the power register) were still sent; the settling wait gives up at
    // its first unanswered tick.
    const Trace expectedTail = Trace{{4, 0x80}, {4, 0xC0}} + VoltageShift(100, 0, 0xC0) +
                               Trace{{8, 0x80}, {8, 0x00}, {0, 0x00}, {6, 0x00}, {2, 0x00}, {10, 0x00}} +
                               VoltageShift(0, 0, 0xC0) + Trace{{4, 0x00}, {4, 0x20}};
    ASSERT_GE(attempts.attempted.size(), expectedTail.size());
    EXPECT_EQ(Trace(attempts.attempted.end() - static_cast<long>(expectedTail.size()), attempts.attempted.end()),
              expectedTail);
    EXPECT_EQ(ui.CallsStartingWith("SetProgressPosition").back(), "SetProgressPosition 0");
  }
}

// A byte whose exchanges timed out is not taken into the block: its value is
// what an earlier answer left. The block keeps the bytes read before it,
// and the byte is not counted; the rest of the block stays as it was.
TEST_F(ReadChipToFileTest, AByteReadAfterATimeOutNeverLandsInTheBlock) {
  // Nibbles that differ within each byte: a stale half tells itself apart.
  const std::vector<uint8_t> cells = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0};
  constexpr uint8_t kUntouched = 0xA5;
  session.device.ChipName = "EIGHT";
  session.device.Package = 28;
  session.device.MemorySize = static_cast<uint32_t>(cells.size());
  session.device.VccCode = 100;
  // Reads the block from address 0 up to end on a box with the fault given,
  // from the power-up on; returns the count and the box's exchanges by then.
  const auto readBlock = [&](const std::string& fault, uint32_t end) {
    ProgrammerBox& box = PlugBox(fault.empty() ? BoxConfig{} : WithFault(fault));
    box.InsertChip(std::make_unique<RamChip>(cells));
    std::fill(session.files.BlockBuffer.begin(), session.files.BlockBuffer.end(), kUntouched);
    session.files.BlockFill = 0;
    ui.calls.clear();
    LinkCommandScope command(session.link);
    SetProgressRange(session, session.device.MemorySize);
    PowerUp(session);
    StartReading(session);
    session.files.ChipAddress = 0;
    RestartAddressing(session);
    const uint32_t count = ReadChipBlock(session, end);
    const uint64_t exchanges = box.Exchanges();
    PowerDown(session);
    return std::pair{count, exchanges};
  };
  // Where the fourth byte's exchanges begin and end, counted on a healthy box.
  const uint64_t threeBytes = readBlock("", 3).second;
  const uint64_t fourBytes = readBlock("", 4).second;
  ASSERT_LT(threeBytes + 1, fourBytes);

  struct Case {
    const char* name;
    uint64_t unplugAfter;  // exchanges from the box's start; 0: healthy
    uint32_t end;
    uint32_t count;
    Lines notices;
  };
  const Case cases[] = {
      {"healthy, the whole chip", 0, 8, 8, {}},
      {"healthy, up to an end", 0, 5, 5, {}},
      {"the box dies at the address of the fourth byte", threeBytes, 8, 3, {kTimeOutMessage}},
      {"the box dies at the high nibble of the fourth byte", fourBytes - 1, 8, 3, {kTimeOutMessage}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string fault = c.unplugAfter == 0 ? "" : "unplug-after=" + std::to_string(c.unplugAfter);

    EXPECT_EQ(readBlock(fault, c.end).first, c.count);

    std::vector<uint8_t> expected(cells.size(), kUntouched);
    std::copy_n(cells.begin(), c.count, expected.begin());
    EXPECT_EQ(std::vector<uint8_t>(session.files.BlockBuffer.begin(), session.files.BlockBuffer.begin() + 8),
              expected);
    EXPECT_EQ(session.files.BlockFill, c.count);
    EXPECT_EQ(session.files.ChipAddress, c.count);
    EXPECT_EQ(ui.Notices(), c.notices);
  }
}

TEST_F(ReadChipToFileTest, BoxThatNeverAnswersGetsOneNoticeAndNoHeader) {
  BoxConfig config;
  config.Fault.Kind = BoxFault::kUnplugged;
  Insert(Image(k1K), config);
  session.settings.MessageBeap = 1;
  EXPECT_EQ(Read(HexFormat::Intel8, "dump.hex"), kWriteFailed);
  EXPECT_EQ(ui.Notices(), Lines{kTimeOutMessage});
  EXPECT_FALSE(dir.Exists("dump.hex"));
}

// Every format, with and without the blank cells: the file read back by our
// own reader gives the chip's bytes, and so does srec_cat where it knows
// the dialect.
TEST_F(ReadChipToFileTest, EveryFormatReadsBackIntoTheChipsBytes) {
  const bool haveSrecord = std::system("command -v srec_cmp >/dev/null 2>&1") == 0;
  struct Case {
    HexFormat format;
    uint32_t size;
    const char* srecOption;  // nullptr: no srec_cat dialect
  };
  const Case cases[] = {
      {HexFormat::Binary, k128K, nullptr},
      {HexFormat::Intel8, k64K, "-Intel"},
      {HexFormat::Intel32, k128K, "-Intel"},
      {HexFormat::IntelMCS86, k128K, "-Intel"},
      {HexFormat::MotorolaS1, k64K, "-Motorola"},
      {HexFormat::MotorolaS2, k128K, "-Motorola"},
      {HexFormat::MotorolaS3, k128K, "-Motorola"},
      {HexFormat::MosTechnology, k64K, "-MOS_Technologies"},
      // srec_cat sums the hex digits of a Tektronix record, we sum bytes.
      {HexFormat::Tektronix, k64K, "-Tektronix -ignore-checksums"},
  };
  for (const Case& c : cases) {
    for (const int ffSave : {0, 1}) {
      SCOPED_TRACE(std::string(FindHexFormat(c.format)->Name) + " FFSave " + std::to_string(ffSave));
      // Past 64 KB where the records leave gaps; a small chip for the rest.
      const uint32_t size = ffSave != 0 ? 16384 : c.size;
      const std::string image = Image(size);
      dir.Write("image.bin", image);
      BoxConfig quiet;
      quiet.KeepTrace = false;
      Insert(image, quiet);
      session.settings.FFSave = ffSave;
      session.settings.HexLineLen = 64;
      ASSERT_EQ(Read(c.format, "dump"), kOk);
      EXPECT_EQ(ui.Notices().back(), kRead);
      if (c.format == HexFormat::Binary) {
        const std::string file = dir.Read("dump");
        EXPECT_EQ(file.size(), ffSave ? size : size - size / 16);
        EXPECT_TRUE(file + Erased(size - static_cast<uint32_t>(file.size())) == image);
      } else {
        EXPECT_TRUE(ReadBack("dump", c.format) == image);
      }
      if (c.srecOption == nullptr || !haveSrecord) continue;
      // Records of blank cells that were left out read as 0xFF.
      const std::string fill = ffSave != 0 ? "" : " -fill 0xFF 0 " + std::to_string(size);
      EXPECT_EQ(std::system(("srec_cmp '" + dir.File("image.bin") + "' -binary '" + dir.File("dump") + "' " +
                             c.srecOption + fill + " >/dev/null 2>&1")
                                .c_str()),
                0);
    }
  }
}

}  // namespace

}  // namespace zevode

namespace zevode {
namespace {

// A box that dies in the power-down that ends a read: the bytes came in
// whole, but the run failed. No "EEPROM gelesen", and the file that was
// there stays as it was, in every format.
TEST_F(ReadChipToFileTest, ALinkLostInTheClosingPowerDownIsNoSuccessAndKeepsTheOldFile) {
  const std::string image = Placed(k1K, {{3, 0x12}, {0x200, 0x34}});
  for (const HexFormat format : {HexFormat::Binary, HexFormat::Intel8, HexFormat::MotorolaS1}) {
    SCOPED_TRACE(static_cast<int>(format));
    Insert(image);
    dir.Write("dump.out", "precious");
    ASSERT_EQ(Read(format, "dump.out"), kOk);
    const uint64_t total = Box().Exchanges();
    dir.Write("dump.out", "precious");

    // The same read on a box that stops answering three exchanges before its end.
    Insert(image, WithFault("unplug-after=" + std::to_string(total - 3)));
    EXPECT_NE(Read(format, "dump.out"), kOk);

    EXPECT_EQ(ui.Notices(), (Lines{Header(FormatLabel(FindHexFormat(format), HeaderOperation::kRead), "1024 (0x400)"),
                                   kTimeOutMessage}));
    EXPECT_EQ(dir.Read("dump.out"), "precious");
    EXPECT_TRUE(Box().Unplugged());
  }
}

}  // namespace
}  // namespace zevode
