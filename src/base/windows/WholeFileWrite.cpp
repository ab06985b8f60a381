#include "base/WholeFileWrite.h"

#include <algorithm>

#include "WindowsFiles.h"
#include "base/FileSystem.h"

namespace zevode {

namespace {

bool WriteAll(HANDLE handle, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, 1u << 30));
    DWORD written = 0;
    if (::WriteFile(handle, bytes.data() + done, chunk, &written, nullptr) == 0 || written == 0) return false;
    done += written;
  }
  return true;
}

// Writes the bytes into a new file of that name; false (and no file) when any
// part fails.
bool WriteNew(const std::string& path, const std::string& bytes) {
  const std::wstring wide = WidePath(path);
  const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool written = WriteAll(handle, bytes) && ::FlushFileBuffers(handle) != 0;
  const bool closed = ::CloseHandle(handle) != 0;
  if (written && closed) return true;
  ::DeleteFileW(wide.c_str());
  return false;
}

}  // namespace

// The neighbour takes the file's place in one MoveFileEx; a file marked
// read-only, a directory or a device is refused. Windows keeps no mode bits
// to carry over.
bool WriteFileWhole(const std::string& path, const std::string& bytes) {
  const PathStatus status = StatusOfPath(path);
  if (status.Kind == PathKind::kMissing) return WriteNew(path, bytes);
  if (status.Kind != PathKind::kRegular || (status.Mode & 0200) == 0 || WriteAccessError(path) != 0) return false;
  const std::string neighbour = path + ".new" + std::to_string(ProcessNumber());
  RemoveFile(neighbour);
  if (!WriteNew(neighbour, bytes)) return false;
  if (ReplaceFile(neighbour, path)) return true;
  RemoveFile(neighbour);
  return false;
}

}  // namespace zevode
