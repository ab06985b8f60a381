#include "platform/WindowMarker.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "base/Format.h"

namespace zevode {

namespace {

constexpr const char* kNamePrefix = "zevode-window:";

// The marker's name: the directory (only a name space now) and the title.
// A name too long for a socket address is replaced by its hash.
std::string MarkerName(const std::string& directory, const std::string& title) {
  std::string name = kNamePrefix + directory;
  if (!directory.empty() && directory.back() != '/') name += '/';
  name += title;
  constexpr size_t kMost = sizeof(sockaddr_un::sun_path) - 1;  // after the leading NUL
  if (name.size() <= kMost) return name;
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
  return kNamePrefix + Formatted("%016llx", static_cast<unsigned long long>(hash));
}

// A socket bound to the abstract name, or -1 with errno (EADDRINUSE: some
// process holds it).
int BoundSocket(const std::string& name) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, name.data(), name.size());  // sun_path[0] = 0: abstract
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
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
  descriptor_ = BoundSocket(MarkerName(directory, title));
  return descriptor_ >= 0;
}

void WindowMarker::Release() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);  // the name is free again
    descriptor_ = -1;
  }
}

bool WindowMarker::Exists(const std::string& directory, const std::string& title) {
  const int fd = BoundSocket(MarkerName(directory, title));
  if (fd >= 0) {
    ::close(fd);
    return false;
  }
  return errno == EADDRINUSE;
}

std::string WindowMarker::DefaultDirectory() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
    return std::string(runtime) + "/";
  }
  return "/tmp/zevode-" + std::to_string(::getuid()) + "/";
}

}  // namespace zevode
