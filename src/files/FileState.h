#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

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

  // Closes whichever stream is still open.
  void CloseAll() {
    InputFile.reset();
    OutputFile.reset();
  }
};
