#pragma once

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

namespace zevode {

// What a forked test child is and may do.
struct ChildLimits {
  bool Unprivileged = false;             // run as the user nobody when the tests run as root
  std::optional<long> FileSizeLimit;     // RLIMIT_FSIZE in bytes; SIGXFSZ is ignored, writes fail with EFBIG
  std::optional<long> MemoryLimit;       // RLIMIT_AS, bytes beyond what is mapped: a runaway allocation fails
  unsigned Seconds = 20;                 // killed by SIGALRM after this long: a hang fails the test
};

// The usual shapes of limits.
inline ChildLimits AsUnprivilegedUser() {
  ChildLimits limits;
  limits.Unprivileged = true;
  return limits;
}
inline ChildLimits WithFileSizeLimit(ChildLimits limits, long bytes) {
  limits.FileSizeLimit = bytes;
  return limits;
}
inline ChildLimits WithinMemoryAndTime(long bytes, unsigned seconds) {
  ChildLimits limits;
  limits.MemoryLimit = bytes;
  limits.Seconds = seconds;
  return limits;
}

// The exit code of a child that could not take on its limits, and of one
// whose body let an exception escape.
inline constexpr int kChildSetUpFailed = 77;
inline constexpr int kChildThrew = 78;

// Runs body in a forked child under limits and returns its exit code, or -1
// when it did not exit normally (killed, hung past its time, crashed). body must not use GoogleTest assertions; it
// reports through its result (0..255).
int RunInChild(const ChildLimits& limits, const std::function<int()>& body);

// The user an unprivileged child runs as: this process's own user, or nobody
// (65534) when this process is root.
uid_t ChildUid();
gid_t ChildGid();
// Hands path (and, for a directory, everything in it) to that user, so that
// an unprivileged child can work there.
void GiveToChild(const std::string& path);

}  // namespace zevode
