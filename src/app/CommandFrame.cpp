#include "app/CommandFrame.h"

#include <array>

#include "app/CompanionWindow.h"
#include "app/Controls.h"
#include "app/MainDialog.h"
#include "session/Notices.h"
#include "session/Progress.h"
#include "app/WindowSession.h"
#include "base/DisplayText.h"
#include "base/StatusCode.h"
#include "base/PathParts.h"
#include "settings/RecentFiles.h"

namespace zevode {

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

constexpr const char* kLineEndInNameNotice =
    "Der Dateiname enthält einen Zeilenumbruch !\n\nBitte die Datei umbenennen.";

// The window's part of the frame: it holds the programmer through the
// companion window already, and locks its controls while the operation runs.
class WindowFrontEnd : public FrameFrontEnd {
 public:
  explicit WindowFrontEnd(WindowSession& session) : session_(session) {}
  bool Admit(Session& /*session*/) override { return true; }
  void OperationStarts(Session& /*session*/) override { DisableControls(session_); }
  void OperationEnded(Session& /*session*/) override { EnableControls(session_); }

 private:
  WindowSession& session_;
};

}  // namespace

void EndCommand(WindowSession& session) {
  session.feedback.AllowCancel(false);
  session.CancelRequested = 0;
  SetStatus(session, kIdleStatus);
  DestroyCompanionWindow(session);
}

std::string OpenFilterString() {
  std::string filter;
  for (const FileFilter& entry : kOpenFilters) filter += std::string(entry.Text) + "|" + entry.Pattern + "|";
  return filter + "|";
}

void RunCommand(WindowSession& session, const ChipOperation& operation, int needsFile) {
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
  RunWhileBusy(session, operation);
}

void RunWhileBusy(WindowSession& session, const ChipOperation& operation) {
  WindowFrontEnd frontEnd(session);
  RunChipCommand(session, session.backend, frontEnd, operation);
  EndCommand(session);
}

StatusCode OpenDataFile(WindowSession& session) {
  Settings& settings = session.settings;
  FileDialogRequest request;
  request.Filter = OpenFilterString();
  request.FilterIndex = settings.ReadFilter;
  request.InitialDirectory = settings.DataPath;
  const FileDialogResult chosen = session.window.OpenFileDialog(request);
  if (!chosen.Accepted) return kFileError;
  return ChooseDataFile(session, chosen.Path, chosen.FileName, chosen.FilterIndex);
}

StatusCode DropDataFile(WindowSession& session, const std::string& path) {
  return ChooseDataFile(session, path, SplitPath(path).NameAndExtension(), session.settings.ReadFilter);
}

StatusCode ChooseDataFile(WindowSession& session, const std::string& path, const std::string& fileName,
                       int filterIndex) {
  Settings& settings = session.settings;
  // Linux allows a line end in a name; the settings file could not hold it.
  if (path.find_first_of("\r\n") != std::string::npos) {
    MessageBoxBeep(session, kLineEndInNameNotice);
    return kFileError;
  }

  settings.ReadFilter = filterIndex;
  settings.LastFilePath = path;
  settings.LastFileName = fileName;
  const PathParts parts = SplitPath(settings.LastFilePath);
  settings.LastFilePath = parts.Joined();
  settings.DataPath = parts.DriveAndDirectory();
  session.window.SetControlText(ControlId::kFileNameField, DisplayText(settings.LastFileName));
  RememberRecentFile(settings.RecentFiles, settings.LastFilePath);
  return kOk;
}

}  // namespace zevode
