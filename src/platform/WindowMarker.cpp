#include "platform/WindowMarker.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

namespace zevode {

namespace {

// A title may hold any character; only the path separator needs replacing.
std::string MarkerPath(const std::string& directory, const std::string& title) {
  std::string name = title;
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  std::string path = directory;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + name + ".window";
}

}  // namespace

WindowMarker::WindowMarker(WindowMarker&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), path_(std::move(other.path_)) {}

WindowMarker& WindowMarker::operator=(WindowMarker&& other) noexcept {
  if (this != &other) {
    Release();
    descriptor_ = std::exchange(other.descriptor_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

WindowMarker::~WindowMarker() { Release(); }

bool WindowMarker::Hold(const std::string& directory, const std::string& title) {
  Release();
  const std::string path = MarkerPath(directory, title);
  // A holder removes its file on release; a file opened just before that
  // removal is locked in vain, so the lock counts only while the path still
  // names the locked file. Each retry follows a release by another process.
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      return false;
    }
    struct stat locked {};
    struct stat named {};
    if (::fstat(fd, &locked) == 0 && ::stat(path.c_str(), &named) == 0 && locked.st_dev == named.st_dev &&
        locked.st_ino == named.st_ino) {
      descriptor_ = fd;
      path_ = path;
      return true;
    }
    ::close(fd);
  }
  return false;
}

void WindowMarker::Release() {
  if (descriptor_ >= 0) {
    // Removed while still locked, so no other holder's file is removed; a
    // process that dies leaves its file behind, unlocked, which blocks nothing.
    ::unlink(path_.c_str());
    ::close(descriptor_);  // closing drops the lock
    descriptor_ = -1;
    path_.clear();
  }
}

bool WindowMarker::Exists(const std::string& directory, const std::string& title) {
  const int fd = ::open(MarkerPath(directory, title).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // flock() locks belong to the open file description, so this probe
  // conflicts with a lock held through another descriptor of this process.
  const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

std::string WindowMarker::DefaultDirectory() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
    return std::string(runtime) + "/";
  }
  std::string directory = "/tmp/zevode-" + std::to_string(::getuid());
  ::mkdir(directory.c_str(), 0700);
  return directory + "/";
}

}  // namespace zevode
