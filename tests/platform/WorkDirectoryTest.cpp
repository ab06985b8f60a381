#include "platform/WorkDirectory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/ShippedData.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

mode_t ModeOf(const std::string& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

TEST(WorkDirectoryTest, UserDirectoryFollowsTheXdgRule) {
  struct Case {
    const char* xdgDataHome;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/anna", "/home/anna/", "/data/anna/zevode/"},
      {"/data/anna/", "/home/anna/", "/data/anna/zevode/"},
      {nullptr, "/home/anna/", "/home/anna/.local/share/zevode/"},
      {"", "/home/anna", "/home/anna/.local/share/zevode/"},
      {"relative/share", "/home/anna/", "/home/anna/.local/share/zevode/"},  // XDG: relative paths are ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdgDataHome == nullptr ? "(unset)" : c.xdgDataHome);
    EXPECT_EQ(UserDirectoryPath(c.xdgDataHome, c.home), c.expected);
  }
}

TEST(WorkDirectoryTest, ShippedLibraryLiesInShareBesideBin) {
  EXPECT_EQ(ShippedLibraryPath("/usr/bin/zevode"), "/usr/bin/../share/zevode/EEP_LIST.CSV");
  EXPECT_EQ(ShippedLibraryPath("/opt/zevode/bin/zevode"), "/opt/zevode/bin/../share/zevode/EEP_LIST.CSV");
}

TEST(WorkDirectoryTest, FirstStartCreatesTheDirectoryAndSeedsACopyOfTheShippedLibrary) {
  TempDir dir;
  dir.Write("shipped.csv", ":Atmel;Y\nAT28C64;DIP28;12000;5000;1000;10000;8192;1;0;0;Y\n");
  ASSERT_EQ(::chmod(dir.File("shipped.csv").c_str(), 0444), 0);  // installed read-only
  const std::string user = dir.Path() + "data/deep/zevode/";

  const PreparedDirectory prepared = PrepareUserDirectory(user, dir.File("shipped.csv"));
  EXPECT_TRUE(prepared.Usable);
  EXPECT_EQ(prepared.Notice, "");
  EXPECT_EQ(dir.Read("data/deep/zevode/EEP_LIST.CSV"), dir.Read("shipped.csv"));
  EXPECT_EQ(ModeOf(user), 0700u);
  EXPECT_EQ(ModeOf(dir.Path() + "data"), 0700u);
  EXPECT_NE(ModeOf(user + "EEP_LIST.CSV") & 0200, 0u);  // the user's copy is his to edit
  EXPECT_EQ(ModeOf(dir.File("shipped.csv")), 0444u);
  EXPECT_FALSE(dir.Exists("data/deep/zevode/EEP_LIST.CSV.new"));

  // A later start keeps the user's library, edited or emptied.
  for (const char* edited : {":Mine;Y\n", ""}) {
    dir.Write("data/deep/zevode/EEP_LIST.CSV", edited);
    const PreparedDirectory again = PrepareUserDirectory(user, dir.File("shipped.csv"));
    EXPECT_TRUE(again.Usable);
    EXPECT_EQ(again.Notice, "");
    EXPECT_EQ(dir.Read("data/deep/zevode/EEP_LIST.CSV"), edited);
  }
  // A library the user removed comes back from the shipped one.
  ASSERT_EQ(::unlink((user + "EEP_LIST.CSV").c_str()), 0);
  EXPECT_TRUE(PrepareUserDirectory(user, dir.File("shipped.csv")).Usable);
  EXPECT_EQ(dir.Read("data/deep/zevode/EEP_LIST.CSV"), dir.Read("shipped.csv"));
}

TEST(WorkDirectoryTest, WhatCannotBeDoneIsSaid) {
  TempDir dir;
  // No shipped library: the directory is still used, the program then says that its library is missing.
  const PreparedDirectory unseeded = PrepareUserDirectory(dir.Path() + "user", dir.File("missing.csv"));
  EXPECT_TRUE(unseeded.Usable);
  EXPECT_EQ(unseeded.Notice, "Die mitgelieferte Bausteinliste '" + dir.File("missing.csv") + "' kann nicht nach '" +
                                 dir.Path() + "user/' kopiert werden.");
  EXPECT_FALSE(dir.Exists("user/EEP_LIST.CSV"));

  // A file where the directory should be.
  dir.Write("blocked", "");
  const PreparedDirectory blocked = PrepareUserDirectory(dir.Path() + "blocked/zevode", ShippedDataPath("EEP_LIST.CSV"));
  EXPECT_FALSE(blocked.Usable);
  EXPECT_EQ(blocked.Notice, "Das Verzeichnis '" + dir.Path() + "blocked/zevode/' kann nicht angelegt werden.");
}

}  // namespace

}  // namespace zevode
