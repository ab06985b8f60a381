#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace zevode {

// Where a simulated chip keeps its contents between runs, as a chip taken out
// of the socket keeps them: whoever keeps them may change them meanwhile. The
// simulator itself holds no files; the back-end that builds the chip gives
// it one of these.
class ChipImage {
 public:
  virtual ~ChipImage() = default;
  // The kept contents when they changed since they were last read or kept
  // (the first call always reads them): size bytes, cut or padded with 0xFF.
  // None while they did not change, or when there is nothing to read.
  virtual std::optional<std::vector<uint8_t>> ReadIfChanged(uint32_t size) = 0;
  // Keeps bytes as the chip's contents; false when that failed.
  virtual bool Keep(const std::vector<uint8_t>& bytes) = 0;
};

}  // namespace zevode
