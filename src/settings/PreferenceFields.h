#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace zevode {

struct Settings;

// The text of the preferences dialog's controls, in the order of its data
// exchange. The core converts and validates them.
struct PrefsFields {
  std::string PortText;
  std::string TimeOutText;
  std::string CorrectionText;
  std::string LineLengthText;
  int Beep = 0;
};

enum class PrefsField { kNone = -1, kPort = 0, kTimeOut, kCorrection, kLineLength, kBeep };

// The verdict on the fields when "OK" is pressed: kNone accepts them;
// otherwise Message is shown and the focus goes back to Field.
struct PrefsRefusal {
  PrefsField Field = PrefsField::kNone;
  std::string Message;
};

using PrefsValidator = std::function<PrefsRefusal(const PrefsFields&)>;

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

}  // namespace zevode
