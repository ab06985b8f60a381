#pragma once

namespace zevode {

// The scheduling priority of the process while an operation drives the port.
// Raise: nice -10 where the process may (failure ignored); no real-time class,
// since a busy-polling real-time process can stall the whole desktop.
// Restore: back to the nice value found before the first raise.
inline constexpr int kRaisedNice = -10;

// The nice value found before the first raise, which every restore goes back to.
struct SavedPriority {
  int NormalPriority = 0;
  bool NormalPriorityKnown = false;
};

void RaisePriority(SavedPriority& saved);
void RestorePriority(SavedPriority& saved);

// Notes the current nice value as the one to restore; called at start-up.
void NoteNormalPriority(SavedPriority& saved);

}  // namespace zevode
