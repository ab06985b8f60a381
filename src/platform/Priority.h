#pragma once

struct Session;

// The scheduling priority of the process while an operation drives the port.
// Raise: nice -10 where the process may (failure ignored); no real-time class,
// since a busy-polling real-time process can stall the whole desktop.
// Restore: back to the nice value found before the first raise.
inline constexpr int kRaisedNice = -10;

void RaisePriority(Session& session);
void RestorePriority(Session& session);

// Notes the current nice value as the one to restore; called at start-up.
void NoteNormalPriority(Session& session);
