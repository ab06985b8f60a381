#include "support/ChildProcess.h"

#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>

namespace zevode {

namespace {

constexpr uid_t kNobody = 65534;

// The process's virtual size, from the first field of /proc/self/statm.
rlim_t MappedBytes() {
  unsigned long long pages = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%llu", &pages) != 1) pages = 0;
    (void)std::fclose(statm);
  }
  return static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace

uid_t ChildUid() { return ::geteuid() == 0 ? kNobody : ::geteuid(); }

gid_t ChildGid() { return ::geteuid() == 0 ? kNobody : ::getegid(); }

void GiveToChild(const std::string& path) {
  if (::geteuid() != 0) return;
  (void)!::lchown(path.c_str(), ChildUid(), ChildGid());
  std::error_code ignored;
  if (!std::filesystem::is_directory(path, ignored)) return;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(path, ignored)) {
    (void)!::lchown(entry.path().c_str(), ChildUid(), ChildGid());
  }
}

int RunInChild(const ChildLimits& limits, const std::function<int()>& body) {
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t child = ::fork();
  if (child < 0) return -1;
  if (child == 0) {
    if (limits.Unprivileged && ::geteuid() == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(ChildGid()) != 0 || ::setuid(ChildUid()) != 0) {
        ::_exit(kChildSetUpFailed);
      }
    }
    if (limits.FileSizeLimit) {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{static_cast<rlim_t>(*limits.FileSizeLimit), static_cast<rlim_t>(*limits.FileSizeLimit)};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(kChildSetUpFailed);
    }
    if (limits.MemoryLimit) {
      // On top of what is mapped already: a sanitizer maps terabytes of
      // shadow memory at start.
      const rlim_t most = MappedBytes() + static_cast<rlim_t>(*limits.MemoryLimit);
      const rlimit limit{most, most};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(kChildSetUpFailed);
    }
    ::alarm(limits.Seconds);
    int result = kChildThrew;
    try {
      result = body();
    } catch (...) {
      // Never back into the test runner: it would go on with the parent's tests.
    }
    ::_exit(result);
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace zevode
