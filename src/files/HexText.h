#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace zevode {

// Character-level helpers of the HEX reader and writer.

// The value of the two characters at text read as hexadecimal. Upper- and
// lower-case digits count; the first character that is not a hex digit
// (the terminating NUL included) ends the number: "1G" gives 1, "G1" 0.
uint8_t ParseHexByte(const char* text);
// The same for n characters, 1 to 8.
uint32_t ParseHexField(const char* text, int n);

// Cuts line at its first CR, LF or space and returns the new length.
size_t TrimLine(char* line);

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
// to and including its LF, but never more than capacity - 1 characters; the
// rest of a longer line is read by the next call. Returns false when no
// character could be read (end of file or a read error; ferror tells).
bool ReadHexLine(std::FILE* file, char* buffer, size_t capacity, HexLine& line);

// At the start of a file: passes over a UTF-8 byte-order mark, which editors
// put in front of a text file, and leaves anything else where it was.
void SkipByteOrderMark(std::FILE* file);

// Writes value as width upper-case hex digits at out and returns the end.
char* PutHex(char* out, uint32_t value, int width);

}  // namespace zevode
