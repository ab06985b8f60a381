#include "cli/FileChecksum.h"

#include <algorithm>
#include <vector>

#include "base/Checksum.h"
#include "cli/ChipCommand.h"
#include "ops/FileImage.h"
#include "session/Session.h"

namespace zevode {

namespace {
constexpr uint8_t kErased = 0xFF;
}  // namespace

std::optional<FileChecksum> CheckDataFile(Session& session, const std::string& path, uint32_t chipSize) {
  session.device.MemorySize = chipSize;
  UseDataFile(session, path);
  FileImage image;
  if (LoadDataFileImage(session, image) != kOk) return std::nullopt;
  return FileChecksum{ChecksumOf(image.Bytes).Crc32(),
                      std::all_of(image.Covered.begin(), image.Covered.end(), [](uint8_t cell) { return cell != 0; })};
}

uint32_t BlankChipCrc(uint32_t chipSize) {
  const std::vector<uint8_t> blank(chipSize, kErased);
  return ChecksumOf(blank).Crc32();
}

}  // namespace zevode
