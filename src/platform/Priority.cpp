#include "platform/Priority.h"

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
}

void RestorePriority(SavedPriority& saved) {
  if (!saved.NormalPriorityKnown) return;
  (void)::setpriority(PRIO_PROCESS, 0, saved.NormalPriority);
}

}  // namespace zevode
