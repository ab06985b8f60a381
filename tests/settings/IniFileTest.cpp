#include "settings/IniFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "support/ChildProcess.h"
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
      // Old Mac files end their lines in a lone CR.
      {"cr file: replaces in place", "[A]\rx=1\ry=2\r", "A", "x", "5", "[A]\rx=5\ry=2\r"},
      {"cr file: appends to its section", "[A]\rx=1\r\r[B]\ry=2\r", "A", "z", "3", "[A]\rx=1\rz=3\r\r[B]\ry=2\r"},
      {"cr file gets cr lines", "[A]\rx=1\r", "B", "k", "v", "[A]\rx=1\r\r[B]\rk=v\r"},
      {"cr file without a last line end", "[A]\rx=1", "A", "y", "2", "[A]\rx=1\ry=2\r"},
      // An added line ends as the line before it: a lone CR would join a following LF.
      {"mixed file: a blank line after the section stays", "; c\r[Hardware]\nPortAdress=378\n\n[Mine]\nkeep=1\n",
       "Hardware", "SearchHardware", "2", "; c\r[Hardware]\nPortAdress=378\nSearchHardware=2\n\n[Mine]\nkeep=1\n"},
      {"mixed file: a section after a last line in CR", "; c\n[A]\nx=1\r", "B", "k", "v",
       "; c\n[A]\nx=1\r\r[B]\rk=v\r"},
      {"mixed file: CR LF before the insertion", "; c\r[A]\r\nx=1\r\n\n[B]\n", "A", "y", "2",
       "; c\r[A]\r\nx=1\r\ny=2\r\n\n[B]\n"},
      // Editors write a byte-order mark before the first section.
      {"byte-order mark stays in front", "\xEF\xBB\xBF[A]\nx=1\n", "a", "x", "2", "\xEF\xBB\xBF[A]\nx=2\n"},
      // A value with a line end would add lines of its own: the key keeps its value.
      {"value with a line feed", "[A]\nx=1\n", "A", "x", "evil\n[Hardware]\nPortAdress=1FF", "[A]\nx=1\n"},
      {"value with a carriage return", "[A]\nx=1\n", "A", "y", "a\rb", "[A]\nx=1\n"},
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

TEST(IniFileTest, ReadsOldMacLinesAndSkipsAByteOrderMark) {
  struct Case {
    const char* name;
    std::string text;
  };
  const Case cases[] = {
      {"lone CR", "[Hardware]\rPortAdress=3bc\r[Program]\rVerify=0\r"},
      {"byte-order mark", "\xEF\xBB\xBF[Hardware]\nPortAdress=3bc\n[Program]\nVerify=0\n"},
      {"byte-order mark and CR LF", "\xEF\xBB\xBF[Hardware]\r\nPortAdress=3bc\r\n[Program]\r\nVerify=0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const IniFile ini = FromText(dir, c.text);
    EXPECT_EQ(ini.Get("Hardware", "PortAdress"), "3bc");
    EXPECT_EQ(ini.GetInt("Program", "Verify", 1), 0);
  }
}

// A settings file of about 5 KB whose last keys a cut would lose.
std::string LongSettings() {
  std::string text = "[Hardware]\r\nPortAdress=378\r\n[ZEVode INI-Section]\r\n";
  for (int i = 0; i < 100; ++i) text += "; a comment line that keeps its place " + std::to_string(i) + "\r\n";
  return text + "DataPath=/home/user/data/\r\nLastFile=rom.bin\r\n";
}

// Saves dir/KORVEX.INI with one key changed, in a child under limits; 0 saved, 1 not saved.
int SaveInChild(const TempDir& dir, const ChildLimits& limits) {
  return RunInChild(limits, [&] {
    IniFile ini;
    ini.Load(dir.File("KORVEX.INI"));
    ini.Set("Hardware", "PortAdress", "3bc");
    return ini.Save(dir.File("KORVEX.INI")) ? 0 : 1;
  });
}

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  ::lstat(path.c_str(), &status);
  return status.st_mode;
}

