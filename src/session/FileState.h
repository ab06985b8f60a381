#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/FileHandle.h"

namespace zevode {

// The transfer state that all file work of the operations shares; one
// operation uses it at a time.
struct FileState {
  static constexpr uint32_t kBlockSize = 65536;

  FileHandle InputFile;
  FileHandle OutputFile;
  std::string ChipBufferPath;
  std::vector<uint8_t> BlockBuffer = std::vector<uint8_t>(kBlockSize);
  uint32_t BlockFill = 0;
  uint32_t ChipAddress = 0;
  uint32_t HighestAddress = 0;
  uint32_t ByteCount = 0;
  uint32_t LineNumber = 0;
  uint32_t BaseOffset = 0;  // HEX reader: added to every record address

  // The HEX reader's one line: at most 2047 characters and the terminating
  // NUL, reused for every line so that a file of any size needs no more.
  static constexpr size_t kLineBufferSize = 2048;
  std::array<char, kLineBufferSize> LineBuffer{};

  // Bytes written into the ChipBuffer by the current fill, for the progress bar.
  uint32_t ChipBufferWritten = 0;
  // Where the ChipBuffer stream stands, so that records in address order are
  // written without a seek (each seek empties the stream's buffer).
  static constexpr uint64_t kUnknownPosition = UINT64_MAX;
  uint64_t ChipBufferPosition = kUnknownPosition;

  // Closes whichever stream is still open.
  void CloseAll() {
    InputFile.reset();
    OutputFile.reset();
  }
};

}  // namespace zevode
