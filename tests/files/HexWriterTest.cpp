/*
 * Tests the HEX formatters by checking the exact text they write for each record family, the fixed
 * header, address and end records, and the table of formats. Each case builds a fresh
 * FilesFixture, formats bytes into a MemoryLineSink or a FileLineSink, and compares the CRLF-split
 * lines. The session's files.LineNumber is checked after each run. One test writes an image in two
 * halves, reads it back with StartHexPass and repeated ReadHexRecord calls, and expects the same
 * bytes. Another checks that a sink that cannot take a line stops the formatter and raises one
 * notice.
 */
#include "files/HexWriter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "FilesFixture.h"
#include "files/FileErrors.h"
#include "files/HexFormat.h"

namespace zevode {

namespace {

using Formatter = bool (*)(Session&, LineSink&, const uint8_t*, uint32_t, uint32_t);

// Splits text at each CR LF; trailing text without one gets "<no CR LF>" appended so a missing
// terminator fails any comparison, and empty text yields no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "<no CR LF>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(HexWriterTest, TheWorkedExampleInEveryFamily) {
  struct Case {
    const char* name;
    Formatter format;
    uint32_t address;
    const char* line;
  };
  // Intel's checksum is the two's complement of the byte sum: 02+01+00+00+12+34 = 0x49, and
  // 0x100-0x49 = 0xB7; Motorola's is the ones' complement of 05+01+00+12+34 = 0x4C, giving 0xB3.
  const Case cases[] = {
      {"Intel", FormatIntelLines, 0x0100, ":020100001234B7"},
      {"Motorola", FormatMotorolaLines, 0x0100, "S10501001234B3"},
      {"MOS Technology", FormatMosLines, 0x0100, ";02010012340049"},
      {"Tektronix", FormatTektronixLines, 0x0100, "/0100020312344C"},
      {"Motorola S2 by address", FormatMotorolaLines, 0x10000, "S2060100001234B2"},
      {"Motorola S3 by address", FormatMotorolaLines, 0x1000000, "S307010000001234B1"},
      {"Intel uses the low 16 bits", FormatIntelLines, 0x30100, ":020100001234B7"},
      {"Tektronix address 0x1234", FormatTektronixLines, 0x1234, "/123402481234D6"},
  };
  // The same two bytes go through every case, so only the family and the address change the line.
  const uint8_t data[] = {0x12, 0x34};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FilesFixture f;
    MemoryLineSink sink;
    EXPECT_TRUE(c.format(f.session, sink, data, c.address, 2));
    EXPECT_EQ(sink.Text(), std::string(c.line) + "\r\n");
    // One record written moves the line counter to 1.
    EXPECT_EQ(f.session.files.LineNumber, 1u);
  }
}

TEST(HexWriterTest, FixedRecordsOfTheFormats) {
  EXPECT_EQ(ExtendedLinearRecord(0), ":020000040000FA");
  EXPECT_EQ(ExtendedLinearRecord(0x10000), ":020000040001F9");
  EXPECT_EQ(ExtendedSegmentRecord(0), ":020000020000FC");
  EXPECT_EQ(ExtendedSegmentRecord(0x100), ":020000020010EC");
  // The S0 header's checksum holds by the S-record rule.
  const std::string header = kMotorolaHeaderRecord;
  uint32_t sum = 0;
  // The sum starts after the record type and takes the byte count, address, data and checksum; a
  // ones' complement checksum makes that total 0xFF modulo 256.
  for (size_t i = 2; i < header.size(); i += 2) sum += std::stoul(header.substr(i, 2), nullptr, 16);
  EXPECT_EQ(sum % 256, 0xFFu);
  EXPECT_EQ(header.substr(8, 22), "51554153544F5220372E31");  // QUASTOR 7.1

  EXPECT_STREQ(FindHexFormat(HexFormat::MotorolaS2)->IdentificationRecord, "S204000000FB");
  EXPECT_STREQ(FindHexFormat(HexFormat::MotorolaS3)->IdentificationRecord, "S30500000000FA");

  ASSERT_EQ(HexFormats().size(), 9u);
  const char* filters[] = {"*.BIN Binär", "*.HEX Intel8", "*.HEX Intel32", "*.HEX IntelMCS",
                           "*.HEX Motorola S1 Exorciser", "*.HEX Motorola S2 Exormax", "*.HEX Motorola S3 32Bit",
                           "*.HEX MOS Technology", "*.HEX Tektronix"};
  const char* ends[] = {nullptr, ":00000001FF", ":00000001FF", ":00000001FF", "S9030000FC", "S804000000FB",
                        "S70500000000FA", ";0000000000", nullptr};
  // FindHexFormat takes the integer value of HexFormat; 1 to 9 must find entries in the same order
  // as the filter texts, and Binary and Tektronix have no end record.
  for (int value = 1; value <= 9; ++value) {
    const HexFormatInfo* info = FindHexFormat(value);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(static_cast<int>(info->Format), value);
    EXPECT_STREQ(info->FilterText, filters[value - 1]);
    if (ends[value - 1] == nullptr) {
      EXPECT_EQ(info->EndRecord, nullptr);
    } else {
      EXPECT_STREQ(info->EndRecord, ends[value - 1]);
    }
  }
  EXPECT_EQ(FindHexFormat(0), nullptr);
  EXPECT_EQ(FindHexFormat(10), nullptr);
}

