#include "files/HexText.h"

#include <algorithm>
#include <cstring>

#include "base/FileHandle.h"

namespace zevode {

namespace {

// The characters of a line still in the stream's buffer, as many as are
// there; none when the buffer is empty. glibc lays its buffer open in the
// FILE itself; elsewhere every character is taken with getc.
struct Buffered {
  const char* Next;
  size_t Count;
};

Buffered BufferedCharacters(std::FILE* file) {
#if defined(__GLIBC__)
  // A stream that holds unwritten output has no read buffer to look at.
  if (file->_IO_write_ptr > file->_IO_write_base) return {nullptr, 0};
  return {file->_IO_read_ptr, static_cast<size_t>(file->_IO_read_end - file->_IO_read_ptr)};
#else
  (void)file;
  return {nullptr, 0};
#endif
}

void Consume(std::FILE* file, size_t count) {
#if defined(__GLIBC__)
  file->_IO_read_ptr += count;
#else
  (void)file;
  (void)count;
#endif
}

// Where a record's text ends.
bool IsLineStop(char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\0'; }

size_t CutAt(char* line, size_t end) {
  line[end] = '\0';
  return end;
}

#if defined(__SSE2__)
// One bit for each of the sixteen characters at text that is a stop.
unsigned LineStops(const char* text) {
  const __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
  const __m128i stops = _mm_or_si128(
      _mm_or_si128(_mm_cmpeq_epi8(chars, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(chars, _mm_set1_epi8('\n'))),
      _mm_or_si128(_mm_cmpeq_epi8(chars, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(chars, _mm_setzero_si128())));
  return static_cast<unsigned>(_mm_movemask_epi8(stops));
}

size_t CountTrailingZeros(unsigned bits) { return static_cast<size_t>(__builtin_ctz(bits)); }
#endif

}  // namespace

size_t TrimLine(char* line) { return TrimLine(line, std::strlen(line)); }

size_t TrimLine(char* line, size_t length) {
  size_t end = 0;
#if defined(__SSE2__)
  // Sixteen characters at a time, all of them within the line; the last
  // sixteen overlap what was looked at already.
  if (length >= 16) {
    for (; end + 16 <= length; end += 16) {
      if (const unsigned found = LineStops(line + end); found != 0) return CutAt(line, end + CountTrailingZeros(found));
    }
    if (end < length) {
      const size_t last = length - 16;
      const unsigned seen = (1u << (end - last)) - 1;  // before end: no stop there
      if (const unsigned found = LineStops(line + last) & ~seen; found != 0) {
        return CutAt(line, last + CountTrailingZeros(found));
      }
      end = length;
    }
  }
#endif
  while (end < length && !IsLineStop(line[end])) ++end;
  return CutAt(line, end);
}

namespace {

// After a CR that was stored at buffer[length - 1]: takes the rest of its
// line end. A CR followed by LF, also with more CRs between them, ends the
// line with the LF; any other CR ends it alone (files with CR line ends),
// and what follows it starts the next line. The stream is read ahead by one
// character, or, behind a run of CRs, set back to the second of them.
void TakeCarriageReturnEnd(std::FILE* file, char* buffer, size_t room, size_t& length) {
  int c = GetByteUnlocked(file);
  long afterSecond = 0;
  size_t run = 0;  // CRs after the first
  if (c == '\r') {
    afterSecond = std::ftell(file);
    for (run = 1; (c = GetByteUnlocked(file)) == '\r';) ++run;
    if (c != '\n' && afterSecond >= 0) {
      (void)std::fseek(file, afterSecond - 1, SEEK_SET);  // a place ftell gave: it can be gone back to
      return;
    }
  }
  // One line end with the LF, or a stream that cannot go back: the CRs stay in the line.
  for (; run > 0 && length < room; --run) buffer[length++] = '\r';
  if (c == '\n' && length < room) {
    buffer[length++] = '\n';
  } else if (c != EOF) {
    (void)ungetc(c, file);  // one character back always fits
  }
}

// The first CR or LF among count characters at text; nullptr when none.
const char* FindLineStop(const char* text, size_t count) {
  const auto* lineFeed = static_cast<const char*>(std::memchr(text, '\n', count));
  const size_t before = lineFeed == nullptr ? count : static_cast<size_t>(lineFeed - text);
  const auto* carriageReturn = static_cast<const char*>(std::memchr(text, '\r', before));
  return carriageReturn != nullptr ? carriageReturn : lineFeed;
}

}  // namespace

bool ReadHexLine(std::FILE* file, char* buffer, size_t capacity, HexLine& line) {
  const size_t room = capacity - 1;
  size_t length = 0;
  while (length < room) {
    const Buffered buffered = BufferedCharacters(file);
    if (buffered.Count > 0) {
      // Up to the line end from the buffer in one piece.
      size_t take = std::min(buffered.Count, room - length);
      const char* stop = FindLineStop(buffered.Next, take);
      if (stop != nullptr) take = static_cast<size_t>(stop - buffered.Next) + 1;
      std::memcpy(buffer + length, buffered.Next, take);
      Consume(file, take);
      length += take;
      if (stop == nullptr) continue;
      if (*stop == '\r') TakeCarriageReturnEnd(file, buffer, room, length);
      break;
    }
    // An empty buffer: getc fills it again, or tells the end of the file.
    const int c = GetByteUnlocked(file);
    if (c == EOF) break;
    buffer[length++] = static_cast<char>(c);
    if (c == '\r') TakeCarriageReturnEnd(file, buffer, room, length);
    if (c == '\r' || c == '\n') break;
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

}  // namespace zevode
