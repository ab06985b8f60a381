#include "files/SourceSize.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>

#include "session/Notices.h"
#include "session/Session.h"
#include "base/FileSystem.h"
#include "base/StatusCode.h"
#include "files/DataFile.h"
#include "files/FileErrors.h"

namespace zevode {

StatusCode MeasureBinaryFile(Session& session) {
  FileState& files = session.files;
  FileHandle file = OpenStream(session.settings.LastFilePath, "rb");
  const std::optional<uint64_t> size = file ? FileSize(file.get()) : std::nullopt;
  if (!size) {
    const int error = errno;
    ShowDataFileError(session, error);
    return kFileError;
  }
  file.reset();
  const uint64_t length = *size;
  files.ByteCount = static_cast<uint32_t>(std::min<uint64_t>(length, UINT32_MAX));
  if (length == 0) {
    MessageBoxBeep(session, kEmptyFileMessage);
    return kFileError;
  }
  files.HighestAddress = files.ByteCount - 1;
  if (length > session.device.MemorySize) {
    MessageBoxBeep(session, kTooMuchDataMessage);
    return kFileError;
  }
  return kOk;
}

StatusCode CheckHexSize(Session& session) {
  const FileState& files = session.files;
  const uint32_t memorySize = session.device.MemorySize;
  if (files.HighestAddress >= memorySize || files.ByteCount > memorySize) {
    MessageBoxBeep(session, kTooMuchDataMessage);
    return kFileError;
  }
  return kOk;
}

}  // namespace zevode
