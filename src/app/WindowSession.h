#pragma once

#include <utility>

#include "app/WindowUi.h"
#include "backend/PortAccess.h"
#include "session/Session.h"

namespace zevode {

// The session of the window controller: the records, and the window whose
// controls, dialogs and placement only the controller uses.
struct WindowSession : Session {
  explicit WindowSession(WindowUi& ui, Environment where = {}) : Session(ui, std::move(where)), window(ui) {}

  WindowUi& window;
  PortBackend backend;  // what the port access found behind the port
};

}  // namespace zevode
