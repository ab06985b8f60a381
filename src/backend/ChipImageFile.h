#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/FileSystem.h"
#include "sim/ChipImage.h"

namespace zevode {

// A simulated chip's image kept in a file. The file must be a regular file
// or not exist yet: anything else (a device, a FIFO, a directory) is never
// read nor written, and the chip starts erased. The image is written as a
// saved data file is (beside itself, replacing the file only when complete)
// and read again when its file changed since it was last read or written
// (another file, size or modification time), as after an edit by hand.
// A regular file or nothing yet, and not another user's link in a shared
// directory (which would choose the file): the only places a simulated
// chip's files go.
bool UsableChipFile(const std::string& path);

class ChipImageFile : public ChipImage {
 public:
  explicit ChipImageFile(std::string path);

  // The path names something that is not a regular file.
  bool Refused() const { return refused_; }

  std::optional<std::vector<uint8_t>> ReadIfChanged(uint32_t size) override;
  bool Keep(const std::vector<uint8_t>& bytes) override;

 private:
  std::string path_;
  bool refused_ = false;
  bool read_ = false;
  std::optional<FileStamp> stamp_;  // of the file as last read or written
};

}  // namespace zevode
