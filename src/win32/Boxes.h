#pragma once

#include <string>

#include "session/Feedback.h"
#include "win32/WindowBasics.h"

namespace zevode {

// A modal box with the program's name as its title: the information icon,
// or the warning icon for a warning. It is a task dialog with German
// buttons where the system has one (Vista and later). Before, it is the
// system's message box, except the difference box: its third button "Alle"
// has no place there, so that one is a box of ours.
Answer ShowBox(HWND owner, bool warning, const std::string& text, Buttons buttons);

}  // namespace zevode
