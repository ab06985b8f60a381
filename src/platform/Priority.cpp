#include "platform/Priority.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <cerrno>

namespace zevode {

namespace {

// getpriority may legitimately return -1, so errno tells a failure apart.
bool CurrentNice(int& nice) {
  errno = 0;
  const int value = ::getpriority(PRIO_PROCESS, 0);
  if (value == -1 && errno != 0) return false;
  nice = value;
  return true;
}

// kRealTimePriority, or the lower real-time limit the user was granted.
int GrantedRealTimePriority() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_RTPRIO, &limit) == 0 && limit.rlim_cur >= 1 &&
      limit.rlim_cur < static_cast<rlim_t>(kRealTimePriority)) {
    return static_cast<int>(limit.rlim_cur);
  }
  return kRealTimePriority;
}

// SCHED_FIFO for the calling thread; a child process would not inherit it.
void EnterRealTime(SavedPriority& saved) {
  const int policy = ::sched_getscheduler(0);
  sched_param normal{};
  if (policy < 0 || ::sched_getparam(0, &normal) != 0) return;
  sched_param raised{};
  raised.sched_priority = GrantedRealTimePriority();
  if (::sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &raised) != 0) return;
  saved.RealTimeRaised = true;
  saved.NormalPolicy = policy;
  saved.NormalRealTimePriority = normal.sched_priority;
}

// What is resident now stays resident; pages touched later are locked as
// they come. Not MCL_FUTURE: under a memory-lock limit it would make later
// allocations fail.
void LockMemory(SavedPriority& saved) {
  int result = ::mlockall(MCL_CURRENT | MCL_ONFAULT);
  if (result != 0 && errno == EINVAL) result = ::mlockall(MCL_CURRENT);  // a kernel before 4.4
  saved.MemoryLocked = result == 0;
}

}  // namespace

void NoteNormalPriority(SavedPriority& saved) {
  int nice = 0;
  if (CurrentNice(nice)) {
    saved.NormalPriority = nice;
    saved.NormalPriorityKnown = true;
  }
}

void RaisePriority(SavedPriority& saved) {
  if (!saved.NormalPriorityKnown) NoteNormalPriority(saved);
  (void)::setpriority(PRIO_PROCESS, 0, kRaisedNice);
  if (!saved.RealTimeRaised) EnterRealTime(saved);
  if (!saved.MemoryLocked) LockMemory(saved);
}

void RestorePriority(SavedPriority& saved) {
  if (saved.RealTimeRaised) {
    sched_param normal{};
    normal.sched_priority = saved.NormalRealTimePriority;
    (void)::sched_setscheduler(0, saved.NormalPolicy, &normal);
    saved.RealTimeRaised = false;
  }
  if (saved.MemoryLocked) {
    (void)::munlockall();
    saved.MemoryLocked = false;
  }
  if (!saved.NormalPriorityKnown) return;
  (void)::setpriority(PRIO_PROCESS, 0, saved.NormalPriority);
}

}  // namespace zevode
