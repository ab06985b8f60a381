#pragma once

#include <cstdint>
#include <string>

#include "app/Ui.h"

struct Session;
struct Settings;

// The "Einstellungen" dialog's data exchange: settings to control texts,
// control texts validated in the dialog's order, and back into the settings.

PrefsFields PrefsFieldsFromSettings(const Settings& settings);
// Stops at the first refused field.
PrefsRefusal ValidatePrefsFields(const PrefsFields& fields);
// Only for fields that ValidatePrefsFields accepted.
void ApplyPrefsFields(const PrefsFields& fields, Settings& settings);

// Port text as typed: automatic base ("0x" hexadecimal, leading "0" octal,
// otherwise decimal), stopping at the first character that does not fit.
uint32_t PortTextValue(const std::string& text);

// Opens the dialog; "OK" changes the settings in memory, "Abbrechen" nothing.
void RunPreferencesDialog(Session& session);
