#include "base/FileHandle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace zevode {

namespace {

// open() flags for an fopen mode; -1 for a mode fopen would not take.
int OpenFlags(const char* mode) {
  const bool update = std::strchr(mode, '+') != nullptr;
  switch (mode[0]) {
    case 'r':
      return update ? O_RDWR : O_RDONLY;
    case 'w':
      return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a':
      return (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default:
      return -1;
  }
}

}  // namespace

bool CloseChecked(FileHandle& file) {
  if (!file) return true;
  return std::fclose(file.release()) == 0;
}

FileHandle OpenRegularFile(const std::string& path, const char* mode) {
  const int flags = OpenFlags(mode);
  if (flags < 0) {
    errno = EINVAL;
    return FileHandle();
  }
  // Without O_NONBLOCK, opening a FIFO waits for its other end for ever.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return FileHandle();
  struct stat status {};
  int refusal = 0;
  if (::fstat(fd, &status) != 0 || ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    refusal = errno;
  } else if (S_ISDIR(status.st_mode)) {
    refusal = EISDIR;
  } else if (!S_ISREG(status.st_mode)) {
    refusal = EPERM;
  }
  std::FILE* file = refusal == 0 ? ::fdopen(fd, mode) : nullptr;
  if (file == nullptr) {
    if (refusal == 0) refusal = errno;
    ::close(fd);
    errno = refusal;
  }
  return FileHandle(file);
}

}  // namespace zevode
