#pragma once

#include "app/WindowUi.h"
#include "win32/WindowBasics.h"

namespace zevode {

// The system's common open and save dialogs for a request of the controller.
FileDialogResult RunFileDialog(HWND owner, const FileDialogRequest& request, bool save);

// "text|pattern|text|pattern||" as the common dialogs take it: the same
// parts, separated and ended by NUL characters.
std::wstring SystemFilter(const std::string& filter);

}  // namespace zevode
