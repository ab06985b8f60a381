#pragma once

#include <cstdint>
#include <string>

#include "base/StatusCode.h"
#include "session/FileState.h"

namespace zevode {

struct Session;

// Opens a file with fopen's mode. A directory is refused with EISDIR even
// where the system would open it (reading one for data only fails later); a
// file opened for reading must be a regular file, a FIFO or a device is
// refused with EPERM (reading one would wait for a writer or never end).
// On failure the handle is empty and errno tells why.
FileHandle OpenStream(const std::string& path, const char* mode);

// Reads up to n bytes (at most a block) from InputFile into BlockBuffer with
// one read call and sets BlockFill. Nothing read at the end of the file:
// kOk with BlockFill 0. Nothing read because of an error: the file-error
// notice for the data file and kFileError.
StatusCode ReadBlock(Session& session, uint32_t n);

// Cuts the block just read for ChipAddress so that it ends at spanEnd at the
// latest. A file that grew after it was measured must not reach past the span
// the run announced in its header box, nor past the chip, where its bytes
// would wrap onto the first cells.
void ClipBlockToSpan(FileState& files, uint32_t spanEnd);

}  // namespace zevode
