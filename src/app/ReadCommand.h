#pragma once

#include <string>

#include "ops/ReadChipToFile.h"

namespace zevode {

struct WindowSession;

// "Auslesen": the save dialog, then the chip read into the chosen file in
// the chosen format, inside the command frame's own form for this command:
// silent while another command runs (before the dialog), refused in Demo
// mode (after it). The filter chosen sets DataFormat; the file becomes the
// current data file, its extension following the format (".bin" or ".hex";
// the first filter keeps what was typed).
void ReadCommand(WindowSession& session);

// The save dialog's filter string: "*.* Alle Dateien" and one entry per
// format, so that the one-based filter index is DataFormat + 1.
std::string SaveFilterString();

// Asked when the extension that the format gives names another file than
// the dialog confirmed, and that file exists.
std::string ReplaceQuestion(const std::string& fileName);

}  // namespace zevode
