#pragma once

struct Session;

// Obtains access to the parallel port at PortAdress, or enters Demo mode.
void ObtainPortAccess(Session& session);
