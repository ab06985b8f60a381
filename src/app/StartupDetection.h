#pragma once

namespace zevode {

struct WindowSession;

inline constexpr const char* kHardwareNotFoundNotice = "Kann Hardware nicht finden !\n\nProgramm geht in den Demomodus.";

// Start-up detection of the programmer: up to SearchHardware attempts, the
// preferences dialog between them, Demo mode after the last.
void StartupDetection(WindowSession& session);

}  // namespace zevode
