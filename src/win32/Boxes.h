#pragma once

#include <string>

#include "session/Feedback.h"
#include "win32/WindowBasics.h"

namespace zevode {

// A modal box with the program's name as its title: the information icon,
// or the warning icon for a warning. The difference box's third button
// "Alle" has no place in the system's message box: that box is a task
// dialog with German buttons where the system has one, else a box of ours.
Answer ShowBox(HWND owner, bool warning, const std::string& text, Buttons buttons);

}  // namespace zevode
