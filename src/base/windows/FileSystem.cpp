#include "base/FileSystem.h"

#include <io.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "WindowsFiles.h"
#include "base/DisplayText.h"

namespace zevode {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr unsigned kReadWriteMode = 0666;
constexpr unsigned kReadOnlyMode = 0444;

std::optional<WIN32_FILE_ATTRIBUTE_DATA> Attributes(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (::GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data) == 0) {
    errno = ErrnoOfLastError();
    return std::nullopt;
  }
  return data;
}

bool IsDirectoryAttribute(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

std::optional<BY_HANDLE_FILE_INFORMATION> InformationOf(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  if (handle == INVALID_HANDLE_VALUE || ::GetFileInformationByHandle(handle, &information) == 0) return std::nullopt;
  return information;
}

// The information of the file that path names, links followed.
std::optional<BY_HANDLE_FILE_INFORMATION> InformationOf(const std::string& path) {
  const HANDLE handle = ::CreateFileW(WidePath(path).c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = ErrnoOfLastError();
    return std::nullopt;
  }
  std::optional<BY_HANDLE_FILE_INFORMATION> information = InformationOf(handle);
  ::CloseHandle(handle);
  return information;
}

uint64_t Joined(DWORD high, DWORD low) { return (static_cast<uint64_t>(high) << 32) | low; }

}  // namespace

PathStatus StatusOfPath(const std::string& path) {
  const std::optional<WIN32_FILE_ATTRIBUTE_DATA> data = Attributes(path);
  if (!data) return {errno == ENOENT ? PathKind::kMissing : PathKind::kOther, 0};
  if (IsDirectoryAttribute(data->dwFileAttributes) || (data->dwFileAttributes & FILE_ATTRIBUTE_DEVICE) != 0) {
    return {PathKind::kOther, 0};
  }
  if ((data->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && !InformationOf(path)) {
    return {PathKind::kDanglingLink, 0};
  }
  return {PathKind::kRegular, (data->dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? kReadOnlyMode : kReadWriteMode};
}

bool IsDirectory(const std::string& path) {
  const std::optional<WIN32_FILE_ATTRIBUTE_DATA> data = Attributes(path);
  return data && IsDirectoryAttribute(data->dwFileAttributes);
}

// Windows has no world-writable sticky directories in which another user
// plants links.
bool IsForeignLink(const std::string& /*path*/) { return false; }

std::optional<FileStamp> StampOfPath(const std::string& path) {
  const std::optional<BY_HANDLE_FILE_INFORMATION> information = InformationOf(path);
  if (!information) return std::nullopt;
  FileStamp stamp;
  stamp.Device = information->dwVolumeSerialNumber;
  stamp.Inode = Joined(information->nFileIndexHigh, information->nFileIndexLow);
  stamp.Size = Joined(information->nFileSizeHigh, information->nFileSizeLow);
  // FILETIME counts 100 ns.
  stamp.ModifiedNanoseconds = static_cast<int64_t>(
      Joined(information->ftLastWriteTime.dwHighDateTime, information->ftLastWriteTime.dwLowDateTime) * 100);
  return stamp;
}

bool IsDirectory(std::FILE* file) {
  const std::optional<BY_HANDLE_FILE_INFORMATION> information = InformationOf(HandleOfStream(file));
  return information && IsDirectoryAttribute(information->dwFileAttributes);
}

bool SameFile(std::FILE* file, const std::string& path) {
  const std::optional<BY_HANDLE_FILE_INFORMATION> opened = InformationOf(HandleOfStream(file));
  const std::optional<BY_HANDLE_FILE_INFORMATION> named = InformationOf(path);
  return opened && named && opened->dwVolumeSerialNumber == named->dwVolumeSerialNumber &&
         opened->nFileIndexHigh == named->nFileIndexHigh && opened->nFileIndexLow == named->nFileIndexLow;
}

std::optional<uint64_t> FileSize(std::FILE* file) {
  LARGE_INTEGER size{};
  if (::GetFileSizeEx(HandleOfStream(file), &size) == 0) return std::nullopt;
  return static_cast<uint64_t>(size.QuadPart > 0 ? size.QuadPart : 0);
}

bool IsTerminal(std::FILE* stream) { return ::_isatty(::_fileno(stream)) != 0; }

bool IsAbsolutePath(const std::string& path) {
  const auto separator = [](char character) { return character == '/' || character == '\\'; };
  if (!path.empty() && separator(path.front())) return true;
  return path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) != 0 && path[1] == ':' &&
         separator(path[2]);
}

std::optional<std::string> ResolvedPath(const std::string& path) {
  const std::wstring wide = WidePath(path);
  const DWORD length = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (length == 0) return std::nullopt;
  std::wstring full(length, L'\0');
  const DWORD written = ::GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
  if (written == 0 || written >= length) return std::nullopt;
  full.resize(written);
  if (::GetFileAttributesW(full.c_str()) == INVALID_FILE_ATTRIBUTES) return std::nullopt;
  std::string resolved = Utf8Text(full);
  for (char& character : resolved) {
    if (character == '\\') character = '/';
  }
  return resolved;
}

int WriteAccessError(const std::string& path) {
  const std::optional<WIN32_FILE_ATTRIBUTE_DATA> data = Attributes(path);
  if (!data) return errno;
  if (IsDirectoryAttribute(data->dwFileAttributes)) return EISDIR;
  const HANDLE probe = ::CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
  if (probe == INVALID_HANDLE_VALUE) return ErrnoOfLastError();
  ::CloseHandle(probe);
  return 0;
}

FileHandle CreateNewFile(const std::string& path, std::optional<unsigned> mode) {
  // Without any write bit the file is made read-only, as far as Windows has modes.
  const DWORD attributes = mode && (*mode & 0222) == 0 ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
  const HANDLE handle = ::CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                      nullptr, CREATE_NEW, attributes | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = ErrnoOfLastError();
    return nullptr;
  }
  FileHandle file(StreamOfHandle(handle, "wb"));
  if (!file) {
    const int error = errno;
    RemoveFile(path);
    errno = error;
  }
  return file;
}

