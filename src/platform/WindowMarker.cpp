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
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

WindowMarker& WindowMarker::operator=(WindowMarker&& other) noexcept {
  if (this != &other) {
    Release();
    descriptor_ = std::exchange(other.descriptor_, -1);
  }
  return *this;
}

WindowMarker::~WindowMarker() { Release(); }

bool WindowMarker::Hold(const std::string& directory, const std::string& title) {
  Release();
  const int fd = ::open(MarkerPath(directory, title).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  descriptor_ = fd;
  return true;
}

void WindowMarker::Release() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);  // closing drops the lock
    descriptor_ = -1;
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
