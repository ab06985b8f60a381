#include "files/HexText.h"

namespace zevode {

namespace {

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

constexpr char kDigits[] = "0123456789ABCDEF";

}  // namespace

uint8_t ParseHexByte(const char* text) { return static_cast<uint8_t>(ParseHexField(text, 2)); }

uint32_t ParseHexField(const char* text, int n) {
  uint32_t value = 0;
  for (int i = 0; i < n; ++i) {
    const int digit = HexDigitValue(text[i]);
    if (digit < 0) break;
    value = value * 16 + static_cast<uint32_t>(digit);
  }
  return value;
}

size_t TrimLine(char* line) {
  size_t length = 0;
  while (line[length] != '\0' && line[length] != '\r' && line[length] != '\n' && line[length] != ' ') {
    ++length;
  }
  line[length] = '\0';
  return length;
}

bool ReadHexLine(std::FILE* file, char* buffer, size_t capacity, HexLine& line) {
  size_t length = 0;
  while (length + 1 < capacity) {
    const int c = getc_unlocked(file);
    if (c == EOF) break;
    buffer[length++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buffer[length] = '\0';
  line.Text = buffer;
  line.Length = length;
  return length > 0;
}

void SkipByteOrderMark(std::FILE* file) {
  const long start = std::ftell(file);
  if (start < 0) return;  // a stream that cannot go back keeps its bytes
  unsigned char mark[3] = {};
  if (std::fread(mark, 1, sizeof mark, file) == sizeof mark && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF) {
    return;
  }
  (void)std::fseek(file, start, SEEK_SET);  // a place ftell gave: it can be gone back to
}

char* PutHex(char* out, uint32_t value, int width) {
  for (int i = width - 1; i >= 0; --i) {
    out[i] = kDigits[value & 0xF];
    value >>= 4;
  }
  return out + width;
}

}  // namespace zevode
