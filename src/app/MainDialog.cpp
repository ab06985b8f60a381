#include "app/MainDialog.h"

#include <array>

#include "app/CommandFrame.h"
#include "base/DisplayText.h"
#include "app/CompanionWindow.h"
#include "app/PreferencesDialog.h"
#include "app/ProgramCommand.h"
#include "app/ReadCommand.h"
#include "app/StartupDetection.h"
#include "app/HexViewCommand.h"
#include "app/VerifyCommand.h"
#include "session/Notices.h"
#include "app/WindowSession.h"
#include "app/DeviceSelection.h"
#include "ops/BlankCheck.h"
#include "link/Detection.h"
#include "backend/PortAccess.h"
#include "platform/VersionText.h"
#include "settings/PreferenceFields.h"
#include "settings/SettingsFile.h"

namespace zevode {

namespace {

// The six option check boxes and their flags, in the order in which the
// boxes are set at start-up.
struct OptionBox {
  ControlId Id;
  int Settings::*Flag;
};
constexpr std::array kOptionBoxes = {
    OptionBox{ControlId::kVerifyBox, &Settings::Verify},
    OptionBox{ControlId::kFFSaveBox, &Settings::FFSave},
    OptionBox{ControlId::kTestChecksumBox, &Settings::TestChecksum},
    OptionBox{ControlId::kEraseBox, &Settings::Erase},
    OptionBox{ControlId::kWriteProtectionBox, &Settings::WriteProtection},
    OptionBox{ControlId::kPageWriteBox, &Settings::PageWrite},
};

}  // namespace

bool StartAllowed(const std::string& markerDirectory) {
  return !WindowMarker::Exists(markerDirectory, kBusyTitle) && !WindowMarker::Exists(markerDirectory, kProgramName);
}

MainDialog::MainDialog(WindowSession& session) : session_(session) {
  // The window exists from here on, under its template title.
  titleMarker_.Hold(session_.environment.MarkerDirectory, kProgramName);
}

void MainDialog::SetTitle(const std::string& title) {
  session_.window.SetTitle(title);
  titleMarker_.Hold(session_.environment.MarkerDirectory, title);
}

void MainDialog::OnInitDialog() {
  Settings& settings = session_.settings;
  const std::string title = WindowTitle(FileVersionString());
  SetTitle(title);

  const WindowRect outer = session_.window.OuterRect();
  windowWidth_ = outer.Right - outer.Left;
  windowHeight_ = outer.Bottom - outer.Top;

  LoadSettings(session_);

  previousX_ = settings.XKoord;
  previousY_ = settings.YKoord;
  session_.window.PlaceWindow(settings.XKoord, settings.YKoord, windowWidth_, windowHeight_);

  session_.DemoMode = false;
  ObtainPortAccess(session_, session_.backend);
  StartupDetection(session_);
  // A window in Demo mode must not look ready for a chip. Only the shown
  // title says so: the window stays known to a second start by its own.
  if (session_.DemoMode) session_.window.SetTitle(title + kDemoTitleTail);

  SetCheckBoxesFromFlags();
  session_.window.SetControlText(ControlId::kFileNameField, DisplayText(settings.LastFileName));

  FillListsAtStartup(session_);
  if (settings.ShowDeviceData == 0) session_.window.HideControl(ControlId::kDataButton);

  session_.files.BaseOffset = 0;
  session_.feedback.AllowCancel(false);
  session_.CancelRequested = 0;
}

void MainDialog::SetCheckBoxesFromFlags() {
  for (const OptionBox& box : kOptionBoxes) session_.window.SetCheck(box.Id, session_.settings.*box.Flag);
}

void MainDialog::OnButton(ControlId id) {
  switch (id) {
    case ControlId::kBlankCheckButton:
      RunCommand(session_, BlankCheck, 0);
      break;
    case ControlId::kProgramButton:
      ProgramCommand(session_);
      break;
    case ControlId::kReadButton: ReadCommand(session_); break;
    case ControlId::kNewFileButton:
      OpenDataFile(session_);
      break;
    case ControlId::kPrefsButton:
      RunPreferencesDialog(session_);
      break;
    case ControlId::kDataButton:
      ShowDeviceData(session_);
      break;
    case ControlId::kCancelButton:
      session_.CancelRequested = 1;
      break;
    case ControlId::kVerifyButton:
      VerifyCommand(session_);
      break;
    default:
      break;
  }
}

void MainDialog::OnCheckBox(ControlId id, int state) {
  for (const OptionBox& box : kOptionBoxes) {
    if (box.Id == id) session_.settings.*box.Flag = state != 0 ? 1 : 0;
  }
}

void MainDialog::OnManufacturerSelected(int position) { ManufacturerSelected(session_, position); }

void MainDialog::OnDeviceSelected(int position) { DeviceSelected(session_, position); }

void MainDialog::OnShowHexView() { HexViewCommand(session_); }

void MainDialog::OnFileDropped(const std::string& path) {
  if (IsBusy(session_)) return;
  DropDataFile(session_, path);
}

std::vector<RecentDataFile> MainDialog::RecentFiles() { return OfferedRecentFiles(session_); }

void MainDialog::OnRecentFileChosen(const std::string& path) {
  if (IsBusy(session_)) return;
  ChooseRecentFile(session_, path);
}

void MainDialog::OnMove(int x, int y) {
  Settings& settings = session_.settings;
  previousX_ = settings.XKoord;
  previousY_ = settings.YKoord;
  settings.XKoord = x;
  settings.YKoord = y;
}

void MainDialog::OnSize(SizeKind kind) {
  if (kind == SizeKind::kRestored) return;
  // Neither the off-screen position of a minimised window nor a maximised
  // one is kept; a maximised window is put back.
  session_.settings.XKoord = previousX_;
  session_.settings.YKoord = previousY_;
  if (kind == SizeKind::kMaximised) session_.window.PlaceWindow(previousX_, previousY_, windowWidth_, windowHeight_);
}

bool MainDialog::OnClose(bool remindOfSocket) {
  if (IsBusy(session_)) return false;
  const WindowRect outer = session_.window.OuterRect();
  session_.settings.XKoord = outer.Left;
  session_.settings.YKoord = outer.Top;
  SaveSettings(session_);
  if (remindOfSocket) MessageBoxBeep(session_, kSocketNotice);
  session_.files.CloseAll();
  return true;
}

}  // namespace zevode
