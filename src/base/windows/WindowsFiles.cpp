#include "WindowsFiles.h"

#include <fcntl.h>
#include <io.h>

#include <cerrno>
#include <cstring>

#include "base/DisplayText.h"

namespace zevode {

std::wstring WidePath(const std::string& path) { return WideText(path); }

int ErrnoOfLastError() {
  switch (::GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EBUSY;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    default:
      return EIO;
  }
}

HANDLE HandleOfStream(std::FILE* file) {
  return reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(file)));  // NOLINT: the CRT's handle type
}

std::FILE* StreamOfHandle(HANDLE handle, const char* mode) {
  const bool update = std::strchr(mode, '+') != nullptr;
  int flags = _O_BINARY;
  if (mode[0] == 'r' && !update) flags |= _O_RDONLY;
  if (mode[0] == 'a') flags |= _O_APPEND;
  const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(handle), flags);  // NOLINT: as above
  if (fd < 0) {
    ::CloseHandle(handle);
    return nullptr;
  }
  std::string binaryMode(1, mode[0]);
  if (update) binaryMode += '+';
  binaryMode += 'b';
  std::FILE* file = ::_fdopen(fd, binaryMode.c_str());
  if (file == nullptr) ::_close(fd);
  return file;
}

}  // namespace zevode
