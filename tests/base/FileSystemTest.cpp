#include "base/FileSystem.h"

#include <gtest/gtest.h>

namespace zevode {

namespace {

TEST(FileSystemTest, AbsolutePathsAsTheSystemReadsThem) {
  struct Case {
    const char* path;
    bool onLinux;
    bool onWindows;
  };
  const Case cases[] = {
      {"/var/tmp/chip.bin", true, true},
      {"chip.bin", false, false},
      {"chips/chip.bin", false, false},
      {"C:/ZEVODE/chip.bin", false, true},
      {"c:\\ZEVODE\\chip.bin", false, true},
      {"C:chip.bin", false, false},  // relative to the drive's own directory
      {"\\\\server\\share\\chip.bin", false, true},
      {"", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
#ifdef _WIN32
    EXPECT_EQ(IsAbsolutePath(c.path), c.onWindows);
#else
    EXPECT_EQ(IsAbsolutePath(c.path), c.onLinux);
#endif
  }
}

}  // namespace

}  // namespace zevode
