#include "files/DataFile.h"

#include <algorithm>
#include <cerrno>

#include "session/Session.h"
#include "base/FileSystem.h"
#include "base/StatusCode.h"
#include "files/FileErrors.h"

namespace zevode {

FileHandle OpenStream(const std::string& path, const char* mode) {
  if (mode[0] == 'r') return OpenRegularFile(path, mode);
  FileHandle file(std::fopen(path.c_str(), mode));
  if (!file) return file;
  if (IsDirectory(file.get())) {
    file.reset();
    errno = EISDIR;
  }
  return file;
}

StatusCode ReadBlock(Session& session, uint32_t n) {
  FileState& files = session.files;
  const size_t wanted = std::min<size_t>(n, files.BlockBuffer.size());
  errno = 0;
  const size_t read = std::fread(files.BlockBuffer.data(), 1, wanted, files.InputFile.get());
  files.BlockFill = static_cast<uint32_t>(read);
  if (read == 0 && std::ferror(files.InputFile.get())) {
    ShowDataFileError(session, errno);
    return kFileError;
  }
  return kOk;
}

void ClipBlockToSpan(FileState& files, uint32_t spanEnd) {
  const uint32_t room = files.ChipAddress < spanEnd ? spanEnd - files.ChipAddress : 0;
  files.BlockFill = std::min(files.BlockFill, room);
}

}  // namespace zevode
