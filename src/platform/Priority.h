#pragma once

namespace zevode {

// The scheduling of the process while an operation drives the port. A page
// load must reach the chip within its load window (150 us on Atmel parts);
// a preemption longer than that splits the page.
// On Linux, raise: nice -10 where the process may; on top of it, where the system
// allows it, the real-time class SCHED_FIFO at a modest priority for the
// thread that runs the operation, and the process's resident memory locked,
// so that neither another process nor paging can stall a page load. Every
// step that the system refuses is left out silently.
// Restore: back to the scheduling class, memory and nice value found before.
inline constexpr int kRaisedNice = -10;
// Low among real-time priorities: below the kernel's interrupt threads (50).
// An unprivileged user may ask for it once granted an rtprio limit; a lower
// limit gets that priority instead.
inline constexpr int kRealTimePriority = 10;

// The nice value found before the first raise, which every restore goes back
// to, and what a raise changed beyond it: the scheduling class it left, and
// whether it locked the memory.
struct SavedPriority {
  int NormalPriority = 0;
  bool NormalPriorityKnown = false;
  bool RealTimeRaised = false;
  int NormalPolicy = 0;
  int NormalRealTimePriority = 0;
  bool MemoryLocked = false;
  int OsKind = 0;  // the system that start-up detected: chooses the level raised to on Windows
};

// Windows: the NT family (OsKind 4 to 8) is raised to the high class with the
// highest thread priority; every other kind to the real-time class with a
// time-critical thread. Restore sets the normal class and thread priority,
// whatever they were before. The numbers are the system's.
struct WindowsPriorityLevel {
  unsigned ProcessClass = 0;
  int ThreadPriority = 0;
  friend bool operator==(const WindowsPriorityLevel&, const WindowsPriorityLevel&) = default;
};
inline constexpr WindowsPriorityLevel kWindowsNormalPriority{0x20, 0};
WindowsPriorityLevel RaisedWindowsPriority(int osKind);

void RaisePriority(SavedPriority& saved);
void RestorePriority(SavedPriority& saved);

// Notes the current nice value as the one to restore; called at start-up.
void NoteNormalPriority(SavedPriority& saved);

}  // namespace zevode
