#include "files/SavedFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/FileSystem.h"
#include "platform/ProcessEnvironment.h"
#include "support/ChildProcess.h"
#include "support/TempDir.h"

namespace zevode {

namespace {

namespace fs = std::filesystem;

bool Put(SavedFile& file, const std::string& text) {
  return std::fwrite(text.data(), 1, text.size(), file.Stream()) == text.size();
}

// Temporary files that a save left behind in the directory.
std::vector<std::string> Leftovers(const TempDir& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir.Path())) {
    const std::string name = entry.path().filename().string();
    if (name.find(".zevode-") != std::string::npos) names.push_back(name);
  }
  return names;
}

unsigned ModeOf(const std::string& path) {
  struct stat status {};
  ::stat(path.c_str(), &status);
  return status.st_mode & 07777;
}

enum class Ending { kCommit, kKeepPartial, kDiscard, kDestroy };

TEST(SavedFileTest, TheTargetChangesOnlyWhenTheSaveCompletes) {
  struct Case {
    const char* name;
    bool existing;
    Ending ending;
    bool committed;
    const char* expected;  // the target afterwards; nullptr: no file
  };
  const Case cases[] = {
      {"new file, committed", false, Ending::kCommit, true, "new data"},
      {"existing file, committed", true, Ending::kCommit, true, "new data"},
      {"new file, stopped", false, Ending::kKeepPartial, false, "new data"},
      {"existing file, stopped", true, Ending::kKeepPartial, false, "old contents of the file"},
      {"new file, dropped", false, Ending::kDiscard, false, nullptr},
      {"existing file, dropped", true, Ending::kDiscard, false, "old contents of the file"},
      {"new file, abandoned", false, Ending::kDestroy, false, nullptr},
      {"existing file, abandoned", true, Ending::kDestroy, false, "old contents of the file"},
  };
  // A name near the system's limit of 255 bytes leaves no room for a
  // temporary name made of it; the save must still go through one.
  const std::string names[] = {"dump.bin", std::string(250, 'L') + ".bin"};
  for (const std::string& name : names) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(name.size());
      TempDir dir;
      const std::string target = dir.File(name);
      if (c.existing) {
        dir.Write(name, "old contents of the file");
        ::chmod(target.c_str(), 0640);
      }
      {
        SavedFile file(target);
        ASSERT_TRUE(file.Open());
        ASSERT_TRUE(Put(file, "new data"));
        std::fflush(file.Stream());
        // While the save runs the target is what it was.
        if (c.existing) {
          EXPECT_EQ(dir.Read(name), "old contents of the file");
        } else {
          EXPECT_FALSE(dir.Exists(name));
        }
        switch (c.ending) {
          case Ending::kCommit:
            EXPECT_EQ(file.Commit(), c.committed);
            break;
          case Ending::kKeepPartial:
            file.KeepPartial();
            break;
          case Ending::kDiscard:
            file.Discard();
            break;
          case Ending::kDestroy:
            break;
        }
      }
      if (c.expected == nullptr) {
        EXPECT_FALSE(dir.Exists(name));
      } else {
        EXPECT_EQ(dir.Read(name), c.expected);
      }
      if (c.existing) {
        EXPECT_EQ(ModeOf(target), 0640u);
      }
      EXPECT_TRUE(Leftovers(dir).empty());
    }
  }
}

TEST(SavedFileTest, NewFilesGetTheUsualPermissions) {
  TempDir dir;
  dir.Write("plain.bin", "");
  SavedFile file(dir.File("dump.bin"));
  ASSERT_TRUE(file.Open());
  ASSERT_TRUE(file.Commit());
  // As a file opened directly would be: 0666 less the umask.
  EXPECT_EQ(ModeOf(dir.File("dump.bin")), ModeOf(dir.File("plain.bin")));
}

TEST(SavedFileTest, ALinkStaysALinkAndItsFileIsReplaced) {
  TempDir dir;
  ::mkdir(dir.File("roms").c_str(), 0755);
  dir.Write("roms/real.bin", "old");
  fs::create_symlink(dir.File("roms/real.bin"), dir.File("link.bin"));
  SavedFile file(dir.File("link.bin"));
  ASSERT_TRUE(file.Open());
  ASSERT_TRUE(Put(file, "new"));
  ASSERT_TRUE(file.Commit());
  EXPECT_TRUE(fs::is_symlink(dir.File("link.bin")));
  EXPECT_EQ(dir.Read("roms/real.bin"), "new");
  EXPECT_TRUE(Leftovers(dir).empty());
}

