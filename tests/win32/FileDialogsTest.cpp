#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandFrame.h"
#include "app/ReadCommand.h"
#include "base/DisplayText.h"
#include "win32/FileDialogs.h"

namespace zevode {
namespace {

// The parts of "text|pattern|...||" up to the empty one that ends them.
std::vector<std::wstring> BarParts(const std::string& filter) {
  std::vector<std::wstring> parts;
  std::string part;
  for (char character : filter) {
    if (character != '|') {
      part += character;
      continue;
    }
    if (part.empty()) break;
    parts.push_back(WideText(part));
    part.clear();
  }
  return parts;
}

// The parts of a NUL-separated list, up to the double NUL.
std::vector<std::wstring> NulParts(const std::wstring& filter, bool& doubleNul) {
  std::vector<std::wstring> parts;
  size_t start = 0;
  doubleNul = false;
  while (start < filter.size()) {
    const size_t end = filter.find(L'\0', start);
    if (end == std::wstring::npos) break;
    if (end == start) {
      doubleNul = true;
      break;
    }
    parts.emplace_back(filter.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

TEST(SystemFilterTest, OpenFilterKeepsEveryTextAndPatternInOrder) {
  bool doubleNul = false;
  const std::vector<std::wstring> parts = NulParts(SystemFilter(OpenFilterString()), doubleNul);
  EXPECT_TRUE(doubleNul);
  EXPECT_EQ(parts, BarParts(OpenFilterString()));
  ASSERT_EQ(parts.size(), 6u);  // three filters of text and pattern
  EXPECT_NE(parts[2].find(L"Bin\u00E4r-Dateien"), std::wstring::npos);
}

TEST(SystemFilterTest, SaveFilterHasEveryFileAndTheNineFormats) {
  bool doubleNul = false;
  const std::vector<std::wstring> parts = NulParts(SystemFilter(SaveFilterString()), doubleNul);
  EXPECT_TRUE(doubleNul);
  EXPECT_EQ(parts, BarParts(SaveFilterString()));
  EXPECT_EQ(parts.size(), 20u);  // "Alle Dateien" and nine formats
}

TEST(SystemFilterTest, AStringWithoutTheClosingBarsIsStillEndedByTwoNuls) {
  const std::wstring filter = SystemFilter("Alle|*.*");
  ASSERT_GE(filter.size(), 2u);
  EXPECT_EQ(filter.substr(filter.size() - 2), std::wstring(2, L'\0'));
  bool doubleNul = false;
  EXPECT_EQ(NulParts(filter, doubleNul), (std::vector<std::wstring>{L"Alle", L"*.*"}));
  EXPECT_TRUE(doubleNul);
}

}  // namespace
}  // namespace zevode
