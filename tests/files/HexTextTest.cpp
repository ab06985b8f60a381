#include "files/HexText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace zevode {

namespace {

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

TEST(HexTextTest, PutHexWritesUpperCaseDigitsOfTheGivenWidth) {
  char out[9] = {};
  EXPECT_EQ(PutHex(out, 0xAB, 2), out + 2);
  EXPECT_STREQ(out, "AB");
  PutHex(out, 0x1234, 6);
  EXPECT_STREQ(out, "001234");
  PutHex(out, 0xDEADBEEF, 8);
  EXPECT_STREQ(out, "DEADBEEF");
}

}  // namespace

}  // namespace zevode
