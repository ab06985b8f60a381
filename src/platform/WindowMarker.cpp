#include "platform/WindowMarker.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>
#include <utility>
#include <vector>

#include "base/Format.h"

namespace zevode {

namespace {

constexpr size_t kMostName = sizeof(sockaddr_un::sun_path) - 1;  // after the leading NUL
constexpr size_t kSuffixLength = 17;                                // '#' and 16 hex digits
constexpr char kSuffixMark = '#';

std::string Hashed(const std::string& text) {
  uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : text) hash = (hash ^ c) * 1099511628211ull;
  return Formatted("%016llx", static_cast<unsigned long long>(hash));
}

// "zevode-<uid>:<kind>:<key>"; a key too long for a socket address (with
// room for the suffix) is replaced by its hash.
std::string MarkerName(const char* kind, const std::string& key) {
  const std::string prefix = Formatted("zevode-%u:%s:", static_cast<unsigned>(::getuid()), kind);
  if (prefix.size() + key.size() + kSuffixLength <= kMostName) return prefix + key;
  return prefix + Hashed(key);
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

struct BoundName {
  std::string Name;  // without the leading NUL
  uid_t Owner = 0;
};

// Every abstract name bound by a Unix socket, with the user that owns the
// socket, from the kernel's socket diagnostics; none when they cannot be read.
std::optional<std::vector<BoundName>> AbstractNames() {
  const int fd = ::socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
  if (fd < 0) return std::nullopt;
  struct {
    nlmsghdr Header;
    unix_diag_req Request;
  } query{};
  query.Header.nlmsg_len = sizeof query;
  query.Header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  query.Header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  query.Request.sdiag_family = AF_UNIX;
  query.Request.udiag_states = ~0u;
  query.Request.udiag_show = UDIAG_SHOW_NAME | UDIAG_SHOW_UID;
  if (::send(fd, &query, sizeof query, 0) != static_cast<ssize_t>(sizeof query)) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<BoundName> names;
  std::vector<char> buffer(32768);
  bool done = false;
  bool failed = false;
  while (!done && !failed) {
    const ssize_t got = ::recv(fd, buffer.data(), buffer.size(), 0);
    if (got <= 0) {
      failed = true;
      break;
    }
    auto remaining = static_cast<unsigned>(got);
    for (auto* header = reinterpret_cast<nlmsghdr*>(buffer.data()); NLMSG_OK(header, remaining);
         header = NLMSG_NEXT(header, remaining)) {
      if (header->nlmsg_type == NLMSG_DONE) {
        done = true;
        break;
      }
      if (header->nlmsg_type == NLMSG_ERROR) {
        failed = true;
        break;
      }
      const auto* message = static_cast<const unix_diag_msg*>(NLMSG_DATA(header));
      int length = static_cast<int>(header->nlmsg_len - NLMSG_LENGTH(sizeof *message));
      std::optional<std::string> name;
      std::optional<uid_t> owner;
      for (auto* attribute = reinterpret_cast<const rtattr*>(message + 1); RTA_OK(attribute, length);
           attribute = RTA_NEXT(attribute, length)) {
        const auto* data = static_cast<const char*>(RTA_DATA(attribute));
        const size_t size = RTA_PAYLOAD(attribute);
        if (attribute->rta_type == UNIX_DIAG_NAME && size > 1 && data[0] == '\0') name.emplace(data + 1, size - 1);
        if (attribute->rta_type == UNIX_DIAG_UID && size >= sizeof(uid_t)) {
          uid_t uid = 0;
          std::memcpy(&uid, data, sizeof uid);
          owner = uid;
        }
      }
      // A kernel that does not tell the owner cannot tell ours from another's.
      if (name && !owner) failed = true;
      if (name && owner) names.push_back({std::move(*name), *owner});
    }
  }
  ::close(fd);
  if (failed) return std::nullopt;
  return names;
}

enum class Holder { kNobody, kUser, kOther };

// Who holds name or one of its suffixed forms: this process's user, another
// user only, or nobody. Where the kernel tells no owners, any holder counts
// as the user.
Holder HolderOf(const std::string& name) {
  const uid_t user = ::getuid();
  const int fd = BoundSocket(name);
  const bool plainTaken = fd < 0 && errno == EADDRINUSE;
  if (fd >= 0) ::close(fd);
  const std::optional<std::vector<BoundName>> names = AbstractNames();
  if (!names) return plainTaken ? Holder::kUser : Holder::kNobody;
  bool other = false;
  for (const BoundName& bound : *names) {
    const bool plain = bound.Name == name;
    const bool suffixed = bound.Name.size() == name.size() + kSuffixLength &&
                          bound.Name.compare(0, name.size(), name) == 0 && bound.Name[name.size()] == kSuffixMark;
    if (!plain && !suffixed) continue;
    if (bound.Owner == user) return Holder::kUser;
    if (plain) other = true;
  }
  return other ? Holder::kOther : Holder::kNobody;
}

std::string RandomSuffix() {
  std::random_device source;
  const uint64_t value = (static_cast<uint64_t>(source()) << 32) ^ source();
  return kSuffixMark + Formatted("%016llx", static_cast<unsigned long long>(value));
}

}  // namespace

std::string WindowMarker::TitleName(const std::string& directory, const std::string& title) {
  std::string key = directory;
  if (!key.empty() && key.back() != '/') key += '/';
  return MarkerName("window", key + title);
}

std::string WindowMarker::BoxName(const std::string& box) { return MarkerName("box", box); }

bool WindowMarker::HoldName(const std::string& name) {
  Release();
  descriptor_ = BoundSocket(name);
  if (descriptor_ >= 0 || errno != EADDRINUSE) return descriptor_ >= 0;
  // The plain name is taken: by one of the user's own processes, or by
  // another user who got there first. Only the second is worked around.
  if (HolderOf(name) != Holder::kOther) return false;
  descriptor_ = BoundSocket(name + RandomSuffix());
  return descriptor_ >= 0;
}

void WindowMarker::Release() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);  // the name is free again
    descriptor_ = -1;
  }
}

bool WindowMarker::NameExists(const std::string& name) { return HolderOf(name) == Holder::kUser; }

std::string WindowMarker::DefaultDirectory() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
    return std::string(runtime) + "/";
  }
  return "/tmp/zevode-" + std::to_string(::getuid()) + "/";
}

}  // namespace zevode
