/*
 * Tests of DetectFormat and of ReadHexRecord, both run on a data file written into the fixture's
 * directory and named by LastFilePath. DetectFormat opens the file, classifies it, counts its
 * records and closes it again, and it stores its result in DataFormat. FilesFixture::Pass reopens
 * the file, calls StartHexPass and then reads records until fail or end. The checks cover the
 * returned format or outcome text, the notices recorded by ScriptedFeedback, and the counters
 * ByteCount, HighestAddress and LineNumber in session.files. Most cases build a fresh fixture so
 * that no counter, notice or open stream carries over from an earlier case.
 */
#include "files/HexReader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FilesFixture.h"
#include "support/ChildProcess.h"

namespace zevode {

namespace {

// An S0 header record to put in front of Motorola data; the cases show that it decides nothing
// alone, so the record after it chooses S1, S2 or S3, and a second S0 gives Binary.
constexpr const char* kS0 = "S00E000051554153544F5220372E310C\n";

// name labels the case in SCOPED_TRACE; content is written to the file as it stands; expected is
// both the returned format and, through ToInt, the value left in DataFormat.
struct DetectCase {
  const char* name;
  std::string content;
  HexFormat expected;
};

// A data record or linear address record on the first line decides at once, while a segment record
// waits for the next line: data after it gives IntelMCS86, a linear record gives Intel32, and
// nothing after it gives Binary. One line that is no record may come first, but two such lines, or
// two empty lines, give Binary. A tab, 8-bit byte or NUL in the examined line also gives Binary,
// except in the character just before the line end.
TEST(HexReaderTest, DetectFormatDecidesByContent) {
  const DetectCase cases[] = {
      {"linear address record first", ":020000040000FA\n:020100001234B7\n:00000001FF\n", HexFormat::Intel32},
      {"data record first", ":020100001234B7\n:00000001FF\n", HexFormat::Intel8},
      {"segment then data", ":020000020000FC\n:020100001234B7\n:00000001FF\n", HexFormat::IntelMCS86},
      {"segment then linear", ":020000020000FC\n:020000040000FA\n:020100001234B7\n:00000001FF\n",
       HexFormat::Intel32},
      {"segment record alone", ":020000020000FC", HexFormat::Binary},
      {"end record, then data", ":00000001FF\n:020100001234B7\n", HexFormat::Intel8},
      {"S0 first, then S1", std::string(kS0) + "S10501001234B3\nS9030000FC\n", HexFormat::MotorolaS1},
      {"S0 first, then S2", std::string(kS0) + "S2060100001234B2\nS804000000FB\n", HexFormat::MotorolaS2},
      {"S0 first, then S3", std::string(kS0) + "S307010000001234B1\nS70500000000FA\n", HexFormat::MotorolaS3},
      {"S1 first", "S10501001234B3\nS9030000FC\n", HexFormat::MotorolaS1},
      {"two S0 records", std::string(kS0) + kS0 + "S10501001234B3\n", HexFormat::Binary},
      {"MOS Technology", ";02010012340049\n;0000000000\n", HexFormat::MosTechnology},
      {"Tektronix", "/0100020312344C\n", HexFormat::Tektronix},
      {"greeting line", "Hallo EEPROM\nwie geht es?\n:020100001234B7\n", HexFormat::Binary},
      {"greeting, then a record", "Hallo EEPROM\n:020100001234B7\n:00000001FF\n", HexFormat::Intel8},
      {"tab in the first line", ":02010000\t1234B7\n:00000001FF\n", HexFormat::Binary},
      {"8-bit character", ";0201001234\xC4" "0049\n", HexFormat::Binary},
      {"NUL byte", std::string(":0201\0" "00001234B7\n", 17), HexFormat::Binary},
      {"CR LF line ends", ":020100001234B7\r\n:00000001FF\r\n", HexFormat::Intel8},
      // A lone CR ends a line: old Mac editors and converters write such files.
      {"CR line ends, Intel8", ":020100001234B7\r:00000001FF\r", HexFormat::Intel8},
      {"CR line ends, segment then linear", ":020000020000FC\r:020000040000FA\r:020100001234B7\r:00000001FF\r",
       HexFormat::Intel32},
      {"CR line ends, S0 first, then S2",
       "S00E000051554153544F5220372E310C\rS2060100001234B2\rS804000000FB\r", HexFormat::MotorolaS2},
      {"CR line ends, MOS Technology", ";02010012340049\r;0000010001\r", HexFormat::MosTechnology},
      {"CR line ends, Tektronix", "/0100020312344C\r/010202055678D8\r", HexFormat::Tektronix},
      {"CR line ends, greeting first", "Hallo EEPROM\r:020100001234B7\r:00000001FF\r", HexFormat::Intel8},
      {"empty file", "", HexFormat::Binary},
      {"empty lines", "\n\n:020100001234B7\n", HexFormat::Binary},
      // The character just before the line end is not examined.
      {"tab before the line end", ":020100001234B7\t\n:00000001FF\n", HexFormat::Intel8},
      {"doubled CR", ":020100001234B7\r\r\n:00000001FF\r\r\n", HexFormat::Intel8},
      {"control character two before the line end", ":020100001234B\t7\n:00000001FF\n", HexFormat::Binary},
      // An end record decides its dialect.
      {"Intel end record alone", ":00000001FF\r\n", HexFormat::Intel8},
      {"Intel end record without line end", ":00000001FF", HexFormat::Intel8},
      {"S0 and S9", std::string(kS0) + "S9030000FC\n", HexFormat::MotorolaS1},
      {"S0 and S8", std::string(kS0) + "S804000000FB\n", HexFormat::MotorolaS2},
      {"S0 and S7", std::string(kS0) + "S70500000000FA\n", HexFormat::MotorolaS3},
      {"S5 decides nothing", std::string(kS0) + "S5030001FB\n", HexFormat::Binary},
      // Editors put a UTF-8 byte-order mark in front.
      {"byte-order mark, Intel", "\xEF\xBB\xBF:020100001234B7\r\n:00000001FF\r\n", HexFormat::Intel8},
      {"byte-order mark, S0 first", "\xEF\xBB\xBF" + std::string(kS0) + "S10501001234B3\n", HexFormat::MotorolaS1},
      {"byte-order mark alone", "\xEF\xBB\xBF", HexFormat::Binary},
      {"half a byte-order mark", "\xEF\xBB:020100001234B7\n", HexFormat::Binary},
  };
  // A fresh fixture per case, so the DataFormat checked below comes from this detection only.
  for (const DetectCase& c : cases) {
    SCOPED_TRACE(c.name);
    FilesFixture f;
    f.UseDataFile(c.content);
    EXPECT_EQ(DetectFormat(f.session), c.expected);
    // DetectFormat stores its result as well as returning it.
    EXPECT_EQ(f.session.settings.DataFormat, ToInt(c.expected));
    // Detection must close the stream again, so that a later Pass can open the file from its
    // start.
    EXPECT_FALSE(f.session.files.InputFile);
  }
}

// ByteCount and HighestAddress start at 999 to show that detection resets them rather than adding
// to them. The file holds 2 bytes at 0x100 and 3 bytes at 0x10 under base 0, so ByteCount is 2 + 3
// = 5. HighestAddress is 0x100 + 2 - 1 = 0x101, which is above 0x10 + 3 - 1 = 0x12. LineNumber is
// 4, all lines, and the status text is set exactly once.
TEST(HexReaderTest, DetectFormatCountsTheHexFile) {
  FilesFixture f;
  f.session.files.ByteCount = 999;
  f.session.files.HighestAddress = 999;
  f.UseDataFile(":020000040000FA\n:020100001234B7\n:03001000AABBCCBC\n:00000001FF\n");
  EXPECT_EQ(DetectFormat(f.session), HexFormat::Intel32);
  EXPECT_EQ(f.session.files.ByteCount, 5u);
  EXPECT_EQ(f.session.files.HighestAddress, 0x101u);
  EXPECT_EQ(f.session.files.LineNumber, 4u);
  EXPECT_EQ(f.ui.CallsStartingWith("SetStatusText"), std::vector<std::string>{"SetStatusText Lese Daten"});
  EXPECT_TRUE(f.ui.Notices().empty());
}

// The third line has 11 characters, but a record with count 02 needs 1 + 2 + 4 + 2 + 4 + 2 = 15.
// The counting pass shows the length notice and stops at that line, so LineNumber is 3 and
// ByteCount holds only the 4 bytes of the two good lines. Detection still answers Intel8 and adds
// no notice of its own for the failed read.
TEST(HexReaderTest, CountingPassShowsTheLineNoticeButNotTheReadFailure) {
  FilesFixture f;
  f.UseDataFile(":020100001234B7\n:020102001234B5\n:0201040012\n:00000001FF\n");
  EXPECT_EQ(DetectFormat(f.session), HexFormat::Intel8);
  EXPECT_EQ(f.ui.Notices(),
            std::vector<std::string>{"Länge der HEX-Zeile 3 stimmt nicht !\n\nGelesen 11\nBerechnet 15\n"});
  EXPECT_EQ(f.session.files.ByteCount, 4u);
  EXPECT_EQ(f.session.files.LineNumber, 3u);
}

// Two conversion faults that leave a HEX file a HEX file.
TEST(HexReaderTest, ACharacterBeforeTheLineEndIsLeftToTheRecordReader) {
  {
    FilesFixture f;
    f.UseDataFile(":020100001234B7\t\n:00000001FF\n");
    EXPECT_EQ(DetectFormat(f.session), HexFormat::Intel8);
    EXPECT_EQ(f.ui.Notices(),
              std::vector<std::string>{"Länge der HEX-Zeile 1 stimmt nicht !\n\nGelesen 16\nBerechnet 15\n"});
  }
  {
    FilesFixture f;
    // Both CRs before the LF belong to the line end, so the record is read as 15 characters
    // without a notice, and a later Pass gives the same data.
    f.UseDataFile(":020100001234B7\r\r\n:00000001FF\r\r\n");
    EXPECT_EQ(DetectFormat(f.session), HexFormat::Intel8);
    EXPECT_TRUE(f.ui.Notices().empty());
    EXPECT_EQ(f.session.files.ByteCount, 2u);
    EXPECT_EQ(f.Pass(HexFormat::Intel8), "100:1234 end");
  }
}

// A blank chip saved with FFSave off is a HEX file without data records: it
// must program a blank chip, not its own text.
TEST(HexReaderTest, ABlankChipSavedWithoutItsEmptyCellsIsHexWithoutData) {
  // Files made only of the formatter's fixed records. Each must be detected as its own dialect,
  // with ByteCount reset from 999 to 0 and no notice.
  struct Case {
    const char* name;
    std::string content;
    HexFormat expected;
  };
  const Case cases[] = {
      {"Intel", std::string(kIntelEndRecord) + "\r\n", HexFormat::Intel8},
      {"Motorola S1", std::string(kMotorolaHeaderRecord) + "\r\n" + kMotorolaS9EndRecord + "\r\n",
       HexFormat::MotorolaS1},
      {"Motorola S2", std::string(kMotorolaHeaderRecord) + "\r\n" + kMotorolaS2IdentificationRecord + "\r\n" +
                          kMotorolaS8EndRecord + "\r\n",
       HexFormat::MotorolaS2},
      {"Motorola S3", std::string(kMotorolaHeaderRecord) + "\r\n" + kMotorolaS3IdentificationRecord + "\r\n" +
                          kMotorolaS7EndRecord + "\r\n",
       HexFormat::MotorolaS3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FilesFixture f;
    f.session.files.ByteCount = 999;
    f.UseDataFile(c.content);
    EXPECT_EQ(DetectFormat(f.session), c.expected);
    EXPECT_EQ(f.session.files.ByteCount, 0u);
    EXPECT_TRUE(f.ui.Notices().empty());
  }
}

// A directory, a FIFO and a link to /dev/zero each have to be refused before any reading starts.
// The result must be kNoFormat, DataFormat 0, and exactly one plain notice with the access text,
// with no other UI call. The check runs in a child process under limits, so that a read that
// blocks or never ends stops the child and not the test run. The child reports only through its
// return value, and prints the recorded calls to stderr when they differ.
TEST(HexReaderTest, DetectFormatRefusesWhatIsNoRegularFile) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"directory", [](const std::string& path) { std::filesystem::create_directory(path); }},
      {"FIFO", [](const std::string& path) { ::mkfifo(path.c_str(), 0644); }},
      {"link to /dev/zero", [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FilesFixture f;
    const std::string path = f.dir.File("data.hex");
    c.make(path);
    f.session.settings.LastFilePath = path;
    // Waiting for a FIFO's writer would hang the test: the child is killed instead.
    const int result = RunInChild(WithinMemoryAndTime(1L << 30, 5), [&] {
      const HexFormat format = DetectFormat(f.session);
      const std::vector<std::string> expected{"PlainNotice " + FileErrorNotice(path, "Zugriff verweigert")};
      if (format == kNoFormat && f.session.settings.DataFormat == 0 && f.ui.calls == expected) return 0;
      for (const std::string& call : f.ui.calls) std::fprintf(stderr, "%s\n", call.c_str());
      return 1;
    });
    EXPECT_EQ(result, 0);
  }
}

// A missing file gives kNoFormat, DataFormat 0, and a single plain notice with the system's
// no-such-file text; because calls must equal this one entry, no status text may be set first.
TEST(HexReaderTest, DetectFormatReportsAMissingFile) {
  FilesFixture f;
  f.session.settings.LastFilePath = f.dir.File("fehlt.hex");
  EXPECT_EQ(DetectFormat(f.session), kNoFormat);
  EXPECT_EQ(f.session.settings.DataFormat, 0);
  EXPECT_EQ(f.ui.calls, std::vector<std::string>{"PlainNotice " + FileErrorNotice(f.dir.File("fehlt.hex"),
                                                                                  "Datei oder Verzeichnis existiert nicht")});
}

// testChecksum goes into settings.TestChecksum before the pass; outcome is the text
// FilesFixture::Pass builds; notices are the plain notices in order; the last three are the
// session.files counters after the pass, also when it failed.
struct PassCase {
  const char* name;
  HexFormat format;
  std::string content;
  int testChecksum;
  std::string outcome;
  std::vector<std::string> notices;
  uint32_t byteCount;
  uint32_t highestAddress;
  uint32_t lineNumber;
};

// Joins times copies of line; a times of 0 or less gives an empty string.
std::string Repeated(const std::string& line, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += line;
  return text;
}

TEST(HexReaderTest, RecordsOfEveryFamily) {
  // The line-start notice with a %lu slot for the line number; the cases fill it through Formatted
  // with an unsigned long such as 2ul, which matches that conversion.
  const std::string start = "Zeilenanfang in Zeile %lu\nder Hex-Datei nicht gefunden !";
  // Worked checksums. In Intel, 02+01+00+00+12+34 = 0x49, and 0x100 - 0x49 = 0xB7. Motorola S1
  // uses 05+01+00+12+34 = 0x4C, and 0xFF - 0x4C = 0xB3. MOS sums in 16 bits: 10+FF+00 + 16×FF =
  // 0x10FF. Tektronix checks a header sum (01+00+02 = 03) and then a data sum over everything
  // before it (03+03+12+34 = 0x4C). A linear record of 0001 gives base 0x10000, so data at 0x10
  // lands at 0x10010, while a segment record of 0010 gives 0x10 << 4 = 0x100. A four-byte segment
  // record is checked over 04+00+00+02+00+10 = 0x16, giving 0xEA.
  const PassCase cases[] = {
      // Intel
      {"Intel data and end", HexFormat::Intel8, ":020100001234B7\n:00000001FF\n", 1, "100:1234 end", {}, 2, 0x101, 2},
      {"lower-case digits, no last line end", HexFormat::Intel8, ":020100001234b7\n:00000001ff", 1,
       "100:1234 end", {}, 2, 0x101, 2},
      {"trailing blanks and CR LF", HexFormat::Intel8, ":020100001234B7   \r\n:00000001FF \r\n", 1,
       "100:1234 end", {}, 2, 0x101, 2},
      {"shortened end record", HexFormat::Intel8, ":020100001234B7\n:00000001\n", 1, "100:1234 end", {}, 2, 0x101, 2},
      {"lines after the end record are not read", HexFormat::Intel8, ":00000001FF\n:020100001234B7\n", 1, "end",
       {}, 0, 0, 1},
      {"no end record", HexFormat::Intel8, ":020100001234B7\n", 1, "100:1234 fail", {}, 2, 0x101, 1},
      {"checksum on, line 7 wrong", HexFormat::Intel8,
       Repeated(":020100001234B7\n", 6) + ":020100001234B8\n:00000001FF\n", 1,
       "100:1234 100:1234 100:1234 100:1234 100:1234 100:1234 fail",
       {"Prüfsumme der HEX-Zeile 7 stimmt nicht !\n\nGelesen 0x00B8\nBerechnet 0x00B7\n"}, 14, 0x101, 7},
      {"checksum off, line 7 used", HexFormat::Intel8,
       Repeated(":020100001234B7\n", 6) + ":020100001234B8\n:00000001FF\n", 0,
       "100:1234 100:1234 100:1234 100:1234 100:1234 100:1234 100:1234 end", {}, 14, 0x101, 8},
      {"linear address 0001", HexFormat::Intel32, ":020000040001F9\n:01001000AA45\n:00000001FF\n", 1,
       "skip 10010:AA end", {}, 1, 0x10010, 3},
      {"segment address 0010", HexFormat::IntelMCS86, ":020000020010EC\n:01000000AA55\n:00000001FF\n", 1,
       "skip 100:AA end", {}, 1, 0x101, 3},
      // An address record's checksum covers characters 10 to 13, whatever its byte count.
      {"segment address record of four bytes", HexFormat::IntelMCS86,
       ":0400000200101234A4\n:01000000AA55\n:00000001FF\n", 1, "fail",
       {"Prüfsumme der HEX-Zeile 1 stimmt nicht !\n\nGelesen 0x00A4\nBerechnet 0x00EA\n"}, 0, 0x103, 1},
      {"segment address record of four bytes, checksum by the rule", HexFormat::IntelMCS86,
       ":0400000200101234EA\n:01000000AA55\n:00000001FF\n", 1, "skip 100:AA end", {}, 1, 0x103, 3},
      {"linear address record of one byte", HexFormat::Intel32, ":0100000400FB\n", 1, "fail",
       {"Prüfsumme der HEX-Zeile 1 stimmt nicht !\n\nGelesen 0x00FB\nBerechnet 0x0000\n"}, 0, 0xFB0000, 1},
      {"doubled CR", HexFormat::Intel8, ":020100001234B7\r\r\n:00000001FF\r\r\n", 1, "100:1234 end", {}, 2, 0x101,
       2},
      {"CR line ends", HexFormat::Intel8, ":020100001234B7\r:020102001234B5\r:00000001FF\r", 1,
       "100:1234 102:1234 end", {}, 4, 0x103, 3},
      {"CR line ends, linear address", HexFormat::Intel32, ":020000040001F9\r:01001000AA45\r:00000001FF\r", 1,
       "skip 10010:AA end", {}, 1, 0x10010, 3},
      {"CR, LF and CR LF mixed", HexFormat::Intel8, ":020100001234B7\r:020102001234B5\n:00000001FF\r\n", 1,
       "100:1234 102:1234 end", {}, 4, 0x103, 3},
      {"an empty line between CRs", HexFormat::Intel8, ":020100001234B7\r\r:00000001FF\r", 1, "100:1234 fail",
       {Formatted(start.c_str(), 2ul)}, 2, 0x101, 2},
      {"byte-order mark", HexFormat::Intel8, "\xEF\xBB\xBF:020100001234B7\n:00000001FF\n", 1, "100:1234 end", {},
       2, 0x101, 2},
      {"start address record", HexFormat::Intel8, ":0400000300003800C1\n", 1, "fail", {}, 0, 3, 1},
      {"end record with data", HexFormat::Intel8, ":01000001AA54\n", 1, "fail", {}, 0, 0, 1},
      {"data record without data", HexFormat::Intel8, ":00010000FF\n", 1, "fail", {}, 0, 0, 1},
      {"wrong start character", HexFormat::Intel8, "X020100001234B7\n", 1, "fail",
       {Formatted(start.c_str(), 1ul)}, 0, 0, 1},
      {"empty line", HexFormat::Intel8, ":020100001234B7\n\n", 1, "100:1234 fail", {Formatted(start.c_str(), 2ul)},
       2, 0x101, 2},
      {"line starting with a blank", HexFormat::Intel8, " :020100001234B7\n", 1, "fail",
       {Formatted(start.c_str(), 1ul)}, 0, 0, 1},
      {"short line", HexFormat::Intel8, ":020100001234B\n", 1, "fail",
       {"Länge der HEX-Zeile 1 stimmt nicht !\n\nGelesen 14\nBerechnet 15\n"}, 0, 0, 1},
      {"a blank inside cuts the line", HexFormat::Intel8, ":02010000 1234B7\n", 1, "fail",
       {"Länge der HEX-Zeile 1 stimmt nicht !\n\nGelesen 9\nBerechnet 15\n"}, 0, 0, 1},
      // Motorola
      {"S0, S1, S9", HexFormat::MotorolaS1, std::string(kS0) + "S10501001234B3\nS9030000FC\n", 1,
       "skip 100:1234 end", {}, 2, 0x101, 3},
      {"S2 with identification record and S8", HexFormat::MotorolaS2,
       std::string(kS0) + "S204000000FB\nS2060100001234B2\nS804000000FB\n", 1, "skip skip 10000:1234 end", {}, 2,
       0x10001, 4},
      {"S3 and S7", HexFormat::MotorolaS3, "S30500000000FA\nS307010000001234B1\nS70500000000FA\n", 1,
       "skip 1000000:1234 end", {}, 2, 0x1000001, 3},
      {"S3 identification record without its last address digits", HexFormat::MotorolaS3,
       "S305000000FA\nS307010000001234B1\nS70500000000FA\n", 1, "skip 1000000:1234 end", {}, 2, 0x1000001, 3},
      {"S5 count record", HexFormat::MotorolaS1, "S10501001234B3\nS5030001FB\nS9030000FC\n", 1, "100:1234 fail",
       {Formatted(start.c_str(), 2ul)}, 2, 0x101, 2},
      {"no end record", HexFormat::MotorolaS1, "S10501001234B3\n", 1, "100:1234 fail", {}, 2, 0x101, 1},
      {"Motorola, CR line ends", HexFormat::MotorolaS1,
       "S00E000051554153544F5220372E310C\rS10501001234B3\rS9030000FC\r", 1, "skip 100:1234 end", {}, 2, 0x101, 3},
      {"S1 checksum", HexFormat::MotorolaS1, "S10501001234B4\nS9030000FC\n", 1, "fail",
       {"Prüfsumme der HEX-Zeile 1 stimmt nicht !\n\nGelesen 0x00B4\nBerechnet 0x00B3\n"}, 2, 0x101, 1},
      {"S1 length", HexFormat::MotorolaS1, "S10601001234B3\n", 1, "fail",
       {"Länge der HEX-Zeile 1 stimmt nicht !\n\nGelesen 14\nBerechnet 16\n"}, 0, 0, 1},
      {"byte count below address and checksum", HexFormat::MotorolaS1, "S1020100FC\nS9030000FC\n", 1, "fail",
       {"Byteanzahl der HEX-Zeile 1 ist zu klein !\n\nGelesen 2\nMindestens 3\n"}, 0, 0, 1},
      {"S3 byte count 00", HexFormat::MotorolaS3, "S300\n", 1, "fail",
       {"Byteanzahl der HEX-Zeile 1 ist zu klein !\n\nGelesen 0\nMindestens 5\n"}, 0, 0, 1},
      // MOS Technology
      {"MOS data and end", HexFormat::MosTechnology, ";02010012340049\n;0000000000\n", 1, "100:1234 end", {}, 2,
       0x101, 2},
      {"MOS end record with a record count", HexFormat::MosTechnology, ";02010012340049\n;0000010001\n", 1,
       "100:1234 end", {}, 2, 0x101, 2},
      {"MOS 00 line ends the data", HexFormat::MosTechnology,
       ";02010012340049\n;0000000000\n;10FF00FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF10FF\n", 1, "100:1234 end", {}, 2,
       0x101, 2},
      {"MOS, CR line ends", HexFormat::MosTechnology, ";02010012340049\r;0000010001\r", 1, "100:1234 end", {}, 2,
       0x101, 2},
      {"MOS without end record", HexFormat::MosTechnology, ";02010012340049\n", 1, "100:1234 fail", {}, 2, 0x101,
       1},
      {"MOS 16-bit checksum", HexFormat::MosTechnology, ";10FF00FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF10FE\n", 1,
       "fail", {"Prüfsumme der HEX-Zeile 1 stimmt nicht !\n\nGelesen 0x10FE\nBerechnet 0x10FF\n"}, 16, 0xFF0F, 1},
      // Tektronix
      {"Tektronix needs no end record", HexFormat::Tektronix, "/0100020312344C\n/010202055678D8\n", 1,
       "100:1234 102:5678 end", {}, 4, 0x103, 2},
      {"Tektronix, CR line ends", HexFormat::Tektronix, "/0100020312344C\r/010202055678D8\r", 1,
       "100:1234 102:5678 end", {}, 4, 0x103, 2},
      {"Tektronix record cut before its byte count", HexFormat::Tektronix,
       "/0100020312344C\n/0020\n/010202055678D8\n", 1, "100:1234 fail",
       {"Länge der HEX-Zeile 2 stimmt nicht !\n\nGelesen 5\nBerechnet 9\n"}, 2, 0x101, 2},
      {"Tektronix record without data, cut in its header", HexFormat::Tektronix, "/00000000\n/0000000\n", 1,
       "skip fail", {"Länge der HEX-Zeile 2 stimmt nicht !\n\nGelesen 8\nBerechnet 9\n"}, 0, 0, 2},
      {"byte-order mark, Motorola", HexFormat::MotorolaS1,
       "\xEF\xBB\xBF" + std::string(kS0) + "S10501001234B3\nS9030000FC\n", 1, "skip 100:1234 end", {}, 2, 0x101, 3},
      {"Tektronix byte count 00 passed over", HexFormat::Tektronix,
       "/0100020312344C\n/0000000000\n/010202055678D8\n", 1, "100:1234 skip 102:5678 end", {}, 4, 0x103, 3},
      {"Tektronix sixteen bytes", HexFormat::Tektronix, "/00001010000102030405060708090A0B0C0D0E0F98\n", 1,
       "0:000102030405060708090A0B0C0D0E0F end", {}, 16, 0xF, 1},
      {"Tektronix header checksum", HexFormat::Tektronix, "/123402481234D6\n/1234020C12340A\n", 1,
       "1234:1234 fail", {"Prüfsumme der HEX-Zeile 2 stimmt nicht !\n\nGelesen 0x000C\nBerechnet 0x0048\n"}, 2,
       0x1235, 2},
      {"Tektronix data checksum", HexFormat::Tektronix, "/0100020312340A\n", 1, "fail",
       {"Prüfsumme der HEX-Zeile 1 stimmt nicht !\n\nGelesen 0x000A\nBerechnet 0x004C\n"}, 2, 0x101, 1},
      {"Tektronix checksums off", HexFormat::Tektronix, "/1234020C12340A\n", 0, "1234:1234 end", {}, 2, 0x1235, 1},
      {"Tektronix wrong start", HexFormat::Tektronix, "/0100020312344C\n;02010012340049\n", 1, "100:1234 fail",
       {Formatted(start.c_str(), 2ul)}, 2, 0x101, 2},
  };
  // Every case gets a fresh fixture, so its counters and notices come from this one pass alone.
  for (const PassCase& c : cases) {
    SCOPED_TRACE(c.name);
    FilesFixture f;
    f.session.settings.TestChecksum = c.testChecksum;
    f.UseDataFile(c.content);
    EXPECT_EQ(f.Pass(c.format), c.outcome);
    EXPECT_EQ(f.ui.Notices(), c.notices);
    EXPECT_EQ(f.session.files.ByteCount, c.byteCount);
    EXPECT_EQ(f.session.files.HighestAddress, c.highestAddress);
    EXPECT_EQ(f.session.files.LineNumber, c.lineNumber);
  }
}

// Whichever dialect is asked for, each Intel reader takes both linear and segment records, and
// each Motorola reader takes S1, S2 and S3. The second address record replaces the first base
// rather than adding to it: the segment 0010 puts data at 0x100, not at 0x10100. One fixture
// serves all six passes, because each Pass restarts through StartHexPass.
TEST(HexReaderTest, EachFamilyReaderAcceptsTheOtherDialectsOfItsFamily) {
  FilesFixture f;
  f.UseDataFile(":020000040001F9\n:01001000AA45\n:020000020010EC\n:01000000AA55\n:00000001FF\n");
  for (HexFormat format : {HexFormat::Intel8, HexFormat::Intel32, HexFormat::IntelMCS86}) {
    EXPECT_EQ(f.Pass(format), "skip 10010:AA skip 100:AA end");
  }
  f.UseDataFile("S10501001234B3\nS2060100001234B2\nS307010000001234B1\nS9030000FC\n");
  for (HexFormat format : {HexFormat::MotorolaS1, HexFormat::MotorolaS2, HexFormat::MotorolaS3}) {
    EXPECT_EQ(f.Pass(format), "100:1234 10000:1234 1000000:1234 end");
  }
}

// After wide.hex, BaseOffset is left at 0x10000 from its linear record.
TEST(HexReaderTest, ASecondPassStartsWithBaseOffsetZero) {
  FilesFixture f;
  f.dir.Write("wide.hex", ":020000040001F9\n:01001000AA45\n:00000001FF\n");
  f.dir.Write("narrow.hex", ":020100001234B7\n:00000001FF\n");
  f.session.settings.LastFilePath = f.dir.File("wide.hex");
  EXPECT_EQ(DetectFormat(f.session), HexFormat::Intel32);
  EXPECT_EQ(f.session.files.BaseOffset, 0x10000u);
  f.session.settings.LastFilePath = f.dir.File("narrow.hex");
  // The next detection must start again from base 0: the data of narrow.hex ends at 0x101, not at
  // 0x10101, and the Pass after it must agree.
  EXPECT_EQ(DetectFormat(f.session), HexFormat::Intel8);
  EXPECT_EQ(f.session.files.HighestAddress, 0x101u);
  EXPECT_EQ(f.Pass(HexFormat::Intel8), "100:1234 end");
}

TEST(HexReaderTest, AShortLineNeverTakesFieldsLeftByAnEarlierLine) {
  // Positions 8 and 9 of the end record would read as type 01 in the line
  // ":0" if the buffer's old content showed through.
  FilesFixture f;
  // This first pass leaves a full end record in the line buffer behind the later, shorter line.
  f.UseDataFile(":00000001FF\n");
  EXPECT_EQ(f.Pass(HexFormat::Intel8), "end");
  f.UseDataFile(":0\n");
  EXPECT_EQ(f.Pass(HexFormat::Intel8), "fail");
  // ":0" has 2 characters, while a record without data needs 11, so the read fails on length and
  // does not see an end record.
  EXPECT_EQ(f.ui.Notices(), std::vector<std::string>{"Länge der HEX-Zeile 1 stimmt nicht !\n\nGelesen 2\nBerechnet 11\n"});
}

TEST(HexReaderTest, ARecordAtTheTopOfTheAddressSpaceDoesNotWrapItsHighestAddress) {
  FilesFixture f;
  // Two bytes at 0xFFFFFFFF would end at 0x100000000.
  f.UseDataFile("S307FFFFFFFF1234B6\nS70500000000FA\n");
  // S3 checksum: 07 + 4×FF + 12 + 34 = 0x449, whose low byte 0x49 gives 0xFF - 0x49 = 0xB6.
  EXPECT_EQ(f.Pass(HexFormat::MotorolaS3), "FFFFFFFF:1234 end");
  // HighestAddress stops at 0xFFFFFFFF rather than wrapping past zero.
  EXPECT_EQ(f.session.files.HighestAddress, 0xFFFFFFFFu);
}

TEST(HexReaderTest, LongLinesAreReadInPiecesOf2047Characters) {
  FilesFixture f;
  // 2047 characters make one piece; the rest of the line is read as the
  // next line, whose start is wrong.
  f.UseDataFile(":020100001234B7" + std::string(2047 - 15, ' ') + "XYZ\n:00000001FF\n");
  EXPECT_EQ(f.Pass(HexFormat::Intel8), "100:1234 fail");
  EXPECT_EQ(f.ui.Notices(),
            std::vector<std::string>{"Zeilenanfang in Zeile 2\nder Hex-Datei nicht gefunden !"});
  // Drops the first file's notices before the second pass.
  f.ui.calls.clear();
  // 15 + 2031 = 2046 characters plus the LF is again 2047, so the LF stays in the same piece and
  // the line reads cleanly.
  f.UseDataFile(":020100001234B7" + std::string(2047 - 16, ' ') + "\n:00000001FF\n");
  EXPECT_EQ(f.Pass(HexFormat::Intel8), "100:1234 end");
}

// Binary and None have no record reader, so the first ReadHexRecord call already returns end, even
// on a valid Intel file.
TEST(HexReaderTest, AFormatWithoutReaderEndsAtOnce) {
  FilesFixture f;
  f.UseDataFile(":020100001234B7\n");
  EXPECT_EQ(f.Pass(HexFormat::Binary), "end");
  EXPECT_EQ(f.Pass(HexFormat::None), "end");
}

}  // namespace

}  // namespace zevode