TEST(SavedFileTest, TargetsThatCannotBeWritten) {
  struct Case {
    const char* name;
    std::function<std::string(const TempDir&)> target;
    bool opens;
    int error;  // of Open, or of Commit when it opens
  };
  const Case cases[] = {
      {"directory missing", [](const TempDir& d) { return d.File("missing/dump.bin"); }, false, ENOENT},
      {"a directory", [](const TempDir& d) { return d.File("home"); }, false, EISDIR},
      // A device is written directly; the full disk shows at the flush.
      {"/dev/full", [](const TempDir&) { return std::string("/dev/full"); }, true, ENOSPC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.MakeEnvironment();
    SavedFile file(c.target(dir));
    ASSERT_EQ(file.Open(), c.opens);
    if (c.opens) {
      EXPECT_TRUE(Put(file, "buffered, so this seems to succeed"));
      EXPECT_FALSE(file.Commit());
    }
    EXPECT_EQ(file.Error(), c.error);
  }
}

// In a world-writable sticky directory such as /tmp, a link is followed only
// when it belongs to this user or to the directory's owner; a link that
// points nowhere is never followed to create the file it names.
TEST(SavedFileTest, LinksThatAnotherUserMayHavePlantedAreNotFollowed) {
  struct Case {
    const char* name;
    bool sticky;         // the link stands in a world-writable sticky directory
    bool victimExists;   // the file it points to
    uid_t linkOwner;     // 0: this process's user
    uid_t directoryOwner;
    bool opens;
    int error;
  };
  const Case cases[] = {
      {"own link in a sticky directory", true, true, 0, 0, true, 0},
      {"dangling link", false, false, 0, 0, false, EEXIST},
      {"dangling link in a sticky directory", true, false, 0, 0, false, EEXIST},
      {"another user's link in a sticky directory", true, true, 65534, 0, false, EACCES},
      {"the directory owner's link in a sticky directory", true, true, 65534, 65534, true, 0},
      {"another user's link in a plain directory", false, true, 65534, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if ((c.linkOwner != 0 || c.directoryOwner != 0) && ::geteuid() != 0) {
      std::printf("skipped \"%s\": only root can give a link to another user\n", c.name);
      continue;
    }
    TempDir dir;
    ::mkdir(dir.File("shared").c_str(), 0777);
    ::chmod(dir.File("shared").c_str(), c.sticky ? 01777 : 0777);
    if (c.directoryOwner != 0) {
      ASSERT_EQ(::chown(dir.File("shared").c_str(), c.directoryOwner, c.directoryOwner), 0);
    }
    if (c.victimExists) dir.Write("victim.bin", "precious");
    const std::string link = dir.File("shared/dump.bin");
    fs::create_symlink(dir.File("victim.bin"), link);
    if (c.linkOwner != 0) {
      ASSERT_EQ(::lchown(link.c_str(), c.linkOwner, c.linkOwner), 0);
    }
    {
      SavedFile file(link);
      ASSERT_EQ(file.Open(), c.opens);
      EXPECT_EQ(file.Error(), c.error);
      if (c.opens) {
        ASSERT_TRUE(Put(file, "new"));
        ASSERT_TRUE(file.Commit());
      }
    }
    if (c.opens) {
      EXPECT_EQ(dir.Read("victim.bin"), "new");
    } else if (c.victimExists) {
      EXPECT_EQ(dir.Read("victim.bin"), "precious");
    } else {
      EXPECT_FALSE(dir.Exists("victim.bin"));
    }
    EXPECT_TRUE(fs::is_symlink(link));
  }
}

TEST(SavedFileTest, EveryTemporaryNameTakenLeavesTheFileAsItWas) {
  TempDir dir;
  dir.Write("dump.bin", "old");
  const std::string stem = ".zevode-" + std::to_string(ProcessNumber()) + "-";
  for (int n = 0; n < 100; ++n) dir.Write(stem + std::to_string(n), "someone else's");
  SavedFile file(dir.File("dump.bin"));
  EXPECT_FALSE(file.Open());
  EXPECT_EQ(file.Error(), EEXIST);
  EXPECT_EQ(dir.Read("dump.bin"), "old");
  EXPECT_EQ(dir.Read(stem + "7"), "someone else's");
}

// Both run as an unprivileged user in a child, so that they also hold when
// the tests run as root (who may write every file and directory).
TEST(SavedFileTest, AFileTheUserMayNotWriteIsNotReplaced) {
  TempDir dir;
  dir.Write("locked.bin", "kept");
  GiveToChild(dir.Path());
  ::chmod(dir.File("locked.bin").c_str(), 0444);
  // 0 refused with EACCES, 1 opened, 2 refused for another reason.
  const int outcome = RunInChild(AsUnprivilegedUser(), [&] {
    SavedFile file(dir.File("locked.bin"));
    if (file.Open()) return 1;
    return file.Error() == EACCES ? 0 : 2;
  });
  if (outcome == kChildSetUpFailed) GTEST_SKIP() << "no unprivileged user to run the save as";
  EXPECT_EQ(outcome, 0);
  EXPECT_EQ(dir.Read("locked.bin"), "kept");
  EXPECT_TRUE(Leftovers(dir).empty());
}

TEST(SavedFileTest, ADirectoryThatTakesNoTemporaryFileIsWrittenDirectly) {
  TempDir dir;
  ::mkdir(dir.File("shared").c_str(), 0755);
  dir.Write("shared/dump.bin", "old");
  GiveToChild(dir.Path());
  ::chmod(dir.File("shared").c_str(), 0555);
  // 0 written and committed, 1 not opened, 2 not written, 3 not committed.
  const int outcome = RunInChild(AsUnprivilegedUser(), [&] {
    SavedFile file(dir.File("shared/dump.bin"));
    if (!file.Open()) return 1;
    if (!Put(file, "new")) return 2;
    return file.Commit() ? 0 : 3;
  });
  ::chmod(dir.File("shared").c_str(), 0755);
  if (outcome == kChildSetUpFailed) GTEST_SKIP() << "no unprivileged user to run the save as";
  EXPECT_EQ(outcome, 0);
  EXPECT_EQ(dir.Read("shared/dump.bin"), "new");
}

}  // namespace

}  // namespace zevode
