/*
 * Tests of the text helpers that the record readers rest on. Hex fields are parsed up to the first
 * character that is no hex digit. TrimLine cuts a line at its first line end or blank. ReadHexLine
 * splits a stdio stream into pieces that fit the caller's buffer while keeping their line ends.
 * HexLine gives bounded access to a read line, and PutHex and PutHexByte write hex digits. The
 * stream tests use fmemopen and shrink the stdio buffer with setvbuf, so that lines and their
 * CR/LF ends fall across buffer refills.
 */
#include "files/HexText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace zevode {

namespace {

// A non-digit stops the field: "G1" gives 0, "1 2" gives 1, and "12" asked for 4 digits gives 0x12
// because the NUL stops it. A field never reads more than its digit count, so "123456789" gives
// 0x12345678.
TEST(HexTextTest, FieldsEndAtTheFirstCharacterThatIsNoHexDigit) {
  struct Case {
    const char* text;
    int digits;
    uint32_t value;
  };
  const Case cases[] = {
      {"1G", 2, 0x1},       {"G1", 2, 0x0},       {"ab", 2, 0xAB},           {"Ff", 2, 0xFF},
      {"1234", 4, 0x1234},  {"12", 4, 0x12},      {"123456789", 8, 0x12345678}, {"00fFaA09", 8, 0xFFAA09},
      {"7", 1, 0x7},        {"", 2, 0x0},         {"1 2", 3, 0x1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseHexField(c.text, c.digits), c.value);
    if (c.digits == 2) {
      EXPECT_EQ(ParseHexByte(c.text), c.value);
    }
  }
}

// The rule of ParseHexByte told once more, character by character.
uint8_t ByteByTheRule(const char* text) {
  const auto digit = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  if (digit(text[0]) < 0) return 0;
  if (digit(text[1]) < 0) return static_cast<uint8_t>(digit(text[0]));
  return static_cast<uint8_t>(digit(text[0]) * 16 + digit(text[1]));
}

// Each pair of digits must be parsed on its own, so a stranger spoils only the byte it sits in.
// The return value must be the sum of all bytes, added in 32 bits.
TEST(HexTextTest, RunsOfBytesReadAsEachByteAlone) {
  // Every length up to three blocks of sixteen digits, with a character
  // that is no digit at every position in turn (and none at all).
  const std::string alphabet = "0123456789abcdefABCDEF";
  // Nine strangers and then a NUL appended as the tenth; a NUL inside the run must not end it,
  // because count bounds the run.
  const std::string strangers = std::string("Gg :/@`\x80\xff") + '\0';
  uint32_t state = 12345;
  for (uint32_t count = 1; count <= 24; ++count) {
    for (size_t bad = 0; bad <= 2 * size_t{count}; ++bad) {
      std::string text(2 * size_t{count}, '0');
      for (char& c : text) {
        state = state * 1103515245 + 12345;
        c = alphabet[(state >> 16) % alphabet.size()];
      }
      // When bad equals text.size(), no stranger is put in, which covers the all-digit case.
      if (bad < text.size()) text[bad] = strangers[bad % strangers.size()];
      SCOPED_TRACE(testing::Message() << "count " << count << ", stranger at " << bad);
      std::vector<uint8_t> bytes(count);
      uint32_t expectedSum = 0;
      std::vector<uint8_t> expected(count);
      for (uint32_t i = 0; i < count; ++i) {
        expected[i] = ByteByTheRule(text.data() + 2 * size_t{i});
        expectedSum += expected[i];
      }
      EXPECT_EQ(ParseHexBytes(text.data(), count, bytes.data()), expectedSum);
      EXPECT_EQ(bytes, expected);
    }
  }
}

// TrimLine writes a NUL at the cut and returns the new length. "a\rb\n" becomes "a", and a line
// that starts with a blank becomes empty.
TEST(HexTextTest, TrimLineCutsAtTheFirstLineEndOrBlank) {
  struct Case {
    const char* line;
    const char* trimmed;
  };
  for (const Case& c : {Case{":00000001FF\r\n", ":00000001FF"}, Case{"abc \n", "abc"}, Case{"a\rb\n", "a"},
                        Case{" abc", ""}, Case{"abc", "abc"}, Case{"", ""}}) {
    std::string line = c.line;
    EXPECT_EQ(TrimLine(line.data()), std::string(c.trimmed).size());
    EXPECT_STREQ(line.c_str(), c.trimmed);
  }
}

// The version with a known length also stops at a NUL. When at equals length there is no stop, so
// it returns length and writes its NUL at std::string's own terminator, which the check below
// reads.
TEST(HexTextTest, TrimLineOfAKnownLengthStopsAtTheFirstStopWhereverItIs) {
  // Each stop character, NUL included, at every place of lines of every
  // length up to three blocks of sixteen, and lines without any.
  for (size_t length = 1; length <= 48; ++length) {
    for (const char stop : {'\r', '\n', ' ', '\0'}) {
      for (size_t at = 0; at <= length; ++at) {
        std::string line(length, 'A');
        if (at < length) line[at] = stop;
        // A later stop of another kind must not count.
        if (at + 1 < length) line[at + 1] = stop == '\0' ? ' ' : '\0';
        SCOPED_TRACE(testing::Message() << "length " << length << ", stop " << int{stop} << " at " << at);
        EXPECT_EQ(TrimLine(line.data(), line.size()), at);
        // The terminator must have been written exactly at the cut.
        EXPECT_EQ(line.c_str()[at], '\0');
      }
    }
  }
}

// An 8-byte buffer holds 7 characters and a NUL. So the 10-character line "xxxxxxxxx\n" comes as
// "xxxxxxx" and then "xx\n", while "abc\r\n" keeps its whole line end. The last line, "last", has
// no line end and is returned when the stream ends.
TEST(HexTextTest, LinesAreReadWithTheirLineEndInPiecesThatFitTheBuffer) {
  const std::string content = "abc\r\n" + std::string(9, 'x') + "\nlast";
  std::FILE* file = fmemopen(const_cast<char*>(content.data()), content.size(), "r");
  ASSERT_NE(file, nullptr);
  char buffer[8];
  HexLine line;
  std::vector<std::string> pieces;
  while (ReadHexLine(file, buffer, sizeof buffer, line)) {
    pieces.emplace_back(line.Text, line.Length);
    EXPECT_EQ(line.Text[line.Length], '\0');
  }
  std::fclose(file);
  EXPECT_EQ(pieces, (std::vector<std::string>{"abc\r\n", "xxxxxxx", "xx\n", "last"}));
}

// Thirty lines of i characters each, where every third line is all NUL bytes, and then a tail with
// no LF. Joining the pieces back into the content proves that no NUL byte is lost or taken as a
// line end.
TEST(HexTextTest, LinesKeepTheirNulBytesAcrossEveryRefillOfTheStream) {
  // A stream buffer of 7 bytes: the lines cross its refills anywhere.
  std::string content;
  for (int i = 0; i < 30; ++i) content += std::string(static_cast<size_t>(i), static_cast<char>(i % 3 == 0 ? '\0' : 'a' + i % 26)) + "\r\n";
  content += std::string("tail\0end", 8);
  std::FILE* file = fmemopen(content.data(), content.size(), "r");
  ASSERT_NE(file, nullptr);
  char streamBuffer[7];
  ASSERT_EQ(std::setvbuf(file, streamBuffer, _IOFBF, sizeof streamBuffer), 0);
  std::string joined;
  char buffer[16];
  HexLine line;
  while (ReadHexLine(file, buffer, sizeof buffer, line)) {
    ASSERT_LE(line.Length, sizeof buffer - 1);
    ASSERT_EQ(line.Text[line.Length], '\0');
    // A piece ends at its LF or fills the buffer; only the last may do neither.
    const bool ends = line.Length == sizeof buffer - 1 || line.Text[line.Length - 1] == '\n';
    EXPECT_TRUE(ends || joined.size() + line.Length == content.size()) << joined.size();
    // An LF may appear only as a piece's last character.
    EXPECT_EQ(std::string(line.Text, line.Length).find('\n'), line.Text[line.Length - 1] == '\n' ? line.Length - 1 : std::string::npos);
    joined.append(line.Text, line.Length);
  }
  EXPECT_FALSE(std::ferror(file));
  std::fclose(file);
  EXPECT_EQ(joined, content);
}

// A CR followed by anything but an LF ends a line by itself ("e\r", then "\r"), and CRs just
// before an LF join that line's end ("d\r\r\n"). An LF followed by a CR ends at the LF, and the CR
// starts the next line. Stream buffers of 1 to 7 bytes force the look after a CR to cross a
// refill.
TEST(HexTextTest, ALoneCrEndsALineAndCrsBeforeAnLfBelongToItsEnd) {
  std::string content = "a\rbc\r\nd\r\r\ne\r\rf\r\r\rg\n\rh\r";
  const std::vector<std::string> expected = {"a\r", "bc\r\n", "d\r\r\n", "e\r", "\r", "f\r", "\r", "\r",
                                             "g\n", "\r",   "h\r"};
  // Stream buffers of every small size put the line ends across refills.
  for (size_t streamSize : {1, 2, 3, 4, 5, 7, 64}) {
    SCOPED_TRACE(streamSize);
    std::FILE* file = fmemopen(content.data(), content.size(), "r");
    ASSERT_NE(file, nullptr);
    std::vector<char> streamBuffer(streamSize);
    ASSERT_EQ(std::setvbuf(file, streamBuffer.data(), _IOFBF, streamSize), 0);
    char buffer[32];
    HexLine line;
    std::vector<std::string> lines;
    while (ReadHexLine(file, buffer, sizeof buffer, line)) lines.emplace_back(line.Text, line.Length);
    EXPECT_FALSE(std::ferror(file));
    std::fclose(file);
    EXPECT_EQ(lines, expected);
  }
}

// The reader takes only up to the line end, so ftell shows 6 right after "first\n", getc continues
// with 's', and a character pushed back by ungetc is read as the first of the next line, giving
// "Second\n" at 13. rewind then starts over from "first\n".
TEST(HexTextTest, AReadLineLeavesTheStreamWhereTheLineEnded) {
  const std::string content = "first\nsecond\nthird\n";
  std::FILE* file = fmemopen(const_cast<char*>(content.data()), content.size(), "r");
  ASSERT_NE(file, nullptr);
  char buffer[32];
  HexLine line;
  ASSERT_TRUE(ReadHexLine(file, buffer, sizeof buffer, line));
  EXPECT_EQ(std::ftell(file), 6);
  EXPECT_EQ(std::getc(file), 's');
  EXPECT_EQ(std::ungetc('S', file), 'S');
  ASSERT_TRUE(ReadHexLine(file, buffer, sizeof buffer, line));
  EXPECT_EQ(std::string(line.Text, line.Length), "Second\n");
  EXPECT_EQ(std::ftell(file), 13);
  std::rewind(file);
  ASSERT_TRUE(ReadHexLine(file, buffer, sizeof buffer, line));
  EXPECT_EQ(std::string(line.Text, line.Length), "first\n");
  std::fclose(file);
}

// At counts from 1, so At(1) is ':'. Position 0 and positions past Length read as '\0', and From
// past the end gives an empty string, so the old text behind the terminator never shows through.
TEST(HexTextTest, PositionsPastTheLineReadAsItsEnd) {
  char text[] = ":0\0" "0000001FF";  // an old line behind the terminator
  const HexLine line{text, 2};
  EXPECT_EQ(line.At(1), ':');
  EXPECT_EQ(line.At(2), '0');
  EXPECT_EQ(line.At(9), '\0');
  EXPECT_EQ(line.At(0), '\0');
  EXPECT_STREQ(line.From(8), "");
  EXPECT_STREQ(line.From(2), "0");
}

// PutHex writes exactly width upper-case digits with leading zeros (0x1234 at width 6 gives
// "001234"). It returns the position after them and writes no NUL, so writing one digit over "ABC"
// leaves "5BC". PutHexByte must match "%02X" for all 256 byte values.
TEST(HexTextTest, PutHexWritesUpperCaseDigitsOfTheGivenWidth) {
  char out[9] = {};
  EXPECT_EQ(PutHex(out, 0xAB, 2), out + 2);
  EXPECT_STREQ(out, "AB");
  PutHex(out, 0x1234, 6);
  EXPECT_STREQ(out, "001234");
  PutHex(out, 0xDEADBEEF, 8);
  EXPECT_STREQ(out, "DEADBEEF");
  char odd[4] = {};
  EXPECT_EQ(PutHex(odd, 0xABC, 3), odd + 3);
  EXPECT_STREQ(odd, "ABC");
  PutHex(odd, 0x5, 1);
  EXPECT_STREQ(odd, "5BC");
  for (int value = 0; value < 256; ++value) {
    char pair[3] = {};
    PutHexByte(pair, static_cast<uint8_t>(value));
    char expected[3];
    std::snprintf(expected, sizeof expected, "%02X", value);
    EXPECT_STREQ(pair, expected);
  }
}

}  // namespace

}  // namespace zevode
