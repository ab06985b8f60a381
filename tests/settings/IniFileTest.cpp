#include "settings/IniFile.h"

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace zevode {

namespace {

IniFile FromText(const TempDir& dir, const std::string& text) {
  dir.Write("t.ini", text);
  IniFile ini;
  ini.Load(dir.File("t.ini"));
  return ini;
}

TEST(IniFileTest, ReadsValuesWithoutRegardToCase) {
  TempDir dir;
  const IniFile ini = FromText(dir,
                               "; comment=1\r\n"
                               "[Other]\r\n"
                               "Key=other\r\n"
                               "[hardware]\r\n"
                               "  portadress =  3bc  \r\n"
                               "Quoted=\"a b\"\r\n"
                               ";Commented=5\r\n"
                               "Number=12abc\r\n"
                               "Minus=-7\r\n"
                               "Letters=abc\r\n");
  EXPECT_EQ(ini.Get("HARDWARE", "PortAdress"), "3bc");
  EXPECT_EQ(ini.Get("Hardware", "Quoted"), "a b");
  EXPECT_EQ(ini.Get("Hardware", "Key"), std::nullopt);
  EXPECT_EQ(ini.Get("Hardware", "Commented"), std::nullopt);
  EXPECT_EQ(ini.GetInt("Hardware", "Number", 5), 12);
  EXPECT_EQ(ini.GetInt("Hardware", "Minus", 5), -7);
  EXPECT_EQ(ini.GetInt("Hardware", "Letters", 5), 0);
  EXPECT_EQ(ini.GetInt("Hardware", "Missing", 5), 5);
  EXPECT_EQ(ini.GetInt("Missing", "Key", 9), 9);
}

TEST(IniFileTest, WritingKeepsEveryOtherLineByteForByte) {
  struct Case {
    const char* name;
    std::string before;
    std::string section;
    std::string key;
    std::string value;
    std::string after;
  };
  const Case cases[] = {
      {"replaces in place, keeps spelling and line end", "; top\r\n[Hardware]\r\nPORTADRESS=378\r\nX=1\r\n",
       "hardware", "PortAdress", "3bc", "; top\r\n[Hardware]\r\nPORTADRESS=3bc\r\nX=1\r\n"},
      {"appends to its section before blank lines", "[A]\nx=1\n\n[B]\ny=2\n", "A", "z", "3",
       "[A]\nx=1\nz=3\n\n[B]\ny=2\n"},
      {"creates the section at the end", "[A]\nx=1\n", "B", "k", "v", "[A]\nx=1\n\n[B]\nk=v\n"},
      {"creates the file", "", "B", "k", "v", "[B]\nk=v\n"},
      {"last line without line end", "[A]\nx=1", "A", "y", "2", "[A]\nx=1\ny=2\n"},
      {"crlf file gets crlf lines", "[A]\r\nx=1\r\n", "B", "k", "v", "[A]\r\nx=1\r\n\r\n[B]\r\nk=v\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    IniFile ini = FromText(dir, c.before);
    ini.Set(c.section, c.key, c.value);
    ASSERT_TRUE(ini.Save(dir.File("t.ini")));
    EXPECT_EQ(dir.Read("t.ini"), c.after);
  }
}

}  // namespace

}  // namespace zevode
