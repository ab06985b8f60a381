#include "app/CompanionWindow.h"

#include "app/Session.h"

namespace {
constexpr int kOffsetX = 313;
constexpr int kOffsetY = 103;
}  // namespace

bool IsBusy(Session& session) {
  return WindowMarker::Exists(session.environment.MarkerDirectory, kBusyTitle);
}

void CreateCompanionWindow(Session& session) {
  session.companionMarker.Hold(session.environment.MarkerDirectory, kBusyTitle);
  session.ui.CreateCompanionWindow(session.settings.XKoord + kOffsetX, session.settings.YKoord + kOffsetY);
}

void DestroyCompanionWindow(Session& session) {
  session.ui.DestroyCompanionWindow();
  session.companionMarker.Release();
}
