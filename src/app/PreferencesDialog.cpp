#include "app/PreferencesDialog.h"

#include "app/WindowSession.h"
#include "settings/PreferenceFields.h"

namespace zevode {

void RunPreferencesDialog(WindowSession& session) {
  PrefsFields fields = PrefsFieldsFromSettings(session.settings);
  if (session.window.RunPrefsDialog(fields, ValidatePrefsFields)) ApplyPrefsFields(fields, session.settings);
}

}  // namespace zevode
