#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/HexView.h"
#include "win32/HexViewWindow.h"

namespace zevode {
namespace {

std::vector<std::string> CrLfLines(const std::string& text, bool& everyLineEnded) {
  std::vector<std::string> lines;
  size_t start = 0;
  everyLineEnded = true;
  while (start < text.size()) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      everyLineEnded = false;
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(HexViewTextTest, HeadingBlankLineThenEveryLineOfTheView) {
  std::vector<uint8_t> chip(40);
  for (size_t i = 0; i < chip.size(); ++i) chip[i] = static_cast<uint8_t>(i * 7);
  const HexView view(chip, std::nullopt);
  bool everyLineEnded = false;
  const std::vector<std::string> lines = CrLfLines(HexViewText(view), everyLineEnded);
  EXPECT_TRUE(everyLineEnded);
  ASSERT_EQ(lines.size(), view.LineCount() + 2);
  EXPECT_EQ(lines[0], view.Heading());
  EXPECT_EQ(lines[1], "");
  for (uint32_t line = 0; line < view.LineCount(); ++line) EXPECT_EQ(lines[line + 2], view.Line(line));
}

}  // namespace
}  // namespace zevode
