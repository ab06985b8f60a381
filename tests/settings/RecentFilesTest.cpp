#include "settings/RecentFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zevode {

namespace {

TEST(RecentFilesTest, RememberKeepsTheLastFourOnceMostRecentFirst) {
  struct Case {
    const char* name;
    std::vector<std::string> before;
    std::string path;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"into an empty list", {}, "/d/a.bin", {"/d/a.bin"}},
      {"a new one goes in front", {"/d/a.bin"}, "/d/b.hex", {"/d/b.hex", "/d/a.bin"}},
      {"a known one moves to the front",
       {"/d/a.bin", "/d/b.hex", "/d/c.bin"},
       "/d/c.bin",
       {"/d/c.bin", "/d/a.bin", "/d/b.hex"}},
      {"the first again changes nothing", {"/d/a.bin", "/d/b.hex"}, "/d/a.bin", {"/d/a.bin", "/d/b.hex"}},
      {"a fifth pushes out the oldest",
       {"/d/a.bin", "/d/b.bin", "/d/c.bin", "/d/d.bin"},
       "/d/e.bin",
       {"/d/e.bin", "/d/a.bin", "/d/b.bin", "/d/c.bin"}},
      {"the same name in another directory is another file",
       {"/d/a.bin"},
       "/e/a.bin",
       {"/e/a.bin", "/d/a.bin"}},
      {"an empty path is not taken", {"/d/a.bin"}, "", {"/d/a.bin"}},
      {"a line feed is not taken", {"/d/a.bin"}, "/d/x\n[Hardware]\n.bin", {"/d/a.bin"}},
      {"a carriage return is not taken", {"/d/a.bin"}, "/d/x\r.bin", {"/d/a.bin"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> files = c.before;
    RememberRecentFile(files, c.path);
    EXPECT_EQ(files, c.after);
  }
}

TEST(RecentFilesTest, ForgetTakesOutOnlyThatPath) {
  struct Case {
    const char* name;
    std::string path;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"the middle one", "/d/b.bin", {"/d/a.bin", "/d/c.bin"}},
      {"the first", "/d/a.bin", {"/d/b.bin", "/d/c.bin"}},
      {"one not in the list", "/d/z.bin", {"/d/a.bin", "/d/b.bin", "/d/c.bin"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> files = {"/d/a.bin", "/d/b.bin", "/d/c.bin"};
    ForgetRecentFile(files, c.path);
    EXPECT_EQ(files, c.after);
  }
}

}  // namespace

}  // namespace zevode
