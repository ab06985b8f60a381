#pragma once

#include <optional>
#include <string>

#include "base/Checksum.h"

namespace zevode {

struct Session;

// How both front-ends name a checksum: "CRC-32 0x1A2B3C4D, Summe 0x1234".
std::string ChecksumText(const Checksum& checksum);

// The checksums of the current data file's image over the chip's
// MemorySize, cells the file does not give counted as 0xFF, as they are
// programmed. Nothing after the notice of a file fault.
std::optional<Checksum> DataFileChecksum(Session& session);

}  // namespace zevode
