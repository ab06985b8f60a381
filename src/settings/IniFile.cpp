#include "settings/IniFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>

namespace zevode {

namespace {

constexpr std::string_view kBlanks = " \t\r";

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// "[name]" gives name; any other line gives nullopt.
std::optional<std::string_view> SectionName(std::string_view line) {
  const std::string_view trimmed = Trimmed(line);
  if (trimmed.empty() || trimmed.front() != '[') return std::nullopt;
  const size_t close = trimmed.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trimmed(trimmed.substr(1, close - 1));
}

// The key of a "key=value" line; comments and other lines give nullopt.
std::optional<std::string_view> KeyName(std::string_view line) {
  const std::string_view trimmed = Trimmed(line);
  if (trimmed.empty() || trimmed.front() == ';') return std::nullopt;
  const size_t equals = trimmed.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return Trimmed(trimmed.substr(0, equals));
}

}  // namespace

int ProfileInt(const std::string& text) {
  std::string_view rest = Trimmed(text);
  bool negative = false;
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
    negative = rest.front() == '-';
    rest.remove_prefix(1);
  }
  long long value = 0;
  for (char c : rest) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    if (value > INT_MAX) {  // saturate like the C library does
      value = static_cast<long long>(INT_MAX) + 1;
      break;
    }
  }
  if (negative) return static_cast<int>(-value < INT_MIN ? INT_MIN : -value);
  return static_cast<int>(value > INT_MAX ? INT_MAX : value);
}

bool IniFile::Load(const std::string& path) {
  text_.clear();
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream content;
  content << in.rdbuf();
  text_ = content.str();
  return true;
}

bool IniFile::Save(const std::string& path) const {
  // Write a neighbour and move it over the old file, so that a failed write
  // never leaves a half-written settings file behind.
  const std::string temporary = path + ".new";
  if (std::FILE* out = std::fopen(temporary.c_str(), "wb")) {
    const bool written = std::fwrite(text_.data(), 1, text_.size(), out) == text_.size();
    const bool closed = std::fclose(out) == 0;
    if (written && closed && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
    (void)std::remove(temporary.c_str());  // a leftover neighbour is harmless
  }
  // The directory may refuse new files while the file itself is writable.
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) return false;
  const bool written = std::fwrite(text_.data(), 1, text_.size(), out) == text_.size();
  return std::fclose(out) == 0 && written;
}

std::vector<IniFile::Line> IniFile::Lines() const {
  std::vector<Line> lines;
  size_t begin = 0;
  while (begin < text_.size()) {
    const size_t newline = text_.find('\n', begin);
    const size_t next = newline == std::string::npos ? text_.size() : newline + 1;
    size_t end = newline == std::string::npos ? text_.size() : newline;
    if (end > begin && text_[end - 1] == '\r') --end;
    lines.push_back({begin, end, next});
    begin = next;
  }
  return lines;
}

std::string IniFile::Newline() const {
  const size_t newline = text_.find('\n');
  if (newline != std::string::npos && newline > 0 && text_[newline - 1] == '\r') return "\r\n";
  return "\n";
}

std::optional<std::string> IniFile::Get(const std::string& section, const std::string& key) const {
  bool inSection = false;
  const std::string_view text = text_;
  for (const Line& line : Lines()) {
    const std::string_view content = text.substr(line.begin, line.end - line.begin);
    if (const auto name = SectionName(content)) {
      inSection = SameName(*name, section);
      continue;
    }
    if (!inSection) continue;
    const auto name = KeyName(content);
    if (!name || !SameName(*name, key)) continue;
    std::string_view value = Trimmed(content.substr(content.find('=') + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    return std::string(value);
  }
  return std::nullopt;
}

std::string IniFile::GetString(const std::string& section, const std::string& key,
                               const std::string& fallback) const {
  return Get(section, key).value_or(fallback);
}

int IniFile::GetInt(const std::string& section, const std::string& key, int fallback) const {
  const auto value = Get(section, key);
  return value ? ProfileInt(*value) : fallback;
}

void IniFile::Set(const std::string& section, const std::string& key, const std::string& value) {
  const std::string newline = Newline();
  const std::string_view text = text_;
  bool inSection = false;
  bool sectionFound = false;
  size_t insertAt = 0;  // just past the last non-blank line of the section
  for (const Line& line : Lines()) {
    const std::string_view content = text.substr(line.begin, line.end - line.begin);
    if (const auto name = SectionName(content)) {
      if (inSection) break;  // the first matching section is the one used
      inSection = SameName(*name, section);
      if (inSection) {
        sectionFound = true;
        insertAt = line.next;
      }
      continue;
    }
    if (!inSection) continue;
    if (!Trimmed(content).empty()) insertAt = line.next;
    const auto name = KeyName(content);
    if (!name || !SameName(*name, key)) continue;
    // Keep the key as spelt in the file and the line's own ending.
    const size_t valueStart = line.begin + content.find('=') + 1;
    text_.replace(valueStart, line.end - valueStart, value);
    return;
  }
  if (sectionFound) {
    std::string insertion = key + "=" + value + newline;
    if (insertAt > 0 && text_[insertAt - 1] != '\n') insertion = newline + insertion;
    text_.insert(insertAt, insertion);
    return;
  }
  if (!text_.empty() && text_.back() != '\n') text_ += newline;
  if (!text_.empty()) text_ += newline;
  text_ += "[" + section + "]" + newline + key + "=" + value + newline;
}

}  // namespace zevode
