#include "base/PathParts.h"

#include <gtest/gtest.h>

namespace zevode {

namespace {

TEST(PathPartsTest, SplitsDirectoryNameAndExtension) {
  struct Case {
    const char* path;
    const char* directory;
    const char* name;
    const char* extension;
  };
  const Case cases[] = {
      {"/data/test.hex", "/data/", "test", ".hex"},
      {"/data/", "/data/", "", ""},
      {"/data", "/", "data", ""},  // a directory without its separator is a name
      {"tmp", "", "tmp", ""},
      {"/a.b/c.tar.gz", "/a.b/", "c.tar", ".gz"},
      {"/home/.hidden", "/home/", ".hidden", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const PathParts parts = SplitPath(c.path);
    EXPECT_EQ(parts.Drive, "");
    EXPECT_EQ(parts.Directory, c.directory);
    EXPECT_EQ(parts.Name, c.name);
    EXPECT_EQ(parts.Extension, c.extension);
    EXPECT_EQ(parts.Joined(), c.path);
  }
}

}  // namespace

}  // namespace zevode
