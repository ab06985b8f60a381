#pragma once

struct Session;

// Start-up detection of the programmer: up to SearchHardware attempts, the
// preferences dialog between them, Demo mode after the last.
void StartupDetection(Session& session);
