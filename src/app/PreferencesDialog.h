#pragma once

namespace zevode {

struct WindowSession;

// Opens "Einstellungen"; "OK" changes the settings in memory, "Abbrechen" nothing.
void RunPreferencesDialog(WindowSession& session);

}  // namespace zevode
