#include "base/FileSystem.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

PathStatus StatusOfPath(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode)) return {PathKind::kOther, 0};
    return {PathKind::kRegular, static_cast<unsigned>(status.st_mode & 07777)};
  }
  if (errno != ENOENT) return {PathKind::kOther, 0};
  struct stat link {};
  if (::lstat(path.c_str(), &link) == 0) return {S_ISLNK(link.st_mode) ? PathKind::kDanglingLink : PathKind::kOther, 0};
  return {PathKind::kMissing, 0};
}

bool IsForeignLink(const std::string& path) {
  struct stat link {};
  if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return false;
  const size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  struct stat parent {};
  if (::stat(directory.c_str(), &parent) != 0) return false;
  const bool shared = (parent.st_mode & S_ISVTX) != 0 && (parent.st_mode & S_IWOTH) != 0;
  return shared && link.st_uid != ::geteuid() && link.st_uid != parent.st_uid;
}

std::optional<FileStamp> StampOfPath(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  FileStamp stamp;
  stamp.Device = static_cast<uint64_t>(status.st_dev);
  stamp.Inode = static_cast<uint64_t>(status.st_ino);
  stamp.Size = static_cast<uint64_t>(status.st_size);
  stamp.ModifiedNanoseconds = static_cast<int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
  return stamp;
}

bool IsDirectory(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool IsDirectory(std::FILE* file) {
  struct stat status {};
  return ::fstat(::fileno(file), &status) == 0 && S_ISDIR(status.st_mode);
}

bool SameFile(std::FILE* file, const std::string& path) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(::fileno(file), &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
         opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

std::optional<uint64_t> FileSize(std::FILE* file) {
  struct stat status {};
  if (::fstat(::fileno(file), &status) != 0) return std::nullopt;
  return static_cast<uint64_t>(status.st_size > 0 ? status.st_size : 0);
}

bool IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

bool IsAbsolutePath(const std::string& path) { return !path.empty() && path.front() == '/'; }

std::optional<std::string> ResolvedPath(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
  return std::string(resolved);
}

int WriteAccessError(const std::string& path) {
  const int probe = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (probe < 0) return errno;
  ::close(probe);
  return 0;
}

FileHandle CreateNewFile(const std::string& path, std::optional<unsigned> mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return nullptr;
  if (mode) (void)::fchmod(fd, *mode);
  FileHandle file(::fdopen(fd, "wb"));
  if (!file) {
    const int error = errno;
    ::close(fd);
    ::unlink(path.c_str());
    errno = error;
  }
  return file;
}

int AppendToFile(const std::string& path, const std::string& text, const std::string& ifEmpty) {
  if (IsForeignLink(path)) return EACCES;
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  struct stat status {};
  int error = ::fstat(fd, &status) == 0 ? 0 : errno;
  const std::string whole = error == 0 && status.st_size == 0 ? ifEmpty + text : text;
  if (error == 0 && !whole.empty()) {
    const ssize_t written = ::write(fd, whole.data(), whole.size());
    if (written < 0) {
      error = errno;
    } else if (static_cast<size_t>(written) != whole.size()) {
      error = ENOSPC;  // a full disk took part of it
    }
  }
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

bool SyncToDisk(std::FILE* file) { return ::fsync(::fileno(file)) == 0; }

bool ReplaceFile(const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()) == 0; }

void RemoveFile(const std::string& path) { ::unlink(path.c_str()); }

void RemoveOwnFile(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == ::geteuid()) {
    ::unlink(path.c_str());
  }
}

unsigned long ProcessNumber() { return static_cast<unsigned long>(::getpid()); }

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
