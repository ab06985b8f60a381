#include "ops/VerifyReport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ops/HexDump.h"

namespace zevode {

namespace {

using Bytes = std::vector<uint8_t>;

// A 256-byte chip of 16-byte pages, its file a pattern without 0xFF.
constexpr uint32_t kSize = 256;

Bytes FileBytes() {
  Bytes bytes(kSize);
  for (uint32_t a = 0; a < kSize; ++a) bytes[a] = static_cast<uint8_t>(((a * 7) ^ ((a >> 4) * 0x1D) ^ 0x5A) & 0x7F);
  return bytes;
}

DeviceRecord Device(ChipMethod method = ChipMethod::kEeprom) {
  DeviceRecord device;
  device.MemorySize = kSize;
  device.Pagesize = 16;
  device.Method = method;
  return device;
}

TEST(VerifyReportTest, CountsRangesAndCauses) {
  const Bytes file = FileBytes();
  struct Case {
    const char* name;
    Bytes chip;
    ChipMethod method;
    uint32_t differing;
    std::vector<AddressRange> ranges;
    uint32_t further;
    std::vector<DiagnosedCause> causes;
  };
  Bytes pages = file;  // pages 2 and 5 not taken
  std::fill_n(pages.begin() + 32, 16, 0xFF);
  std::fill_n(pages.begin() + 80, 16, 0xFF);
  Bytes cleared = file;  // three cells read 0
  for (uint32_t a : {10u, 11u, 200u}) cleared[a] = 0x00;
  Bytes set = file;  // bit 7 not cleared (the file never has it) at two cells
  for (uint32_t a : {3u, 7u}) set[a] = static_cast<uint8_t>(set[a] | 0x80);
  Bytes dataLine = file;  // D2 reads 1 everywhere
  for (uint8_t& cell : dataLine) cell = static_cast<uint8_t>(cell | 0x04);
  Bytes addressLine = file;  // A4 crossed over the first 64 cells
  for (uint32_t a = 0; a < 64; ++a) addressLine[a] = file[a ^ 0x10];
  Bytes mirrored = file;
  std::copy_n(file.begin(), 128, mirrored.begin() + 128);
  Bytes scattered = file;  // 25 single cells, each a range of its own
  for (uint32_t a = 0; a < 25; ++a) scattered[a * 10] = static_cast<uint8_t>(scattered[a * 10] ^ 0x81);
  uint32_t d2Count = 0;
  for (uint32_t a = 0; a < kSize; ++a) d2Count += (file[a] & 0x04) == 0 ? 1 : 0;
  std::vector<AddressRange> firstTwenty;
  for (uint32_t a = 0; a < 20; ++a) firstTwenty.push_back({a * 10, a * 10});

  const Case cases[] = {
      {"agreeing", file, ChipMethod::kEeprom, 0, {}, 0, {}},
      {"empty", Bytes(kSize, 0xFF), ChipMethod::kEeprom, kSize, {{0, kSize - 1}}, 0,
       {{DifferenceCause::kEmptyChip, 0, 0}}},
      {"pages", pages, ChipMethod::kEeprom, 32, {{32, 47}, {80, 95}}, 0, {{DifferenceCause::kPagesNotTaken, 0, 2}}},
      {"bits not set, EEPROM", cleared, ChipMethod::kEeprom, 3, {{10, 11}, {200, 200}}, 0,
       {{DifferenceCause::kBitsCannotBeSet, 0, 0}}},
      {"bits not set, EPROM", cleared, ChipMethod::kHighVoltage, 3, {{10, 11}, {200, 200}}, 0,
       {{DifferenceCause::kNotErased, 0, 0}}},
      {"bits not cleared, EEPROM", set, ChipMethod::kSectorFlash, 2, {{3, 3}, {7, 7}}, 0,
       {{DifferenceCause::kBitsCannotBeCleared, 0, 0}}},
      {"bits not cleared, EPROM", set, ChipMethod::kHighVoltage, 2, {{3, 3}, {7, 7}}, 0,
       {{DifferenceCause::kBitsNotProgrammed, 0, 0}}},
      {"data line", dataLine, ChipMethod::kEeprom, d2Count, {}, 0, {{DifferenceCause::kDataLine, 2, d2Count}}},
      {"address line", addressLine, ChipMethod::kEeprom, 64, {{0, 63}}, 0, {{DifferenceCause::kAddressLine, 4, 0}}},
      {"mirrored halves", mirrored, ChipMethod::kEeprom, 128, {{128, 255}}, 0,
       {{DifferenceCause::kMirroredHalves, 7, 0}}},
      {"more than twenty ranges", scattered, ChipMethod::kEeprom, 25, firstTwenty, 5, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes covered(kSize, 1);
    const VerifyReport report = DiagnoseDifferences(c.chip, file, covered, Device(c.method));
    EXPECT_EQ(report.ComparedBytes, kSize);
    EXPECT_EQ(report.DifferingBytes, c.differing);
    // The ranges of a data line follow the file's bits.
    if (std::string(c.name) != "data line") {
      EXPECT_EQ(report.Ranges, c.ranges);
      EXPECT_EQ(report.FurtherRanges, c.further);
    }
    EXPECT_EQ(report.Causes, c.causes);
  }
}

// Only the cells the file gives are compared; the rest of the chip may hold anything.
TEST(VerifyReportTest, CellsTheFileDoesNotGiveAreNotCompared) {
  const Bytes file = FileBytes();
  Bytes chip = file;
  chip[100] = 0x00;
  chip[101] = 0x00;
  Bytes covered(kSize, 1);
  covered[100] = 0;
  const VerifyReport report = DiagnoseDifferences(chip, file, covered, Device());
  EXPECT_EQ(report.ComparedBytes, kSize - 1);
  EXPECT_EQ(report.DifferingBytes, 1u);
  EXPECT_EQ(report.Ranges, (std::vector<AddressRange>{{101, 101}}));
}

TEST(VerifyReportTest, TheReportText) {
  VerifyReport report;
  report.ComparedBytes = 4096;
  report.DifferingBytes = 65;
  report.Ranges = {{0x40, 0x7F}, {0x123, 0x123}};
  report.FurtherRanges = 3;
  report.Causes = {{DifferenceCause::kPagesNotTaken, 0, 1}};
  DeviceRecord device = Device();
  device.Pagesize = 64;
  EXPECT_EQ(VerifyReportText(report, device),
            "Unterschiede: 65 von 4096 Bytes\n"
            "  0x000040-0x00007F (64 Bytes)\n"
            "  0x000123\n"
            "  und 3 weitere Bereiche\n"
            "Vermutliche Ursache: 1 ganze Seiten (zu 64 Bytes) lesen 0xFF: die Seite wurde nicht übernommen "
            "(Ladefenster verpasst, geteilte Seite, Schreibschutz an).\n");
  EXPECT_EQ(VerifyReportText(VerifyReport{}, device), "");
}

TEST(HexDumpTest, LinesSearchAndAddresses) {
  const Bytes bytes = {'A', 'B', 0x00, 0x7F, 0x80, 'z', 0xFF};
  EXPECT_EQ(HexDumpLine(0x12340, bytes),
            "012340  41 42 00 7F 80 7A FF" + std::string(30, ' ') + "|AB...z.|");
  Bytes contents(40, 0xEE);
  contents[3] = 0xDE;
  contents[4] = 0xAD;
  contents[30] = 0xDE;
  contents[31] = 0xAD;
  EXPECT_EQ(HexDumpText(contents, 32, 100),
            "000020  EE EE EE EE EE EE EE EE                           |........|\n");
  EXPECT_EQ(HexDumpText(contents, 40, 16), "");

  struct Find {
    const char* typed;
    uint32_t start;
    std::optional<uint32_t> found;
  };
  const Find finds[] = {
      {"DE AD", 0, 3},  {"dead", 4, 30},  {"de,ad", 31, 3},  // round to the start
      {"AD EE", 0, 4},  {"DE AD EE EE", 31, 3}, {"00", 0, std::nullopt},
  };
  for (const Find& f : finds) {
    SCOPED_TRACE(f.typed);
    const std::optional<Bytes> pattern = ParseSearchBytes(f.typed);
    ASSERT_TRUE(pattern);
    EXPECT_EQ(FindBytes(contents, *pattern, f.start), f.found);
  }
  EXPECT_EQ(ParseSearchBytes("\"AB\""), (Bytes{'A', 'B'}));
  for (const char* refused : {"", "A", "D E", "xy", "\"\""}) EXPECT_FALSE(ParseSearchBytes(refused)) << refused;
  EXPECT_EQ(ParseViewAddress(" 0x1F0 "), 0x1F0u);
  EXPECT_EQ(ParseViewAddress("7fff"), 0x7FFFu);
  EXPECT_FALSE(ParseViewAddress("0x"));
  EXPECT_FALSE(ParseViewAddress("12g"));
}

}  // namespace

}  // namespace zevode
