#pragma once

#include <cstdint>
#include <string>

namespace zevode {

struct Session;

// Status line, progress bar and the message pump that doubles as the
// operations' heartbeat: messages are pumped only at bar steps, about fifty
// times per run, so "Abbrechen" is seen there.

inline constexpr int kProgressBarSteps = 50;

// Replaces the status text and repaints at once (the loops do not return to
// the message loop).
void SetStatus(Session& session, const std::string& text);
void SetProgressRange(Session& session, uint32_t units);
void ProgressStep(Session& session);
void SetProgressPosition(Session& session, int position);
void PumpMessages(Session& session);

}  // namespace zevode