// FILE_APPEND_DATA without FILE_WRITE_DATA: every write lands at the end,
// whoever else appends.
int AppendToFile(const std::string& path, const std::string& text, const std::string& ifEmpty) {
  const HANDLE handle = ::CreateFileW(WidePath(path).c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return ErrnoOfLastError();
  LARGE_INTEGER size{};
  int error = ::GetFileSizeEx(handle, &size) != 0 ? 0 : ErrnoOfLastError();
  const std::string whole = error == 0 && size.QuadPart == 0 ? ifEmpty + text : text;
  if (error == 0 && !whole.empty()) {
    DWORD written = 0;
    if (::WriteFile(handle, whole.data(), static_cast<DWORD>(whole.size()), &written, nullptr) == 0) {
      error = ErrnoOfLastError();
    } else if (written != whole.size()) {
      error = ENOSPC;  // a full disk took part of it
    }
  }
  if (::CloseHandle(handle) == 0 && error == 0) error = ErrnoOfLastError();
  return error;
}

bool SyncToDisk(std::FILE* file) { return ::FlushFileBuffers(HandleOfStream(file)) != 0; }

bool ReplaceFile(const std::string& from, const std::string& to) {
  return ::MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

void RemoveFile(const std::string& path) {
  const std::wstring wide = WidePath(path);
  // A file left read-only must go as well, as unlink removes it.
  const DWORD attributes = ::GetFileAttributesW(wide.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    ::SetFileAttributesW(wide.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  }
  ::DeleteFileW(wide.c_str());
}

// Files of a working directory belong to its user; a link or directory stays.
void RemoveOwnFile(const std::string& path) {
  if (StatusOfPath(path).Kind == PathKind::kRegular) RemoveFile(path);
}

unsigned long ProcessNumber() { return ::GetCurrentProcessId(); }

FileHandle OpenRegularFile(const std::string& path, const char* mode) {
  const bool update = std::strchr(mode, '+') != nullptr;
  DWORD access = 0;
  DWORD disposition = 0;
  switch (mode[0]) {
    case 'r':
      access = update ? GENERIC_READ | GENERIC_WRITE : GENERIC_READ;
      disposition = OPEN_EXISTING;
      break;
    case 'w':
      access = update ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE;
      disposition = CREATE_ALWAYS;
      break;
    case 'a':
      access = update ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE;
      disposition = OPEN_ALWAYS;
      break;
    default:
      errno = EINVAL;
      return FileHandle();
  }
  const std::optional<WIN32_FILE_ATTRIBUTE_DATA> data = Attributes(path);
  if (data && IsDirectoryAttribute(data->dwFileAttributes)) {
    errno = EISDIR;
    return FileHandle();
  }
  const HANDLE handle = ::CreateFileW(WidePath(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = ErrnoOfLastError();
    return FileHandle();
  }
  // A device (CON, NUL, COM1, a pipe) is no file: it would wait or never end.
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    errno = EPERM;
    return FileHandle();
  }
  std::FILE* file = StreamOfHandle(handle, mode);
  if (file == nullptr) errno = EIO;
  return FileHandle(file);
}

}  // namespace zevode
