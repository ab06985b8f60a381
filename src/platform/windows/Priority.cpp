#include "platform/Priority.h"

#include <windows.h>

namespace zevode {

namespace {

void SetLevel(const WindowsPriorityLevel& level) {
  (void)::SetPriorityClass(::GetCurrentProcess(), level.ProcessClass);
  (void)::SetThreadPriority(::GetCurrentThread(), level.ThreadPriority);
}

}  // namespace

// Windows restores to the normal level, so nothing needs noting.
void NoteNormalPriority(SavedPriority& saved) { saved.NormalPriorityKnown = true; }

void RaisePriority(SavedPriority& saved) { SetLevel(RaisedWindowsPriority(saved.OsKind)); }

void RestorePriority(SavedPriority& /*saved*/) { SetLevel(kWindowsNormalPriority); }

}  // namespace zevode
