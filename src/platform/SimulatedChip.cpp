#include "platform/SimulatedChip.h"

#include "app/Session.h"

// The box has no chip models yet: its socket stays empty.
void PrepareSimulatedChip(Session&) {}
