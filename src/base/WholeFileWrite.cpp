#include "base/WholeFileWrite.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>

namespace zevode {

namespace {

constexpr int kMostLinks = 40;  // as the kernel allows in one path

// The file that path names once every symbolic link is followed; the last
// one may name a file that does not exist yet. None for a loop.
std::optional<std::string> LinkTarget(std::string path) {
  for (int links = 0; links < kMostLinks; ++links) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0) return std::nullopt;
    target.resize(static_cast<size_t>(length));
    if (target.empty() || target.front() != '/') {
      // Relative to the directory of the link.
      const size_t slash = path.rfind('/');
      path.resize(slash == std::string::npos ? 0 : slash + 1);
      path += target;
    } else {
      path = target;
    }
  }
  return std::nullopt;
}

bool WriteAllAt(int fd, const std::string& bytes, off_t offset) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

bool ReadAll(int fd, size_t size, std::string& bytes) {
  bytes.assign(size, '\0');
  size_t done = 0;
  while (done < size) {
    const ssize_t read = ::pread(fd, bytes.data() + done, size - done, static_cast<off_t>(done));
    if (read < 0 && errno == EINTR) continue;
    if (read <= 0) return false;
    done += static_cast<size_t>(read);
  }
  return true;
}

// Root may write a file of mode 0444; a file without any write bit is still
// meant to stay as it is.
bool MayWrite(const std::string& path, const struct stat& status) {
  return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 &&
         ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

bool Finished(int fd, bool written) {
  const bool synced = written && ::fsync(fd) == 0;
  return ::close(fd) == 0 && synced;
}

// A file that does not exist yet: nothing can be lost, only a half file left.
bool CreateNew(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  if (Finished(fd, WriteAllAt(fd, bytes, 0))) return true;
  ::unlink(path.c_str());
  return false;
}

enum class NeighbourResult { kReplaced, kFailed, kNotCreated };

NeighbourResult ReplaceByNeighbour(const std::string& path, const std::string& bytes, const struct stat& old) {
  std::string neighbour = path + ".XXXXXX";
  const int fd = ::mkstemp(neighbour.data());
  if (fd < 0) return NeighbourResult::kNotCreated;
  (void)!::fchown(fd, old.st_uid, old.st_gid);  // only where the process may
  bool written = ::fchmod(fd, old.st_mode & 07777) == 0;
  written = written && WriteAllAt(fd, bytes, 0);
  if (Finished(fd, written) && std::rename(neighbour.c_str(), path.c_str()) == 0) return NeighbourResult::kReplaced;
  ::unlink(neighbour.c_str());
  return NeighbourResult::kFailed;
}

bool RewriteInPlace(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat status {};
  std::string old;
  bool ready = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
               ReadAll(fd, static_cast<size_t>(status.st_size), old);
  // Reserve the space first: a full disk or a size limit then stops the
  // write before it has changed a byte.
  if (ready && bytes.size() > old.size()) ready = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size())) == 0;
  if (!ready) {
    ::close(fd);
    return false;
  }
  if (WriteAllAt(fd, bytes, 0) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0) {
    return Finished(fd, true);
  }
  const bool restored = WriteAllAt(fd, old, 0) && ::ftruncate(fd, static_cast<off_t>(old.size())) == 0;
  Finished(fd, restored);
  return false;
}

}  // namespace

bool WriteFileWhole(const std::string& path, const std::string& bytes) {
  const std::optional<std::string> target = LinkTarget(path);
  if (!target) return false;
  struct stat status {};
  if (::stat(target->c_str(), &status) != 0) return errno == ENOENT && CreateNew(*target, bytes);
  if (!S_ISREG(status.st_mode) || !MayWrite(*target, status)) return false;
  switch (ReplaceByNeighbour(*target, bytes, status)) {
    case NeighbourResult::kReplaced:
      return true;
    case NeighbourResult::kFailed:
      return false;
    case NeighbourResult::kNotCreated:
      break;
  }
  return RewriteInPlace(*target, bytes);
}

}  // namespace zevode
