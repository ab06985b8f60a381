#include "ops/HexDump.h"

#include <algorithm>
#include <cctype>

namespace zevode {

namespace {

constexpr char kDigits[] = "0123456789ABCDEF";
// Address, two blanks, 16 * 3 + one gap, a blank, 16 + 2 bars.
constexpr size_t kLineLength = 6 + 2 + kDumpLineBytes * 3 + 1 + 1 + kDumpLineBytes + 2;

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  const int lower = std::tolower(static_cast<unsigned char>(c));
  if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

}  // namespace

std::string HexDumpLine(uint32_t address, std::span<const uint8_t> bytes) {
  std::string line;
  line.reserve(kLineLength + 2);
  for (int shift = 20; shift >= 0; shift -= 4) line.push_back(kDigits[(address >> shift) & 0xFu]);
  line += "  ";
  for (uint32_t i = 0; i < kDumpLineBytes; ++i) {
    if (i == kDumpLineBytes / 2) line.push_back(' ');
    if (i < bytes.size()) {
      line.push_back(kDigits[bytes[i] >> 4]);
      line.push_back(kDigits[bytes[i] & 0xFu]);
    } else {
      line += "  ";
    }
    line.push_back(' ');
  }
  line += " |";
  for (const uint8_t byte : bytes.first(std::min<size_t>(bytes.size(), kDumpLineBytes))) {
    line.push_back(byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.');
  }
  line.push_back('|');
  return line;
}

std::string HexDumpText(std::span<const uint8_t> contents, uint32_t from, uint32_t length) {
  std::string text;
  if (from >= contents.size()) return text;
  const uint32_t end = static_cast<uint32_t>(std::min<uint64_t>(contents.size(), uint64_t{from} + length));
  text.reserve(size_t{end - from} / kDumpLineBytes * (kLineLength + 1) + kLineLength + 1);
  for (uint32_t address = from; address < end; address += kDumpLineBytes) {
    const uint32_t count = std::min(kDumpLineBytes, end - address);
    text += HexDumpLine(address, contents.subspan(address, count));
    text.push_back('\n');
  }
  return text;
}

std::optional<std::vector<uint8_t>> ParseSearchBytes(const std::string& text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    if (text.size() == 2) return std::nullopt;
    return std::vector<uint8_t>(text.begin() + 1, text.end() - 1);
  }
  std::vector<uint8_t> bytes;
  int high = -1;
  for (const char c : text) {
    if (c == ' ' || c == ',') {
      if (high >= 0) return std::nullopt;  // a lone digit
      continue;
    }
    const int value = HexValue(c);
    if (value < 0) return std::nullopt;
    if (high < 0) {
      high = value;
    } else {
      bytes.push_back(static_cast<uint8_t>(high << 4 | value));
      high = -1;
    }
  }
  if (high >= 0 || bytes.empty()) return std::nullopt;
  return bytes;
}

std::optional<uint32_t> FindBytes(std::span<const uint8_t> contents, std::span<const uint8_t> pattern,
                                  uint32_t start) {
  if (pattern.empty() || pattern.size() > contents.size()) return std::nullopt;
  if (start >= contents.size()) start = 0;
  const auto from = contents.begin() + start;
  auto found = std::search(from, contents.end(), pattern.begin(), pattern.end());
  if (found == contents.end()) {
    // Round to the start: a match may also begin before start and reach past it.
    const auto limit = std::min(contents.end(), from + static_cast<std::ptrdiff_t>(pattern.size()) - 1);
    found = std::search(contents.begin(), limit, pattern.begin(), pattern.end());
    if (found == limit) return std::nullopt;
  }
  return static_cast<uint32_t>(found - contents.begin());
}

std::optional<uint32_t> ParseViewAddress(const std::string& text) {
  std::string digits = text;
  while (!digits.empty() && digits.front() == ' ') digits.erase(digits.begin());
  while (!digits.empty() && digits.back() == ' ') digits.pop_back();
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) digits.erase(0, 2);
  if (digits.empty() || digits.size() > 8) return std::nullopt;
  uint32_t value = 0;
  for (const char c : digits) {
    const int digit = HexValue(c);
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<uint32_t>(digit);
  }
  return value;
}

}  // namespace zevode
