#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zevode {

struct Session;

// A data file's CRC-32 as the chip would hold it: its data at their
// addresses in an image of chipSize bytes, 0xFF where it has none.
struct FileChecksum {
  uint32_t Crc = 0;
  bool CoversChip = false;  // the file holds every cell of the chip
};

// Reads the file at path (binary or HEX, found from its content) as a chip
// of chipSize bytes would take it, with the checks and notices of
// programming: none when it cannot be read or does not fit the chip. It
// becomes the session's data file, and the chip's size is set.
std::optional<FileChecksum> CheckDataFile(Session& session, const std::string& path, uint32_t chipSize);

// The CRC-32 of a blank chip of chipSize bytes.
uint32_t BlankChipCrc(uint32_t chipSize);

}  // namespace zevode
