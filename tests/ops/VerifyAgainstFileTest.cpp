#include "ops/VerifyAgainstFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "backend/SimulatedChip.h"
#include "base/Format.h"
#include "files/HexReader.h"
#include "files/SourceSize.h"
#include "link/LinkCommandScope.h"
#include "sim/ModelChip.h"
#include "support/ExchangeRecorder.h"
#include "support/ExpectedTraces.h"
#include "support/LinkFixtureOf.h"
#include "support/PoweredDown.h"

namespace zevode {

namespace {

using Lines = std::vector<std::string>;
using Bytes = std::vector<uint8_t>;

std::string Header(const std::string& label, const std::string& count, const std::string& highest,
                   const std::string& name = "TEST64") {
  return "*** " + name + " ***\n\n*** EEPROM prüfen " + label + " ***\n\nAnzahl Bytes: " + count +
         "\n\nHöchste Adresse: " + highest +
         "\n\nEEPROM in Sockel 1 einsetzen !!\nBündig am unteren Ende, Nase zeigt zum Hebel";
}

std::string Difference(const std::string& address, const std::string& line, const std::string& byte,
                       const std::string& read) {
  return "Verifyfehler an Adresse " + address + "\nHEX-Zeile " + line + "\nByte " + byte + "\nGelesen " + read;
}

const std::string kBinHeader64 = Header("(BIN)", "64 (0x40)", "63 (0x3F)");

// A 64-byte chip of telltale 0xCC holding the two records of the HEX
// fixtures: 12 34 56 78 at 0x10 and 9A BC DE at 0x30.
Bytes ChipWithRecords() {
  Bytes cells(64, 0xCC);
  const Bytes first = {0x12, 0x34, 0x56, 0x78};
  const Bytes second = {0x9A, 0xBC, 0xDE};
  std::copy(first.begin(), first.end(), cells.begin() + 0x10);
  std::copy(second.begin(), second.end(), cells.begin() + 0x30);
  return cells;
}

// A byte that differs for every address within a page and between pages.
uint8_t Pattern(uint32_t address) {
  return static_cast<uint8_t>((address * 7) ^ (address >> 8) ^ (address >> 16) ^ 0x5A);
}

Bytes Patterned(uint32_t size) {
  Bytes bytes(size);
  for (uint32_t a = 0; a < size; ++a) bytes[a] = Pattern(a);
  return bytes;
}

std::string AsText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The low address bytes that the box was given, other than 0 (which the
// power sequences send): the cells that were read.
std::multiset<uint8_t> LowAddressesRead(const ProgrammerBox& box) {
  std::multiset<uint8_t> read;
  for (const BoxExchange& exchange : box.Trace()) {
    if (exchange.Code == 6 && exchange.Data != 0) read.insert(exchange.Data);
  }
  return read;
}

class VerifyAgainstFileTest : public SessionLinkFixture {
 protected:
  VerifyAgainstFileTest() {
    DeviceRecord& device = session.device;
    device.ChipName = "TEST64";
    device.Package = 28;
    device.MemorySize = 64;
    device.VccCode = 100;
    session.settings.TestChecksum = 1;
    ui.onPump = [this] { ++pumps; };
  }

  // A box with a chip in the socket as the program builds one for the
  // DeviceRecord, holding the given cells.
  ModelChip& PlugChip(const Bytes& cells, FaultSetting fault = {}, BoxConfig config = {}) {
    ProgrammerBox& box = PlugBox(std::move(config));
    ChipOptions options;
    options.Fault = fault;
    auto chip = std::make_unique<ModelChip>(DatasheetFromDevice(session.device), options);
    chip->SetContents(cells);
    ModelChip& inserted = *chip;
    box.InsertChip(std::move(chip));
    return inserted;
  }

  // Writes the data file and makes it the current one.
  void UseFile(const std::string& content, const std::string& name = "data.hex") {
    dir.Write(name, content);
    session.settings.LastFilePath = dir.File(name);
    session.settings.LastFileName = name;
  }

  ProgrammerBox& Box() { return *simulatedBox; }

  void Reset(std::deque<Answer> answers = {}) {
    ui.calls.clear();
    ui.answers = std::move(answers);
    pumps = 0;
  }

  int pumps = 0;
};

TEST_F(VerifyAgainstFileTest, BinaryFileDifferencesAndAnswers) {
  struct Case {
    const char* name;
    Bytes file;
    std::vector<std::pair<uint8_t, uint8_t>> chipCells;  // address, value where the chip differs
    std::deque<Answer> answers;                          // header first
    std::string header;
    Lines notices;  // after the header
    StatusCode result;
    int pumps;
  };
  const Bytes chip = Patterned(64);
  const Case cases[] = {
      {"equal", chip, {}, {}, kBinHeader64, {kVerifyClean}, kOk, 64},
      // Bytes beyond a shorter file are not compared.
      {"file shorter than the chip", Bytes(chip.begin(), chip.begin() + 16), {{16, 0x00}, {63, 0x00}}, {},
       Header("(BIN)", "16 (0x10)", "15 (0xF)"), {kVerifyClean}, kOk, 16},
      // Retry goes on within the block; no success at the end.
      {"two differences retried",
       chip,
       {{0x0A, 0x7F}, {0x3F, 0x00}},
       {Answer::kOk, Answer::kRetry, Answer::kRetry},
       kBinHeader64,
       {Difference("0x0000000A", "00000000", Formatted("0x%02X", Pattern(0x0A)), "0x7F"),
        Difference("0x0000003F", "00000000", Formatted("0x%02X", Pattern(0x3F)), "0x00")},
       kVerifyDiffers,
       64},
      // Cancel stops at once, after the byte's own progress step.
      {"cancel in the first difference",
       chip,
       {{0x0A, 0x7F}, {0x14, 0x00}},
       {Answer::kOk, Answer::kCancel},
       kBinHeader64,
       {Difference("0x0000000A", "00000000", Formatted("0x%02X", Pattern(0x0A)), "0x7F")},
       kVerifyDiffers,
       11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes cells = chip;
    for (const auto& [address, value] : c.chipCells) cells[address] = value;
    PlugChip(cells);
    UseFile(AsText(c.file), "data.bin");
    // An earlier HEX run left its line number behind; a binary file has none.
    session.files.LineNumber = 1234;
    Reset(c.answers);

    EXPECT_EQ(VerifyAgainstFile(session, true), c.result);

    Lines expected{c.header};
    expected.insert(expected.end(), c.notices.begin(), c.notices.end());
    EXPECT_EQ(ui.Notices(), expected);
    EXPECT_EQ(pumps, c.pumps);
    EXPECT_EQ(ui.CallsStartingWith("MessageBox[RetryCancel]").size(), c.notices.size() - (c.result == kOk ? 1 : 0));
    EXPECT_EQ(ui.CallsStartingWith("AllowCancel"), Lines{"AllowCancel 1"});
    EXPECT_EQ(ui.CallsStartingWith("SetStatusText"), Lines{"SetStatusText Prüfe Bausteininhalt"});
    EXPECT_EQ(ui.CallsStartingWith("SetProgressPosition").back(), "SetProgressPosition 0");
    EXPECT_EQ(session.settings.DataFormat, 1);
    EXPECT_FALSE(session.files.InputFile);
    ExpectPoweredDown(Box());
  }
}

TEST_F(VerifyAgainstFileTest, HexFileOfEveryDialectIsComparedAtItsRecordsOnly) {
  struct Case {
    const char* name;
    std::string file;
    const char* label;
    Lines tail;  // after the header
    StatusCode result;
  };
  const Case cases[] = {
      {"Intel8", ":0400100012345678D8\n:030030009ABCDE99\n:00000001FF\n", "(Intel 8 Hex)", {kVerifyClean}, kOk},
      {"Intel8 with CR LF and lower case", ":0400100012345678d8\r\n:030030009abcde99\r\n:00000001FF\r\n",
       "(Intel 8 Hex)", {kVerifyClean}, kOk},
      {"Intel32", ":020000040000FA\n:0400100012345678D8\n:030030009ABCDE99\n:00000001FF\n", "(Intel 32 Hex)",
       {kVerifyClean}, kOk},
      {"IntelMCS86", ":020000020000FC\n:0400100012345678D8\n:030030009ABCDE99\n:00000001FF\n",
       "(Intel MCS86 Hex)", {kVerifyClean}, kOk},
      {"MotorolaS1", "S00600004844521B\nS107001012345678D4\nS10600309ABCDE95\nS9030000FC\n",
       "(Motorola S1 Exorciser Hex)", {kVerifyClean}, kOk},
      {"MotorolaS2", "S20800001012345678D3\nS2070000309ABCDE94\nS804000000FB\n", "(Motorola S2 Exormax Hex)",
       {kVerifyClean}, kOk},
      {"MotorolaS3", "S3090000001012345678D2\nS308000000309ABCDE93\nS70500000000FA\n", "(Motorola S3 32Bit Hex)",
       {kVerifyClean}, kOk},
      {"MosTechnology", ";040010123456780128\n;0300309ABCDE0267\n;0000000000\n", "(MOS Technology Hex)",
       {kVerifyClean}, kOk},
      // Tektronix has no end record: the end of the file ends it well.
      {"Tektronix", "/00100414123456783C\n/003003339ABCDE9A\n", "(Tektronix Hex)", {kVerifyClean}, kOk},
      // The other families must end with their end record.
      {"Intel8 without end record", ":0400100012345678D8\n:030030009ABCDE99\n", "(Intel 8 Hex)",
       {kHexReadFailedMessage}, kFileError},
      {"MotorolaS1 without end record", "S107001012345678D4\nS10600309ABCDE95\n", "(Motorola S1 Exorciser Hex)",
       {kHexReadFailedMessage}, kFileError},
      {"MosTechnology without end record", ";040010123456780128\n;0300309ABCDE0267\n", "(MOS Technology Hex)",
       {kHexReadFailedMessage}, kFileError},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlugChip(ChipWithRecords());
    UseFile(c.file);
    Reset();

    EXPECT_EQ(VerifyAgainstFile(session, true), c.result);

    Lines expected{Header(c.label, "7 (0x7)", "50 (0x32)")};
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(ui.Notices(), expected);
    // Every record was compared, and nothing else: the 0xCC between and
    // after the records was never read.
    EXPECT_EQ(LowAddressesRead(Box()), (std::multiset<uint8_t>{0x10, 0x11, 0x12, 0x13, 0x30, 0x31, 0x32}));
    EXPECT_EQ(ui.CallsStartingWith("SetProgressRange").back(), "SetProgressRange 7");
    EXPECT_EQ(ui.CallsStartingWith("SetProgressPosition"),
              (Lines{"SetProgressPosition 1", "SetProgressPosition 2", "SetProgressPosition 3", "SetProgressPosition 4",
                     "SetProgressPosition 5", "SetProgressPosition 6", "SetProgressPosition 7",
                     "SetProgressPosition 0"}));
    EXPECT_FALSE(session.files.InputFile);
    ExpectPoweredDown(Box());
  }
}

TEST_F(VerifyAgainstFileTest, DifferencesInAHexRecordEndTheVerifyAfterThatRecord) {
  // The second record differs at 0x21 and 0x23; the third (at 0x10 again)
  // would differ at 0x13 but is never reached.
  const std::string file = ":0400100012345678D8\n:050020000102030405CC\n:0400100012345677D9\n:00000001FF\n";
  Bytes cells = ChipWithRecords();
  const Bytes at20 = {0x01, 0xCC, 0x03, 0xCC, 0x05};
  std::copy(at20.begin(), at20.end(), cells.begin() + 0x20);
  const std::string first = Difference("0x00000021", "00000002", "0x02", "0xCC");
  const std::string second = Difference("0x00000023", "00000002", "0x04", "0xCC");
  const std::string header = Header("(Intel 8 Hex)", "13 (0xD)", "36 (0x24)");
  struct Case {
    const char* name;
    std::deque<Answer> answers;
    Lines notices;
    std::multiset<uint8_t> read;
  };
  const Case cases[] = {
      {"retry", {Answer::kOk, Answer::kRetry, Answer::kRetry}, {header, first, second},
       {0x10, 0x11, 0x12, 0x13, 0x20, 0x21, 0x22, 0x23, 0x24}},
      {"cancel", {Answer::kOk, Answer::kCancel}, {header, first}, {0x10, 0x11, 0x12, 0x13, 0x20, 0x21}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlugChip(cells);
    UseFile(file);
    Reset(c.answers);

    EXPECT_EQ(VerifyAgainstFile(session, true), kVerifyDiffers);

    EXPECT_EQ(ui.Notices(), c.notices);
    EXPECT_EQ(ui.CallsStartingWith("MessageBox[RetryCancel]").size(), c.notices.size() - 1);
    EXPECT_EQ(LowAddressesRead(Box()), c.read);
    ExpectPoweredDown(Box());
  }
}

TEST_F(VerifyAgainstFileTest, AfterProgrammingThereIsNoHeaderBoxAndDifferencesShowTheSameBox) {
  struct Case {
    const char* name;
    std::string file;
    Bytes chip;
    Lines notices;
    StatusCode result;
  };
  Bytes changed = ChipWithRecords();
  changed[0x31] = 0xBD;
  const Case cases[] = {
      {"binary, equal", AsText(ChipWithRecords()), ChipWithRecords(), {kVerifyClean}, kOk},
      {"HEX, equal", ":0400100012345678D8\n:030030009ABCDE99\n:00000001FF\n", ChipWithRecords(), {kVerifyClean}, kOk},
      {"HEX, one byte differs", ":0400100012345678D8\n:030030009ABCDE99\n:00000001FF\n", changed,
       {Difference("0x00000031", "00000002", "0xBC", "0xBD")}, kVerifyDiffers},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlugChip(c.chip);
    UseFile(c.file);
    Reset();

    EXPECT_EQ(VerifyAgainstFile(session, false), c.result);

    EXPECT_EQ(ui.Notices(), c.notices);
    EXPECT_TRUE(ui.CallsStartingWith("MessageBox[OKCancel]").empty());
    EXPECT_EQ(ui.CallsStartingWith("MessageBox[RetryCancel]").size(), c.result == kOk ? 0u : 1u);
    EXPECT_EQ(ui.CallsStartingWith("AllowCancel"), Lines{"AllowCancel 1"});
    ExpectPoweredDown(Box());
  }
}

TEST_F(VerifyAgainstFileTest, CancelInTheHeaderComparesNothingAndPowersNothing) {
  PlugChip(ChipWithRecords());
  UseFile(AsText(ChipWithRecords()), "data.bin");
  Reset({Answer::kCancel});

  EXPECT_EQ(VerifyAgainstFile(session, true), kOk);

  EXPECT_EQ(ui.calls, (Lines{"SetProgressRange 50", "MessageBox[OKCancel] " + kBinHeader64}));
  for (const BoxExchange& exchange : Box().Trace()) {
    if (exchange.Code == 0) {
      EXPECT_EQ(exchange.Data & 0xC0, 0) << "supply switch of 24 or 28 pins";
    }
    if (exchange.Code == 8) {
      EXPECT_EQ(exchange.Data, 0) << "supply or programming-voltage switch";
    }
  }
  EXPECT_EQ(Box().ShiftRegister(), 0);  // no level was ever shifted in
  EXPECT_TRUE(LowAddressesRead(Box()).empty());
  EXPECT_FALSE(session.files.InputFile);
  ExpectPoweredDown(Box());
}

TEST_F(VerifyAgainstFileTest, ExchangesOfOneRecordFollowTheReadSequence) {
  PlugChip(ChipWithRecords());
  UseFile(":02001100345663\n:00000001FF\n");
  Reset();
  ui.onMessageBox = [&](const std::string& text) {
    if (text.rfind("*** TEST64", 0) == 0) Box().ClearTrace();  // the chip is idle while the header shows
  };

  EXPECT_EQ(VerifyAgainstFile(session, true), kOk);

  // 28 pins, 64 bytes: every address line above A5 is held at 1.
  const Trace powerUp = Trace{{8, 0x00}} + VoltageShift(100, 0, 0x00) + Settle(0x00) + Trace{{0, 0x80}} +
                        Settle(0x00) + Trace{{6, 0x00}, {2, 0xF8}, {0, 0x8F}, {4, 0x40}, {4, 0xC0}};
  // Chip and output enable, the data lines released, then the first
  // address with all its registers and each further one with its low byte.
  const Trace compare = {{4, 0x80}, {4, 0x00}, {10, 0xFF}, {6, 0x11}, {2, 0xF8}, {0, 0x8F}, {4, 0x00},
                         {8, 0x00}, {6, 0x12}, {4, 0x00}, {8, 0x00}, {4, 0x80}, {4, 0xC0}};
  const Trace powerDown = VoltageShift(100, 0, 0xC0) +
                          Trace{{8, 0x00}, {8, 0x00}, {0, 0x00}, {6, 0x00}, {2, 0x00}, {10, 0x00}} +
                          VoltageShift(0, 0, 0xC0) + Trace{{4, 0x00}} + Settle(0x00);
  // Every way out switches the programmer off once more.
  const Trace secondPowerDown = VoltageShift(0, 0, 0x00) +
                                Trace{{8, 0x00}, {8, 0x00}, {0, 0x00}, {6, 0x00}, {2, 0x00}, {10, 0x00}} +
                                VoltageShift(0, 0, 0x00) + Trace{{4, 0x00}} + Settle(0x00);
  EXPECT_EQ(Box().Trace(), powerUp + compare + powerDown + secondPowerDown);
  EXPECT_EQ(ui.Notices().back(), kVerifyClean);
}

TEST_F(VerifyAgainstFileTest, AbbrechenAtABarStepOfALargeBinaryVerify) {
  DeviceRecord& device = session.device;
  device.ChipName = "TEST128K";
  device.Package = 32;
  device.MemorySize = 131072;
  const Bytes cells = Patterned(131072);
  ModelChip& chip = PlugChip(cells);
  UseFile(AsText(cells), "big.bin");
  Reset();
  ui.onPump = [this] {
    if (++pumps == 5) session.CancelRequested = 1;
  };

  EXPECT_EQ(VerifyAgainstFile(session, true), kVerifyDiffers);

  EXPECT_EQ(ui.Notices(),
            (Lines{Header("(BIN)", "131072 (0x20000)", "131071 (0x1FFFF)", "TEST128K"), kVerifyCancelled}));
  EXPECT_EQ(pumps, 5);
  // Five bar steps of 131072 / 50 bytes each were compared.
  EXPECT_EQ(session.files.ChipAddress, 5u * (131072u / 50u));
  const Lines tail = {"MessageBox[OK] Prüfen abgebrochen", "SetProgressPosition 0"};
  EXPECT_EQ(Lines(ui.calls.end() - 2, ui.calls.end()), tail);
  EXPECT_TRUE(chip.Violations().empty());
  ExpectPoweredDown(Box());
}

TEST_F(VerifyAgainstFileTest, BinaryFilesOfOneAndMoreBlocks) {
  DeviceRecord& device = session.device;
  device.ChipName = "TEST128K";
  device.Package = 32;
  device.MemorySize = 131072;
  const Bytes cells = Patterned(131072);
  struct Case {
    const char* name;
    uint32_t length;
    int64_t differsAt;  // -1: nowhere
    Lines notices;      // after the header
    StatusCode result;
  };
  const Case cases[] = {
      {"exactly one block", 65536, -1, {kVerifyClean}, kOk},
      {"a block and a part", 70000, -1, {kVerifyClean}, kOk},
      {"the whole chip", 131072, -1, {kVerifyClean}, kOk},
      {"difference in the second block", 131072, 0x10005,
       {Difference("0x00010005", "00000000", Formatted("0x%02X", Pattern(0x10005)), "0x00")}, kVerifyDiffers},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes inChip = cells;
    if (c.differsAt >= 0) inChip[static_cast<size_t>(c.differsAt)] = 0x00;
    PlugChip(inChip);
    UseFile(AsText(Bytes(cells.begin(), cells.begin() + c.length)), "big.bin");
    Reset();

    EXPECT_EQ(VerifyAgainstFile(session, false), c.result);

    EXPECT_EQ(ui.Notices(), c.notices);
    EXPECT_EQ(session.files.ChipAddress, c.length);
    EXPECT_EQ(pumps, static_cast<int>(c.length / (c.length / 50)));
    ExpectPoweredDown(Box());
  }
}

TEST_F(VerifyAgainstFileTest, StuckBitIsFoundAtItsAddressWithBothValues) {
  Bytes cells = Patterned(64);
  cells[0x21] = 0x3C;
  PlugChip(cells, *ParseBoxFault("stuck-bit=21:14"));
  UseFile(AsText(cells), "data.bin");
  Reset();

  EXPECT_EQ(VerifyAgainstFile(session, true), kVerifyDiffers);

  // Bits 2 and 4 read 0: 0x3C reads 0x28.
  EXPECT_EQ(ui.Notices(), (Lines{kBinHeader64, "Verifyfehler an Adresse 0x00000021\nHEX-Zeile 00000000\nByte 0x3C\n"
                                               "Gelesen 0x28"}));
  ExpectPoweredDown(Box());
}

TEST_F(VerifyAgainstFileTest, UnusableFilesAreRefusedWithTheirNotice) {
  struct Case {
    const char* name;
    const char* content;  // nullptr: no file
    Lines notices;
    bool boxTouched;  // the programmer is switched off after the refusal
  };
  const std::string missing = dir.File("data.hex");
  const std::string checksum = "Prüfsumme der HEX-Zeile 2 stimmt nicht !\n\nGelesen 0x0098\nBerechnet 0x0099\n";
  const Case cases[] = {
      {"no such file", nullptr,
       {"Fehler beim Öffnen der Datei\n\n" + missing + "\n\nDatei oder Verzeichnis existiert nicht"}, false},
      {"empty binary file", "", {kEmptyFileMessage}, true},
      {"binary file longer than the chip",
       "0123456789012345678901234567890123456789012345678901234567890123\x01", {kTooMuchDataMessage}, true},
      {"HEX record beyond the chip", ":0100400011AE\n:00000001FF\n", {kTooMuchDataMessage}, true},
      // The faulty line is told by the counting pass and again by the
      // verify pass, which then fails.
      {"HEX checksum wrong in line 2", ":0400100012345678D8\n:030030009ABCDE98\n:00000001FF\n",
       {checksum, Header("(Intel 8 Hex)", "7 (0x7)", "50 (0x32)"), checksum, kHexReadFailedMessage}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlugChip(ChipWithRecords());
    ProgrammerBox& box = Box();
    session.settings.LastFilePath = missing;
    if (c.content != nullptr) UseFile(c.content);
    Reset();

    EXPECT_EQ(VerifyAgainstFile(session, true), kFileError);

    EXPECT_EQ(ui.Notices(), c.notices);
    EXPECT_EQ(box.Exchanges() > 0, c.boxTouched);
    EXPECT_FALSE(session.files.InputFile);
    ExpectPoweredDown(box);
  }
}

// A binary file that grew while the header box showed: what it now holds
// beyond the 64 bytes that were measured would be compared at addresses
// that wrap onto the chip's first cells.
TEST_F(VerifyAgainstFileTest, BinaryFileGrownWhileTheHeaderShowsIsComparedOverItsMeasuredBytes) {
  const Bytes cells = Patterned(64);
  PlugChip(cells);
  UseFile(AsText(cells), "rom.bin");
  Reset();
  ui.onMessageBox = [&](const std::string& text) {
    if (text == kBinHeader64) dir.Write("rom.bin", AsText(cells) + std::string(64, '\xAB'));
  };

  EXPECT_EQ(VerifyAgainstFile(session, true), kOk);

  EXPECT_EQ(ui.Notices(), (Lines{kBinHeader64, kVerifyClean}));
  EXPECT_EQ(session.files.ChipAddress, 64u);
  ExpectPoweredDown(Box());
}

TEST_F(VerifyAgainstFileTest, FileRewrittenBeyondTheChipWhileTheHeaderShowsIsRefused) {
  PlugChip(ChipWithRecords());
  UseFile(":0400100012345678D8\n:030030009ABCDE99\n:00000001FF\n");
  Reset();
  ui.onMessageBox = [&](const std::string& text) {
    if (text.rfind("*** TEST64", 0) == 0) dir.Write("data.hex", ":0400100012345678D8\n:0100400011AE\n:00000001FF\n");
  };

  EXPECT_EQ(VerifyAgainstFile(session, true), kFileError);

  EXPECT_EQ(ui.Notices(), (Lines{Header("(Intel 8 Hex)", "7 (0x7)", "50 (0x32)"), kTooMuchDataMessage}));
  EXPECT_EQ(LowAddressesRead(Box()), (std::multiset<uint8_t>{0x10, 0x11, 0x12, 0x13}));
  ExpectPoweredDown(Box());
}

// A dead link is a failure, not data: one time-out notice, no difference
// built from stale answers, never the success notice, and one power-down attempt.
TEST_F(VerifyAgainstFileTest, BoxUnpluggedMidRunEndsWithOneTimeOutNoticeAndOnePowerDown) {
  Bytes cells = Patterned(64);
  UseFile(AsText(cells), "data.bin");
  // Where the tenth bar step falls, counted on a healthy box.
  PlugChip(cells);
  uint64_t exchangesAtTenthStep = 0;
  ui.onPump = [&] {
    if (++pumps == 10) exchangesAtTenthStep = Box().Exchanges();
  };
  ASSERT_EQ(VerifyAgainstFile(session, true), kOk);
  ASSERT_GT(exchangesAtTenthStep, 0u);

  // The same run with the box unplugged just after the address of byte 10,
  // and a chip that differs from there on.
  BoxConfig config;
  config.Fault = *ParseBoxFault("unplug-after=" + std::to_string(exchangesAtTenthStep + 1));
  auto box = std::make_unique<ProgrammerBox>(config);
  ProgrammerBox& dying = *box;
  Bytes differing = cells;
  std::fill(differing.begin() + 10, differing.end(), 0x00);
  auto chip = std::make_unique<ModelChip>(DatasheetFromDevice(session.device));
  chip->SetContents(differing);
  dying.InsertChip(std::move(chip));
  auto recorder = std::make_unique<ExchangeRecorder>(std::move(box), 0x378);
  ExchangeRecorder& attempts = *recorder;
  session.link.Port = std::move(recorder);
  simulatedBox = &dying;
  Reset();
  ui.onPump = [this] { ++pumps; };

  EXPECT_EQ(VerifyAgainstFile(session, true), kTimeOut);

  EXPECT_EQ(ui.Notices(), (Lines{kBinHeader64, kTimeOutMessage}));
  EXPECT_EQ(pumps, 10);
  EXPECT_TRUE(dying.Unplugged());
  EXPECT_EQ(dying.Trace().back(), (BoxExchange{6, 10}));
  // Byte 10's read, the end of reading and one power-down were still sent;
  // the trace ends with them. Nothing follows.
  const Trace expectedTail = ReadEndAndPowerDownAfterLostBox(10);
  EXPECT_EQ(LastOf(attempts.attempted, expectedTail), expectedTail);
  EXPECT_EQ(ui.CallsStartingWith("SetProgressPosition").back(), "SetProgressPosition 0");
  EXPECT_FALSE(session.files.InputFile);
}

TEST_F(VerifyAgainstFileTest, DeadLinkBeforeTheRunGetsOneNoticeOrNone) {
  UseFile(AsText(ChipWithRecords()), "data.bin");
  {
    SCOPED_TRACE("box that never answers: the time-out while going idle, no header");
    BoxConfig config;
    config.Fault.Kind = BoxFault::kUnplugged;
    PlugChip(ChipWithRecords(), {}, config);
    Reset();
    EXPECT_EQ(VerifyAgainstFile(session, true), kTimeOut);
    EXPECT_EQ(ui.calls, (Lines{"SetProgressRange 50", kTimeOutBox}));
  }
  {
    SCOPED_TRACE("link already dead in this command (the programming before): nothing at all");
    PlugChip(ChipWithRecords());
    Reset();
    LinkCommandScope command(session.link);
    session.link.LinkFailed = true;
    EXPECT_EQ(VerifyAgainstFile(session, false), kTimeOut);
    EXPECT_TRUE(ui.calls.empty());
    EXPECT_EQ(Box().Exchanges(), 0u);
  }
}

}  // namespace

}  // namespace zevode

namespace zevode {
namespace {

// A box that dies in the power-down after the last compare: every byte
// agreed, but the run failed. Never "Keine Fehler beim Prüfen !" before or
// after the time-out notice.
TEST_F(VerifyAgainstFileTest, ALinkLostInTheClosingPowerDownIsNoSuccess) {
  const Bytes cells = Patterned(64);
  struct Case {
    const char* name;
    std::string file;
    std::string header;
  };
  const Case cases[] = {{"data.bin", AsText(cells), kBinHeader64},
                        {"data.hex", ":040000001122334452\r\n:00000001FF\r\n", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes chip = cells;
    std::copy_n(Bytes{0x11, 0x22, 0x33, 0x44}.begin(), 4, chip.begin());
    UseFile(c.name == std::string("data.bin") ? AsText(chip) : c.file, c.name);
    PlugChip(chip);
    Reset();
    ASSERT_EQ(VerifyAgainstFile(session, false), kOk);
    ASSERT_EQ(ui.Notices(), Lines{kVerifyClean});
    const uint64_t total = Box().Exchanges();

    BoxConfig dying;
    dying.Fault = *ParseBoxFault("unplug-after=" + std::to_string(total - 3));
    PlugChip(chip, {}, dying);
    Reset();
    EXPECT_EQ(VerifyAgainstFile(session, false), kTimeOut);
    EXPECT_EQ(ui.Notices(), Lines{kTimeOutMessage});
    EXPECT_TRUE(Box().Unplugged());
  }
}

}  // namespace
}  // namespace zevode
