#pragma once

struct Session;

// With the simulated box behind the port: makes the chip in its socket match
// what the command about to run expects (Chip=auto: a chip built from the
// DeviceRecord just loaded; a named model stays as inserted at start-up).
// Does nothing on a real port.
void PrepareSimulatedChip(Session& session);
