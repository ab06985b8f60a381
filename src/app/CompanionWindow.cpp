#include "app/CompanionWindow.h"

#include "app/WindowSession.h"
#include "backend/PortAccess.h"

namespace zevode {

namespace {
constexpr int kOffsetX = 313;
constexpr int kOffsetY = 103;
}  // namespace

bool IsBusy(WindowSession& session) {
  return session.CompanionWindowOpen || WindowMarker::Exists(session.environment.MarkerDirectory, kBusyTitle) ||
         WindowMarker::BoxExists(BoxMarkerKey(session, session.backend));
}

void CreateCompanionWindow(WindowSession& session) {
  session.CompanionWindowOpen = true;
  session.companionMarker.Hold(session.environment.MarkerDirectory, kBusyTitle);
  session.boxMarker.HoldBox(BoxMarkerKey(session, session.backend));
  session.window.CreateCompanionWindow(session.settings.XKoord + kOffsetX, session.settings.YKoord + kOffsetY);
}

void DestroyCompanionWindow(WindowSession& session) {
  session.window.DestroyCompanionWindow();
  session.companionMarker.Release();
  session.boxMarker.Release();
  session.CompanionWindowOpen = false;
}

}  // namespace zevode
