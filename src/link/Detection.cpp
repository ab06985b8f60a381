#include "link/Detection.h"

#include "app/Session.h"

// Without port access there is nothing to detect.
void StartupDetection(Session& session) {
  if (session.DemoMode) return;
}
