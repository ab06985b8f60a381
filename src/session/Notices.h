#pragma once

#include <string>

#include "session/Feedback.h"

namespace zevode {

struct Session;

// The two ways of telling the user anything. A name in the text that was
// read in Windows-1252 (a chip, a path) reaches the window as UTF-8.
// MessageBoxBeep: beeps first when MessageBeap is set; information icon.
Answer MessageBoxBeep(Session& session, const std::string& text, Buttons buttons = Buttons::kOk);
// The plain notice: OK, warning icon, never a beep.
void PlainNotice(Session& session, const std::string& text);

// The Demo mode refusal of every hardware command.
inline constexpr const char* kDemoModeNotice =
    "Keine Aktionen des Brenners möglich !\n\nProgramm läuft im Demomodus.";

}  // namespace zevode
