#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zevode {

// The raw contents of a simulated chip kept in a file between runs.

// size bytes from path: a missing or unreadable file gives an erased chip
// (0xFF); a file of another size is cut or padded with 0xFF.
std::vector<uint8_t> LoadChipImage(const std::string& path, uint32_t size);
// Writes bytes to path, replacing it; false when that failed.
bool SaveChipImage(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace zevode