TEST(HexWriterTest, OnlyFullLengthRecordsOfErasedCellsAreLeftOut) {
  // With the default length of 32 bytes per record, 0x8000 bytes make 1024 records, and only the
  // one at 0x1000 holds something other than 0xFF.
  std::vector<uint8_t> chip(0x8000, 0xFF);
  chip[0x1000] = 0x55;
  {
    FilesFixture f;
    MemoryLineSink sink;
    EXPECT_TRUE(FormatIntelLines(f.session, sink, chip.data(), 0, 0x8000));
    EXPECT_EQ(Lines(sink.Text()),
              std::vector<std::string>{":20100000" "55" + std::string(62, 'F') + "9A"});
    EXPECT_EQ(f.session.files.LineNumber, 1u);
  }
  {
    FilesFixture f;
    // FFSave 1 keeps blank records, so all 1024 are written and counted.
    f.session.settings.FFSave = 1;
    MemoryLineSink sink;
    EXPECT_TRUE(FormatIntelLines(f.session, sink, chip.data(), 0, 0x8000));
    const std::vector<std::string> lines = Lines(sink.Text());
    ASSERT_EQ(lines.size(), 1024u);
    EXPECT_EQ(lines.front().substr(0, 9), ":20000000");
    EXPECT_EQ(lines.back().substr(0, 9), ":207FE000");
    EXPECT_EQ(f.session.files.LineNumber, 1024u);
  }
  {
    // 65536 = 258 * 254 + 4: the short last record is written although blank.
    FilesFixture f;
    // At 254 bytes per record the last one holds only 4 bytes, which the blank-record rule does
    // not drop.
    f.session.settings.HexLineLen = 254;
    std::vector<uint8_t> block(0x10000, 0xFF);
    const std::pair<Formatter, const char*> cases[] = {{FormatIntelLines, ":04FFFC00FFFFFFFF05"},
                                                       {FormatMosLines, ";04FFFCFFFFFFFF05FB"},
                                                       {FormatTektronixLines, "/FFFC04FFFFFFFFFFFA"}};
    for (auto [format, line] : cases) {
      MemoryLineSink sink;
      EXPECT_TRUE(format(f.session, sink, block.data(), 0, 0x10000));
      EXPECT_EQ(Lines(sink.Text()), std::vector<std::string>{line});
    }
  }
}

TEST(HexWriterTest, AMotorolaRecordHoldsNoMoreThanItsByteCountCarries) {
  FilesFixture f;
  // The byte count field holds at most 0xFF and also covers the address and checksum, so S1
  // carries 255-2-1 = 252 data bytes, S2 251 and S3 250, less than the 254 asked for.
  f.session.settings.HexLineLen = 254;
  f.session.settings.FFSave = 1;
  std::vector<uint8_t> data(600, 0xCC);
  for (auto [address, type, perRecord] : {std::tuple{0x0u, "S1", 252u}, std::tuple{0x10000u, "S2", 251u},
                                          std::tuple{0x1000000u, "S3", 250u}}) {
    SCOPED_TRACE(type);
    MemoryLineSink sink;
    EXPECT_TRUE(FormatMotorolaLines(f.session, sink, data.data(), address, 600));
    const std::vector<std::string> lines = Lines(sink.Text());
    // 600 bytes at 252 per record give 252+252+96, so three lines; the other widths also need
    // three.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 4), std::string(type) + "FF");
    // The next record starts where the first one ended.
    const size_t width = lines[1][1] == '1' ? 4 : lines[1][1] == '2' ? 6 : 8;
    EXPECT_EQ(std::stoul(lines[1].substr(4, width), nullptr, 16), address + perRecord);
    // "S1FF" plus 255 bytes as hex pairs: a full first record.
    EXPECT_EQ(lines[0].size(), 4 + 2 * 255u);
  }
}

