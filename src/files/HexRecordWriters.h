#pragma once

// What the four line formatters share; used by them only.

#include <cstdint>

#include "files/LineSink.h"

namespace zevode {

struct Session;

// The longest line: an Intel, MOS or Tektronix record of 255 data bytes
// (11 characters around them) and the line end; a Motorola record's 255
// counted bytes include its address and checksum.
inline constexpr size_t kLongestRecordLine = 11 + 2 * 255 + 2;

struct RecordLayout {
  // Writes the record of count bytes at address into out, without the line
  // end, and returns the end of what it wrote.
  char* (*Build)(char* out, const uint8_t* data, uint32_t address, uint32_t count);
  // The most data bytes a record at address can carry.
  uint32_t (*Capacity)(uint32_t address);
};

// The common loop: records of HexLineLen bytes, the FFSave rule,
// LineNumber, and the notice for a line that could not be written.
bool WriteRecordLines(Session& session, LineSink& sink, const uint8_t* data, uint32_t address, uint32_t count,
                      const RecordLayout& layout);

// Hex digits of each byte, from out on; adds the bytes to sum.
char* PutDataBytes(char* out, const uint8_t* data, uint32_t count, uint32_t& sum);

}  // namespace zevode
