#include "platform/PortAccess.h"

#include "app/Session.h"

// No port back-end exists yet: the program runs in Demo mode.
void ObtainPortAccess(Session& session) { session.DemoMode = true; }