// Formatting and reading back must give the same image, whatever the line
// length, the FFSave rule and the family.
TEST(HexWriterTest, ReadingWhatWasWrittenGivesTheSameBytes) {
  std::vector<uint8_t> image(4096);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
  // A run of erased cells lets FFSave 0 drop whole records, so the read-back must still match when
  // they are missing.
  std::fill(image.begin() + 64, image.begin() + 640, 0xFF);
  struct Family {
    HexFormat format;
    const char* end;
  };
  const Family families[] = {{HexFormat::Intel8, ":00000001FF\r\n"},
                             {HexFormat::MotorolaS1, "S9030000FC\r\n"},
                             {HexFormat::MosTechnology, ";0000000000\r\n"},
                             {HexFormat::Tektronix, ""}};
  for (const Family& family : families) {
    for (int lineLength : {2, 16, 32, 254}) {
      for (int ffSave : {0, 1}) {
        SCOPED_TRACE(std::string(FindHexFormat(family.format)->Name) + " " + std::to_string(lineLength) +
                     " FFSave " + std::to_string(ffSave));
        FilesFixture f(4096);
        f.session.settings.HexLineLen = lineLength;
        f.session.settings.FFSave = ffSave;
        MemoryLineSink sink;
        // Both halves go into one sink at consecutive addresses, 0x1000 and 0x1800, as one file.
        ASSERT_TRUE(FormatLines(f.session, family.format, sink, image.data(), 0x1000, 2048));
        ASSERT_TRUE(FormatLines(f.session, family.format, sink, image.data() + 2048, 0x1800, 2048));
        f.UseDataFile(sink.Text() + family.end);
        // Prefilled with 0xFF so records left out for being erased still compare equal.
        std::vector<uint8_t> read(0x3000, 0xFF);
        f.session.files.InputFile = OpenStream(f.session.settings.LastFilePath, "r");
        StartHexPass(f.session);
        int result = kOk;
        while ((result = ReadHexRecord(f.session, family.format)) == kOk) {
          // Each record's BlockFill bytes land at its ChipAddress, rebuilding the image in place.
          std::copy_n(f.session.files.BlockBuffer.begin(), f.session.files.BlockFill,
                      read.begin() + f.session.files.ChipAddress);
        }
        EXPECT_EQ(result, kEndOfHexData);
        EXPECT_TRUE(std::equal(image.begin(), image.end(), read.begin() + 0x1000));
        // 0x1000 + 4096 - 1 is the last address written.
        EXPECT_EQ(f.session.files.HighestAddress, 0x1FFFu);
        EXPECT_TRUE(f.ui.Notices().empty());
      }
    }
  }
}

TEST(HexWriterTest, IntelBlocksCarryTheirAddressRecords) {
  FilesFixture f(0x20000);
  f.session.settings.FFSave = 1;
  std::vector<uint8_t> block(0x10000, 0x5A);
  MemoryLineSink sink;
  EXPECT_TRUE(FormatHexBlock(f.session, HexFormat::Intel32, sink, block.data(), 0x10000, 0x10000));
  std::vector<std::string> lines = Lines(sink.Text());
  // 0x10000 bytes at 32 per record give 2048 data records after one extended linear record for the
  // upper address 0x0001; the counter ends at 2048 while 2049 lines are written.
  ASSERT_EQ(lines.size(), 2049u);
  EXPECT_EQ(lines[0], ":020000040001F9");
  EXPECT_EQ(lines[1].substr(0, 9), ":20000000");
  EXPECT_EQ(lines[2048].substr(0, 9), ":20FFE000");
  EXPECT_EQ(f.session.files.LineNumber, 2048u);

  sink.Clear();
  EXPECT_TRUE(FormatHexBlock(f.session, HexFormat::IntelMCS86, sink, block.data(), 0, 1024));
  lines = Lines(sink.Text());
  // The 1024 bytes are split into four 256-byte segments, each written as a segment record
  // followed by eight records of 32 bytes, so 4 * 9 = 36 lines.
  ASSERT_EQ(lines.size(), 36u);
  for (int segment = 0; segment < 4; ++segment) {
    // The argument is the address divided by 16, so segment n is shown with n * 0x100, as 0x100
    // gave "0010" above.
    EXPECT_EQ(lines[segment * 9], ExtendedSegmentRecord(segment * 0x100u));
    EXPECT_EQ(lines[segment * 9 + 1].substr(0, 9), ":20000000");
    // Offsets restart at 0 inside each segment and end at 0xE0.
    EXPECT_EQ(lines[segment * 9 + 8].substr(0, 9), ":2000E000");
  }
}

TEST(HexWriterTest, ALineThatCannotBeWrittenStopsTheFormatter) {
  const std::vector<uint8_t> data(256, 0xCC);
  {
    FilesFixture f;
    f.session.files.LineNumber = 10;  // counting goes on from where the save is
    // An Intel record of 32 bytes is 1+2+4+2+64+2 = 75 characters plus CR LF, 77 in all, so the
    // third record finds no room.
    MemoryLineSink sink(2 * 77);      // two Intel records of 32 bytes
    EXPECT_FALSE(FormatIntelLines(f.session, sink, data.data(), 0, 256));
    EXPECT_EQ(Lines(sink.Text()).size(), 2u);
    // The failed third line still takes a number, 10 + 3 = 13, and the notice names it.
    EXPECT_EQ(f.session.files.LineNumber, 13u);
    EXPECT_EQ(f.ui.Notices(), std::vector<std::string>{"Hex-Zeile 13\nkonnte nicht geschrieben werden"});
    EXPECT_EQ(sink.LastError(), ENOSPC);
  }
  {
    FilesFixture f;
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::setvbuf(full, nullptr, _IONBF, 0);
    FileLineSink sink(full);
    EXPECT_FALSE(FormatTektronixLines(f.session, sink, data.data(), 0, 256));
    std::fclose(full);
    EXPECT_EQ(f.ui.Notices(), std::vector<std::string>{"Hex-Zeile 1\nkonnte nicht geschrieben werden"});
    EXPECT_STREQ(FileErrorText(sink.LastError()), "Kein Platz mehr auf dem Gerät");
  }
}

}  // namespace

}  // namespace zevode
