#include "app/CommandFrame.h"

#include <array>

#include "app/CompanionWindow.h"
#include "app/Controls.h"
#include "app/MainDialog.h"
#include "app/Notices.h"
#include "app/Progress.h"
#include "app/Session.h"
#include "app/StatusCode.h"
#include "devices/DeviceLibrary.h"
#include "link/LinkCommandScope.h"
#include "platform/PathParts.h"
#include "platform/Priority.h"
#include "platform/SimulatedChip.h"

namespace {

struct FileFilter {
  const char* Text;
  const char* Pattern;
};

// The format is always found from the content; the filter only narrows the list.
constexpr std::array kOpenFilters = {
    FileFilter{"*.* Alle Dateien", "*.*"},
    FileFilter{"*.BIN Binär-Dateien", "*.bin"},
    FileFilter{"*.HEX Hex-Dateien", "*.hex"},
};

// Back to idle: runs once the busy marker exists, on every path.
void EndCommand(Session& session) {
  session.ui.EnableControl(ControlId::kCancelButton, false);
  session.CancelRequested = 0;
  SetStatus(session, kIdleStatus);
  DestroyCompanionWindow(session);
}

}  // namespace

std::string OpenFilterString() {
  std::string filter;
  for (const FileFilter& entry : kOpenFilters) filter += std::string(entry.Text) + "|" + entry.Pattern + "|";
  return filter + "|";
}

void RunCommand(Session& session, const Operation& operation, int needsFile) {
  if (session.DemoMode) {
    MessageBoxBeep(session, kDemoModeNotice);
    return;
  }
  if (IsBusy(session)) return;
  CreateCompanionWindow(session);

  if (needsFile == 1 && session.settings.LastFileName.empty() && OpenDataFile(session) == kFileError) {
    EndCommand(session);
    return;
  }
  if (LoadSelectedDevice(session) != kOk) {
    EndCommand(session);
    return;
  }
  PrepareSimulatedChip(session);

  DisableControls(session);
  RaisePriority(session);
  {
    LinkCommandScope command(session.link);
    operation(session);
  }
  RestorePriority(session);
  EnableControls(session);
  EndCommand(session);
}

int OpenDataFile(Session& session) {
  Settings& settings = session.settings;
  FileDialogRequest request;
  request.Filter = OpenFilterString();
  request.FilterIndex = settings.ReadFilter;
  request.InitialDirectory = settings.DataPath;
  const FileDialogResult chosen = session.ui.OpenFileDialog(request);
  if (!chosen.Accepted) return kFileError;

  settings.ReadFilter = chosen.FilterIndex;
  settings.LastFilePath = chosen.Path;
  settings.LastFileName = chosen.FileName;
  const PathParts parts = SplitPath(settings.LastFilePath);
  settings.LastFilePath = parts.Joined();
  settings.DataPath = parts.DriveAndDirectory();
  session.ui.SetControlText(ControlId::kFileNameField, settings.LastFileName);
  return kOk;
}
