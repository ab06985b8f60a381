#include "base/DisplayText.h"

#include <gtest/gtest.h>

#include <string>

namespace zevode {

namespace {

TEST(DisplayTextTest, ValidUtf8StaysAnythingElseIsWindows1252) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string shown;
  };
  const Case cases[] = {
      {"ASCII", "AT28C256", "AT28C256"},
      {"UTF-8", "M\xC3\xBCller", "M\xC3\xBCller"},
      {"Windows-1252 umlaut", "M\xFCller", "M\xC3\xBCller"},
      {"Windows-1252 sharp s and euro", "Stra\xDF" "e \x80", "Stra\xC3\x9F" "e \xE2\x82\xAC"},
      {"Windows-1252 quotes and dash", "\x84" "a\x93 \x96", "\xE2\x80\x9E" "a\xE2\x80\x9C \xE2\x80\x93"},
      {"unassigned code", "a\x81", "a\xEF\xBF\xBD"},
      {"a name is taken whole: one bad byte makes all of it Windows-1252", "\xC3\xBC\xFC",
       "\xC3\x83\xC2\xBC\xC3\xBC"},
      {"overlong form is no UTF-8", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"surrogate is no UTF-8", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      {"cut sequence", "ab\xE2\x82", "ab\xC3\xA2\xE2\x80\x9A"},
      {"four-byte UTF-8", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DisplayText(c.bytes), c.shown);
  }
}

TEST(DisplayTextTest, AMessageKeepsItsUtf8AndConvertsWhatIsNot) {
  EXPECT_EQ(DisplayMessage("*** Z\xE4hler ***\n\nPr\xC3\xBC" "fen"), "*** Z\xC3\xA4hler ***\n\nPr\xC3\xBC" "fen");
  EXPECT_EQ(DisplayMessage("Gr\xC3\xB6\xC3\x9F" "e"), "Gr\xC3\xB6\xC3\x9F" "e");
}

// The wide-character system calls take UTF-16: what is read as UTF-8 or as
// Windows-1252 names the same characters there.
TEST(DisplayTextTest, WideTextIsUtf16OfWhatIsShown) {
  struct Case {
    const char* name;
    std::string bytes;
    std::wstring wide;
  };
  const Case cases[] = {
      {"ASCII", "C:/ZEVODE/KORVEX.INI", L"C:/ZEVODE/KORVEX.INI"},
      {"UTF-8", "Pr\xC3\xBC" "fen", L"Pr\x00FC" L"fen"},
      {"Windows-1252", "M\xFCller \x80", L"M\x00FCller \x20AC"},
      {"three bytes", "\xE2\x82\xAC", L"\x20AC"},
      {"above U+FFFF takes two units", "\xF0\x9F\x98\x80", L"\xD83D\xDE00"},
      {"empty", "", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WideText(c.bytes), c.wide);
    EXPECT_EQ(Utf8Text(c.wide), DisplayText(c.bytes));
  }
  EXPECT_EQ(Utf8Text(L"a\xD83D"), "a\xEF\xBF\xBD");  // a lone surrogate
  EXPECT_EQ(Utf8Text(L"\xDE00z"), "\xEF\xBF\xBDz");
}

}  // namespace

}  // namespace zevode
