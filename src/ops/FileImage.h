#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/StatusCode.h"
#include "files/HexFormat.h"

namespace zevode {

struct Session;

// A data file as it lands on a chip: every data byte at its address, later
// HEX records winning, 0xFF where the file has no data.
struct FileImage {
  std::vector<uint8_t> Bytes;
  std::vector<uint8_t> Covered;  // 1 where the file gives the byte; left empty when not asked for
};

// Asked between records; true ends the reading.
using StopRequested = std::function<bool()>;

// Reads LastFilePath, already detected as source and measured (binary) or
// counted and checked (HEX), into image.Bytes, which holds the image's size
// in 0xFF, and marks image.Covered when it has that size too. False after
// the notice of a file fault or of data beyond the image, or when stop said so.
bool ReadFileImage(Session& session, HexFormat source, FileImage& image, const StopRequested& stop);

// The current data file over the current chip's MemorySize, with Covered:
// its format found from its content, its size checked against the chip as
// "Prüfen" checks it. kOk, or kFileError after the notice.
StatusCode LoadDataFileImage(Session& session, FileImage& image);

}  // namespace zevode
