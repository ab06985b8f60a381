#include "settings/IniFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <string_view>

#include "base/FileHandle.h"
#include "base/WholeFileWrite.h"

namespace zevode {

namespace {

constexpr std::string_view kBlanks = " \t\r";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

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
  byteOrderMark_ = false;
  unreadable_ = false;
  FileHandle file = OpenRegularFile(path, "rb");
  if (!file) {
    // A missing file holds nothing to lose; any other file that cannot be
    // read must not be replaced by what little is known of it.
    unreadable_ = errno != ENOENT;
    return false;
  }
  char buffer[4096];
  size_t read = 0;
  while ((read = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) text_.append(buffer, read);
  if (std::ferror(file.get())) {
    text_.clear();
    unreadable_ = true;
    return false;
  }
  // Editors put a byte-order mark before the first section; it is no part
  // of the first line.
  if (text_.starts_with(kByteOrderMark)) {
    text_.erase(0, kByteOrderMark.size());
    byteOrderMark_ = true;
  }
  return true;
}

bool IniFile::Save(const std::string& path) const {
  if (unreadable_) return false;
  return WriteFileWhole(path, byteOrderMark_ ? std::string(kByteOrderMark) + text_ : text_);
}

std::vector<IniFile::Line> IniFile::Lines() const {
  std::vector<Line> lines;
  size_t begin = 0;
  while (begin < text_.size()) {
    const size_t end = std::min(text_.find_first_of("\r\n", begin), text_.size());
    size_t next = end;
    if (next < text_.size() && text_[next++] == '\r' && next < text_.size() && text_[next] == '\n') ++next;
    lines.push_back({begin, end, next});
    begin = next;
  }
  return lines;
}

std::string IniFile::Newline() const {
  const size_t end = text_.find_first_of("\r\n");
  if (end == std::string::npos || text_[end] == '\n') return "\n";
  return end + 1 < text_.size() && text_[end + 1] == '\n' ? "\r\n" : "\r";
}

std::string IniFile::NewlineBefore(size_t at) const {
  if (at == 0) return Newline();
  if (text_[at - 1] == '\r') return "\r";
  if (text_[at - 1] == '\n') return at >= 2 && text_[at - 2] == '\r' ? "\r\n" : "\n";
  return Newline();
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

bool IniFile::Set(const std::string& section, const std::string& key, const std::string& value) {
  if (value.find_first_of("\r\n") != std::string::npos) return false;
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
    return true;
  }
  if (sectionFound) {
    const std::string newline = NewlineBefore(insertAt);
    std::string insertion = key + "=" + value + newline;
    if (insertAt > 0 && text_[insertAt - 1] != '\n' && text_[insertAt - 1] != '\r') insertion = newline + insertion;
    text_.insert(insertAt, insertion);
    return true;
  }
  const std::string newline = NewlineBefore(text_.size());
  if (!text_.empty() && text_.back() != '\n' && text_.back() != '\r') text_ += newline;
  if (!text_.empty()) text_ += newline;
  text_ += "[" + section + "]" + newline + key + "=" + value + newline;
  return true;
}

}  // namespace zevode
