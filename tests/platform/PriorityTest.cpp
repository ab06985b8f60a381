#include "platform/Priority.h"

#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

namespace zevode {

namespace {

TEST(PriorityTest, RaiseWherePermittedAndRestoreTheValueFoundBefore) {
  SavedPriority saved;
  const int before = ::getpriority(PRIO_PROCESS, 0);
  const int permittedRaise = ::setpriority(PRIO_PROCESS, 0, kRaisedNice) == 0;
  ::setpriority(PRIO_PROCESS, 0, before);

  RaisePriority(saved);
  EXPECT_EQ(::getpriority(PRIO_PROCESS, 0), permittedRaise ? kRaisedNice : before);
  RaisePriority(saved);  // a second raise does not move the value to restore
  RestorePriority(saved);
  EXPECT_EQ(::getpriority(PRIO_PROCESS, 0), before);
  EXPECT_EQ(::sched_getscheduler(0) & ~SCHED_RESET_ON_FORK, SCHED_OTHER);
}

// What the process ran with, as the kernel reports it.
struct Scheduling {
  int Policy = -1;
  int RealTimePriority = -1;
  long LockedKilobytes = -1;
  int Nice = 99;
  friend bool operator==(const Scheduling&, const Scheduling&) = default;
};

long LockedKilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmLck:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

Scheduling Current() {
  Scheduling now;
  now.Policy = ::sched_getscheduler(0) & ~SCHED_RESET_ON_FORK;
  sched_param param{};
  if (::sched_getparam(0, &param) == 0) now.RealTimePriority = param.sched_priority;
  now.LockedKilobytes = LockedKilobytes();
  now.Nice = ::getpriority(PRIO_PROCESS, 0);
  return now;
}

bool HasCapability(int cap) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  return (data[cap / 32].effective & (1u << (cap % 32))) != 0;
}

// What a process may do: the two capabilities that lift the limits, and the
// limits themselves (an rtprio limit is how a user is granted the class).
struct Grant {
  const char* name;
  bool sysNice;
  bool ipcLock;
  rlim_t rtprio;
  rlim_t memlock;
};

// Sets the grant up in this process; false when this process may not.
bool Apply(const Grant& grant) {
  for (const auto& [resource, value] : {std::pair{RLIMIT_RTPRIO, grant.rtprio}, {RLIMIT_MEMLOCK, grant.memlock},
                                        {RLIMIT_NICE, rlim_t{0}}}) {
    const rlimit limit{value, value};
    if (::setrlimit(resource, &limit) != 0) return false;
  }
  if ((grant.sysNice && !HasCapability(CAP_SYS_NICE)) || (grant.ipcLock && !HasCapability(CAP_IPC_LOCK))) return false;
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (::syscall(SYS_capget, &header, data) != 0) return false;
  for (const auto& [cap, keep] : {std::pair{CAP_SYS_NICE, grant.sysNice}, {CAP_IPC_LOCK, grant.ipcLock},
                                  {CAP_SYS_RESOURCE, false}}) {
    if (keep) continue;
    data[cap / 32].effective &= ~(1u << (cap % 32));
    data[cap / 32].permitted &= ~(1u << (cap % 32));
  }
  return ::syscall(SYS_capset, &header, data) == 0;
}

struct Observed {
  bool ready = false;        // the grant could be set up
  bool lockPossible = false; // the system lets the process lock its memory
  Scheduling raised;
  Scheduling restored;
};

// Raises and restores in a child process that has exactly the grant.
Observed RaiseAndRestoreWith(const Grant& grant) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return {};
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeEnds[0]);
    Observed observed;
    observed.ready = Apply(grant);
    if (observed.ready) {
      // Beyond the grant the system may still not lock (under the address
      // sanitizer mlockall does nothing and reports success).
      observed.lockPossible = ::mlockall(MCL_CURRENT | MCL_ONFAULT) == 0 && LockedKilobytes() > 0;
      (void)::munlockall();
      SavedPriority saved;
      NoteNormalPriority(saved);
      RaisePriority(saved);
      observed.raised = Current();
      RestorePriority(saved);
      observed.restored = Current();
    }
    const ssize_t written = ::write(pipeEnds[1], &observed, sizeof observed);
    ::_exit(written == sizeof observed ? 0 : 1);
  }
  ::close(pipeEnds[1]);
  Observed observed;
  const ssize_t got = ::read(pipeEnds[0], &observed, sizeof observed);
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (got != sizeof observed) return {};
  return observed;
}

// The real-time class and the memory lock where the system grants them,
// today's nice value where it does not, and everything as before afterwards.
// A grant that this test process cannot set up (a limit above its hard
// limit, a capability it lacks) is left out and named.
TEST(PriorityTest, RealTimeAndLockedMemoryExactlyWhereGranted) {
  const Scheduling before = Current();
  ASSERT_EQ(before.Policy, SCHED_OTHER);
  ASSERT_EQ(before.LockedKilobytes, 0);
  struct Case {
    Grant grant;
    int policy;
    int realTimePriority;
    bool locked;
    bool niceRaised;
  };
  const Case cases[] = {
      {{"both capabilities", true, true, 0, 0}, SCHED_FIFO, kRealTimePriority, true, true},
      {{"CAP_SYS_NICE only", true, false, 0, 0}, SCHED_FIFO, kRealTimePriority, false, true},
      {{"CAP_IPC_LOCK only", false, true, 0, 0}, SCHED_OTHER, 0, true, false},
      // The grant the hardware notes suggest for the group lp.
      {{"rtprio 10", false, false, 10, 0}, SCHED_FIFO, 10, false, false},
      {{"rtprio 5", false, false, 5, 0}, SCHED_FIFO, 5, false, false},
      {{"memlock unlimited", false, false, 0, RLIM_INFINITY}, SCHED_OTHER, 0, true, false},
      // Nothing granted: today's behaviour, silently.
      {{"nothing", false, false, 0, 0}, SCHED_OTHER, 0, false, false},
  };
  std::string leftOut;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.grant.name);
    const Observed observed = RaiseAndRestoreWith(c.grant);
    if (!observed.ready) {
      leftOut += std::string(leftOut.empty() ? "" : ", ") + c.grant.name;
      continue;
    }
    EXPECT_EQ(observed.raised.Policy, c.policy);
    EXPECT_EQ(observed.raised.RealTimePriority, c.realTimePriority);
    EXPECT_EQ(observed.raised.LockedKilobytes > 0, c.locked && observed.lockPossible);
    if (!c.locked) {
      EXPECT_FALSE(observed.lockPossible);
    } else if (!observed.lockPossible) {
      leftOut += std::string(leftOut.empty() ? "" : ", ") + c.grant.name + " (lock refused)";
    }
    EXPECT_EQ(observed.raised.Nice, c.niceRaised ? kRaisedNice : before.Nice);
    EXPECT_EQ(observed.restored, before);
  }
  // Lowering every limit and dropping capabilities is always possible.
  EXPECT_EQ(leftOut.find("nothing"), std::string::npos);
  if (!leftOut.empty()) RecordProperty("grants_left_out", leftOut);
}

}  // namespace

}  // namespace zevode
