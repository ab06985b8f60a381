#include "cli/ConsoleText.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Format.h"

namespace zevode {

namespace {

constexpr int kBarWidth = 30;

std::string TimeText(double seconds) {
  const auto whole = static_cast<long>(std::lround(seconds));
  return Formatted("%ld:%02ld", whole / 60, whole % 60);
}

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// "*** EEPROM Leertest  ***" -> "EEPROM Leertest".
std::string Unframed(std::string line) {
  line = Trimmed(line);
  if (line.rfind("***", 0) == 0) line.erase(0, 3);
  if (line.size() >= 3 && line.compare(line.size() - 3, 3, "***") == 0) line.erase(line.size() - 3);
  return Trimmed(line);
}

std::vector<std::string> Paragraphs(const std::string& text) {
  std::vector<std::string> paragraphs;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = text.find("\n\n", start);
    const std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (paragraph.find_first_not_of('\n') != std::string::npos) paragraphs.push_back(paragraph);
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return paragraphs;
}

}  // namespace

std::string ProgressLine(const std::string& status, int position, int maximum, uint64_t totalBytes,
                         double elapsedSeconds) {
  const double fraction = maximum > 0 ? std::clamp(static_cast<double>(position) / maximum, 0.0, 1.0) : 0.0;
  const auto filled = static_cast<int>(fraction * kBarWidth);
  const auto done = static_cast<unsigned long long>(fraction * static_cast<double>(totalBytes));
  const std::string left =
      fraction > 0.0 ? TimeText(elapsedSeconds * (1.0 - fraction) / fraction) : std::string("--:--");
  return Formatted("%s [%s%s] %llu/%llu Bytes %3d %% noch %s", status.c_str(), std::string(filled, '#').c_str(),
                   std::string(kBarWidth - filled, '.').c_str(), done, static_cast<unsigned long long>(totalBytes),
                   static_cast<int>(fraction * 100), left.c_str());
}

std::string OneLineSummary(const std::string& text) {
  std::vector<std::string> paragraphs = Paragraphs(text);
  if (paragraphs.size() > 1) paragraphs.pop_back();
  std::string summary;
  for (const std::string& paragraph : paragraphs) {
    size_t start = 0;
    while (start <= paragraph.size()) {
      const size_t end = paragraph.find('\n', start);
      const std::string line = Unframed(paragraph.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (!line.empty()) summary += (summary.empty() ? "" : ", ") + line;
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  return summary;
}

}  // namespace zevode
