#pragma once

#include <string>

#include "base/StatusCode.h"
#include "frame/ChipCommandFrame.h"

namespace zevode {

struct Session;
struct WindowSession;

// The window's chip commands: refused in Demo mode, silent while another
// command runs, otherwise the busy marker (the companion window), the shared
// chip-command frame with the window locked around the operation, and the
// window back to idle afterwards, whatever happened. The operation's outcome
// has been told to the user; the window needs no result.

// needsFile 1: the operation works on the current data file, which is chosen
// first when there is none.
void RunCommand(WindowSession& session, const ChipOperation& operation, int needsFile);

// The frame from the device load on, once the busy marker exists, then
// EndCommand whatever happened.
void RunWhileBusy(WindowSession& session, const ChipOperation& operation);

// Back to idle: "Abbrechen" disabled, CancelRequested cleared, the status
// "Warte auf Eingaben", the busy marker gone. Runs on every path once a
// command has begun.
void EndCommand(WindowSession& session);

// The filter list of the open-file dialog; ReadFilter is its one-based index.
std::string OpenFilterString();

// "Neue Datei": chooses the current data file. kOk when a file was chosen,
// kFileError when the dialog was cancelled, or when the chosen path holds a
// line end (after a notice); nothing changes then.
StatusCode OpenDataFile(WindowSession& session);
// A file dropped onto the window becomes the current data file, as "Neue
// Datei" would make it (the dialog's filter stays as it was).
StatusCode DropDataFile(WindowSession& session, const std::string& path);
// What both share: the chosen path, its name and the dialog's filter
// become the current data file, the file field shows the name, and the
// path heads the recent files.
StatusCode ChooseDataFile(WindowSession& session, const std::string& path, const std::string& fileName,
                       int filterIndex);

}  // namespace zevode
