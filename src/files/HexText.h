#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zevode {

// Character-level helpers of the HEX reader and writer. The per-character
// work is inline and goes through tables: a reader parses about a million
// digits per file, a writer writes as many.

// What a character is worth as a hex digit; kNotHexDigit for any other.
inline constexpr uint8_t kNotHexDigit = 0x10;

inline constexpr std::array<uint8_t, 256> kHexDigitValues = [] {
  std::array<uint8_t, 256> values{};
  values.fill(kNotHexDigit);
  for (uint8_t i = 0; i < 10; ++i) values[size_t{'0'} + i] = i;
  for (uint8_t i = 0; i < 6; ++i) {
    values[size_t{'A'} + i] = static_cast<uint8_t>(10 + i);
    values[size_t{'a'} + i] = static_cast<uint8_t>(10 + i);
  }
  return values;
}();

inline uint8_t HexDigitValue(char c) { return kHexDigitValues[static_cast<unsigned char>(c)]; }

// The value of the two characters at text read as hexadecimal. Upper- and
// lower-case digits count; the first character that is not a hex digit
// (the terminating NUL included) ends the number: "1G" gives 1, "G1" 0.
// Nothing after that character is read.
inline uint8_t ParseHexByte(const char* text) {
  const uint8_t high = HexDigitValue(text[0]);
  if (high == kNotHexDigit) return 0;
  const uint8_t low = HexDigitValue(text[1]);
  if (low == kNotHexDigit) return high;
  return static_cast<uint8_t>(high << 4 | low);
}

// The same for n characters, 1 to 8.
inline uint32_t ParseHexField(const char* text, int n) {
  uint32_t value = 0;
  for (int i = 0; i < n; ++i) {
    const uint8_t digit = HexDigitValue(text[i]);
    if (digit == kNotHexDigit) break;
    value = value << 4 | digit;
  }
  return value;
}

// count bytes of two digits each from text into out, each as ParseHexByte
// reads it; returns their sum. All 2 * count characters must be readable
// (a record whose length was checked). A character that is no hex digit is
// rare: the bytes are then read again one by one.
inline uint32_t ParseHexBytes(const char* text, uint32_t count, uint8_t* out) {
  uint32_t sum = 0;
  uint32_t i = 0;
#if defined(__SSE2__)
  // Sixteen digits at a time: the digits' values, checked all at once, then
  // the pairs packed into eight bytes and summed.
  const __m128i digitLow = _mm_set1_epi8('0' - 1);
  const __m128i digitHigh = _mm_set1_epi8('9' + 1);
  const __m128i letterLow = _mm_set1_epi8('a' - 1);
  const __m128i letterHigh = _mm_set1_epi8('f' + 1);
  const __m128i lowerCase = _mm_set1_epi8(0x20);
  const __m128i highBytes = _mm_set1_epi16(0x00FF);
  for (; i + 8 <= count; i += 8) {
    const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 2 * size_t{i}));
    const __m128i lower = _mm_or_si128(chars, lowerCase);
    const __m128i isDigit = _mm_and_si128(_mm_cmpgt_epi8(chars, digitLow), _mm_cmplt_epi8(chars, digitHigh));
    const __m128i isLetter = _mm_and_si128(_mm_cmpgt_epi8(lower, letterLow), _mm_cmplt_epi8(lower, letterHigh));
    if (_mm_movemask_epi8(_mm_or_si128(isDigit, isLetter)) != 0xFFFF) break;
    const __m128i values =
        _mm_or_si128(_mm_and_si128(isDigit, _mm_sub_epi8(chars, _mm_set1_epi8('0'))),
                     _mm_and_si128(isLetter, _mm_sub_epi8(lower, _mm_set1_epi8('a' - 10))));
    // Each 16-bit lane holds the high digit in its first byte.
    const __m128i pairs = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(values, highBytes), 4), _mm_srli_epi16(values, 8));
    const __m128i bytes = _mm_packus_epi16(pairs, _mm_setzero_si128());
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), bytes);
    sum += static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_sad_epu8(bytes, _mm_setzero_si128())));
  }
#endif
  for (; i < count; ++i) {
    out[i] = ParseHexByte(text + 2 * size_t{i});
    sum += out[i];
  }
  return sum;
}

// Cuts line at its first CR, LF or space and returns the new length.
size_t TrimLine(char* line);
// The same for a line of length characters followed by its NUL, which may
// hold NULs of its own: cut at the first of them too.
size_t TrimLine(char* line, size_t length);

// One line as read: the characters and their number. The characters are
// followed by a NUL; a line may hold NULs of its own (binary files do).
struct HexLine {
  char* Text = nullptr;
  size_t Length = 0;

  // The character at a position counted from 1 at the start character, and
  // the text from there. Past the line's end both give the terminating NUL,
  // so a short line never exposes what an earlier line left in the buffer.
  char At(size_t position) const { return position >= 1 && position <= Length ? Text[position - 1] : '\0'; }
  const char* From(size_t position) const {
    return position >= 1 && position <= Length ? Text + position - 1 : Text + Length;
  }
};

// Reads one line into buffer (capacity characters including the NUL): up
// to and including its line end, but never more than capacity - 1
// characters; the rest of a longer line is read by the next call. A line
// ends at LF, at CR LF (CRs doubled before the LF included) or at a CR
// alone, as files from old Mac editors and converters have them. Returns
// false when no character could be read (end of file or a read error;
// ferror tells).
bool ReadHexLine(std::FILE* file, char* buffer, size_t capacity, HexLine& line);

// At the start of a file: passes over a UTF-8 byte-order mark, which editors
// put in front of a text file, and leaves anything else where it was.
void SkipByteOrderMark(std::FILE* file);

// The two upper-case hex digits of every byte value, in one table.
inline constexpr std::array<char, 512> kHexBytePairs = [] {
  constexpr char kDigits[] = "0123456789ABCDEF";
  std::array<char, 512> pairs{};
  for (size_t value = 0; value < 256; ++value) {
    pairs[2 * value] = kDigits[value >> 4];
    pairs[2 * value + 1] = kDigits[value & 0xF];
  }
  return pairs;
}();

// Writes the two digits of byte at out and returns the end.
inline char* PutHexByte(char* out, uint8_t byte) {
  out[0] = kHexBytePairs[2 * size_t{byte}];
  out[1] = kHexBytePairs[2 * size_t{byte} + 1];
  return out + 2;
}

// Writes value as width upper-case hex digits at out and returns the end.
inline char* PutHex(char* out, uint32_t value, int width) {
  int i = width;
  for (; i >= 2; i -= 2, value >>= 8) PutHexByte(out + i - 2, static_cast<uint8_t>(value));
  if (i == 1) out[0] = kHexBytePairs[2 * size_t{value & 0xF} + 1];
  return out + width;
}

}  // namespace zevode
