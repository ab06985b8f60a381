#include "platform/Priority.h"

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
  if (!session.link.NormalPriorityKnown) NoteNormalPriority(session);
  (void)::setpriority(PRIO_PROCESS, 0, kRaisedNice);
}

void RestorePriority(Session& session) {
  if (!session.link.NormalPriorityKnown) return;
  (void)::setpriority(PRIO_PROCESS, 0, session.link.NormalPriority);
}
