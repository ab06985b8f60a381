#include "platform/VersionText.h"

#include <gtest/gtest.h>

namespace zevode {

namespace {

TEST(VersionTextTest, ShortVersionTakesCharactersByPosition) {
  struct Case {
    const char* fileVersion;
    const char* shortVersion;
  };
  const Case cases[] = {
      {"1, 4, 6, 0", "V1.46"},
      {"10, 2, 3, 0", "V10.23"},
      {"1, 12, 3, 0", "V1.1 "},  // only the first digit of minor and build
      {"1,4,6,0", "V1.,0"},      // the positions assume ", " separators
      {"", "V."},                // no version text
      {"1", "V1."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileVersion);
    EXPECT_EQ(ShortVersion(c.fileVersion), c.shortVersion);
  }
}

TEST(VersionTextTest, TitleOfThisBuild) {
  EXPECT_EQ(FileVersionString(), "1, 4, 6, 0");
  EXPECT_EQ(WindowTitle(FileVersionString()), "ZEVode V1.46");
  EXPECT_EQ(WindowTitle(""), "ZEVode V.");
}

}  // namespace

}  // namespace zevode