std::vector<std::string> Names(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(IniFileTest, AFailedSaveLeavesTheFileAsItWas) {
  struct Case {
    const char* name;
    bool readOnlyDirectory;  // no neighbour file can be made: the file is rewritten in place
  };
  const Case cases[] = {{"beside the file", false}, {"in place", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string before = LongSettings();
    dir.Write("KORVEX.INI", before);
    GiveToChild(dir.Path());
    if (c.readOnlyDirectory) ::chmod(dir.Path().c_str(), 0555);
    // The file-size limit stands in for a full disk: the new file cannot
    // grow past 4096 bytes.
    const int saved = SaveInChild(dir, WithFileSizeLimit(AsUnprivilegedUser(), 4096));
    ::chmod(dir.Path().c_str(), 0700);
    if (saved == kChildSetUpFailed) GTEST_SKIP() << "no unprivileged user to run the save as";
    EXPECT_EQ(saved, 1);
    const std::string after = dir.Read("KORVEX.INI");
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(after == before) << "the file's bytes changed";
    EXPECT_EQ(Names(dir), std::vector<std::string>{"KORVEX.INI"});
  }
}

TEST(IniFileTest, SaveInPlaceWhenTheDirectoryTakesNoNewFile) {
  TempDir dir;
  dir.Write("KORVEX.INI", LongSettings());
  ::chmod(dir.File("KORVEX.INI").c_str(), 0640);
  GiveToChild(dir.Path());
  ::chmod(dir.Path().c_str(), 0555);
  const int saved = SaveInChild(dir, AsUnprivilegedUser());
  ::chmod(dir.Path().c_str(), 0700);
  if (saved == kChildSetUpFailed) GTEST_SKIP() << "no unprivileged user to run the save as";
  EXPECT_EQ(saved, 0);
  std::string after = LongSettings();
  after.replace(after.find("378"), 3, "3bc");
  EXPECT_TRUE(dir.Read("KORVEX.INI") == after) << "not the whole new content";
  EXPECT_EQ(ModeOf(dir.File("KORVEX.INI")) & 07777, 0640u);
}

TEST(IniFileTest, SaveKeepsTheFilesModeAndLink) {
  const mode_t previousMask = ::umask(022);
  {
    TempDir dir;
    dir.Write("KORVEX.INI", "[Hardware]\nPortAdress=378\n");
    ::chmod(dir.File("KORVEX.INI").c_str(), 0600);
    EXPECT_EQ(SaveInChild(dir, ChildLimits()), 0);
    EXPECT_EQ(dir.Read("KORVEX.INI"), "[Hardware]\nPortAdress=3bc\n");
    EXPECT_EQ(ModeOf(dir.File("KORVEX.INI")) & 07777, 0600u);
  }
  {
    TempDir dir;
    std::filesystem::create_directory(dir.File("shared"));
    dir.Write("shared/settings.ini", "[Hardware]\nPortAdress=378\n");
    std::filesystem::create_symlink("shared/settings.ini", dir.File("KORVEX.INI"));
    EXPECT_EQ(SaveInChild(dir, ChildLimits()), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("KORVEX.INI")));
    EXPECT_EQ(dir.Read("shared/settings.ini"), "[Hardware]\nPortAdress=3bc\n");
  }
  ::umask(previousMask);
}

TEST(IniFileTest, AFileThatMayNotBeWrittenIsLeftUntouched) {
  {
    // No write bit at all: left alone even by root.
    TempDir dir;
    dir.Write("KORVEX.INI", "[Hardware]\nPortAdress=378\n");
    ::chmod(dir.File("KORVEX.INI").c_str(), 0444);
    EXPECT_EQ(SaveInChild(dir, ChildLimits()), 1);
    EXPECT_EQ(dir.Read("KORVEX.INI"), "[Hardware]\nPortAdress=378\n");
    EXPECT_EQ(ModeOf(dir.File("KORVEX.INI")) & 07777, 0444u);
  }
  if (::geteuid() != 0) GTEST_SKIP() << "a file of another user in a directory of this one needs root to set up";
  // Root's file in the user's own directory: the user could replace it by a
  // rename, but may not write it.
  TempDir dir;
  GiveToChild(dir.Path());
  dir.Write("KORVEX.INI", "[Hardware]\nPortAdress=378\n");
  ::chmod(dir.File("KORVEX.INI").c_str(), 0644);
  const int saved = SaveInChild(dir, AsUnprivilegedUser());
  if (saved == kChildSetUpFailed) GTEST_SKIP() << "no unprivileged user to run the save as";
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(dir.Read("KORVEX.INI"), "[Hardware]\nPortAdress=378\n");
  struct stat status {};
  ::stat(dir.File("KORVEX.INI").c_str(), &status);
  EXPECT_EQ(status.st_uid, 0u);
}

TEST(IniFileTest, OnlyARegularFileIsReadOrReplaced) {
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> make;
    bool (*stillThere)(const std::filesystem::path&);
  };
  const Case cases[] = {
      {"FIFO", [](const TempDir& dir) { ::mkfifo(dir.File("KORVEX.INI").c_str(), 0644); },
       [](const std::filesystem::path& p) { return std::filesystem::is_fifo(p); }},
      {"link to /dev/zero",
       [](const TempDir& dir) { std::filesystem::create_symlink("/dev/zero", dir.File("KORVEX.INI")); },
       [](const std::filesystem::path& p) { return std::filesystem::is_symlink(p); }},
      {"directory", [](const TempDir& dir) { std::filesystem::create_directory(dir.File("KORVEX.INI")); },
       [](const std::filesystem::path& p) { return std::filesystem::is_directory(p); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.make(dir);
    // A hang or a runaway read kills the child instead of the test.
    const int result = RunInChild(WithinMemoryAndTime(1L << 30, 5), [&] {
      IniFile ini;
      const bool loaded = ini.Load(dir.File("KORVEX.INI"));
      ini.Set("Hardware", "PortAdress", "3bc");
      const bool saved = ini.Save(dir.File("KORVEX.INI"));
      return (loaded ? 2 : 0) + (saved ? 1 : 0);
    });
    EXPECT_EQ(result, 0);  // neither read nor written
    EXPECT_TRUE(c.stillThere(dir.File("KORVEX.INI")));
  }
}

}  // namespace

}  // namespace zevode
