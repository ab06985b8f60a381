#include "platform/Priority.h"

#include <sched.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <cerrno>

#include "app/Session.h"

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
void EnterRealTime(ProgrammerLink& link) {
  const int policy = ::sched_getscheduler(0);
  sched_param normal{};
  if (policy < 0 || ::sched_getparam(0, &normal) != 0) return;
  sched_param raised{};
  raised.sched_priority = GrantedRealTimePriority();
  if (::sched_setscheduler(0, SCHED_FIFO | SCHED_RESET_ON_FORK, &raised) != 0) return;
  link.RealTimeRaised = true;
  link.NormalPolicy = policy;
  link.NormalRealTimePriority = normal.sched_priority;
}

// What is resident now stays resident; pages touched later are locked as
// they come. Not MCL_FUTURE: under a memory-lock limit it would make later
// allocations fail.
void LockMemory(ProgrammerLink& link) {
  int result = ::mlockall(MCL_CURRENT | MCL_ONFAULT);
  if (result != 0 && errno == EINVAL) result = ::mlockall(MCL_CURRENT);  // a kernel before 4.4
  link.MemoryLocked = result == 0;
}

}  // namespace

void NoteNormalPriority(Session& session) {
  ProgrammerLink& link = session.link;
  int nice = 0;
  if (CurrentNice(nice)) {
    link.NormalPriority = nice;
    link.NormalPriorityKnown = true;
  }
}

void RaisePriority(Session& session) {
  ProgrammerLink& link = session.link;
  if (!link.NormalPriorityKnown) NoteNormalPriority(session);
  (void)::setpriority(PRIO_PROCESS, 0, kRaisedNice);
  if (!link.RealTimeRaised) EnterRealTime(link);
  if (!link.MemoryLocked) LockMemory(link);
}

void RestorePriority(Session& session) {
  ProgrammerLink& link = session.link;
  if (link.RealTimeRaised) {
    sched_param normal{};
    normal.sched_priority = link.NormalRealTimePriority;
    (void)::sched_setscheduler(0, link.NormalPolicy, &normal);
    link.RealTimeRaised = false;
  }
  if (link.MemoryLocked) {
    (void)::munlockall();
    link.MemoryLocked = false;
  }
  if (!link.NormalPriorityKnown) return;
  (void)::setpriority(PRIO_PROCESS, 0, link.NormalPriority);
}
