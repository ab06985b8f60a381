#include "app/StartupDetection.h"

#include "app/PreferencesDialog.h"
#include "app/WindowSession.h"
#include "backend/PortAccess.h"
#include "base/StatusCode.h"
#include "link/Detection.h"
#include "session/Notices.h"
#include "settings/SettingsFile.h"

namespace zevode {

void StartupDetection(WindowSession& session) {
  if (session.DemoMode) return;
  // Another program driving the box would find our probe amid its own
  // exchanges: the window leaves the box to it and detects it again with
  // its first command.
  WindowMarker probing;
  if (!probing.HoldBox(BoxMarkerKey(session, session.backend))) {
    MessageBoxBeep(session, kProgrammerBusyNotice);
    return;
  }
  int attempts = 0;
  while (DetectProgrammer(session) != kOk) {
    ++attempts;
    if (attempts >= session.settings.SearchHardware) {
      MessageBoxBeep(session, kHardwareNotFoundNotice);
      SaveSettings(session);
      session.DemoMode = true;
      return;
    }
    RunPreferencesDialog(session);
  }
}

}  // namespace zevode
