#include "ops/Checksums.h"

#include "base/Format.h"
#include "ops/FileImage.h"

namespace zevode {

std::string ChecksumText(const Checksum& checksum) {
  return Formatted("CRC-32 0x%08lX, Summe 0x%04X", static_cast<unsigned long>(checksum.Crc32()),
                   static_cast<unsigned>(checksum.ByteSum()));
}

std::optional<Checksum> DataFileChecksum(Session& session) {
  FileImage image;
  if (LoadDataFileImage(session, image) != kOk) return std::nullopt;
  return ChecksumOf(image.Bytes);
}

}  // namespace zevode
