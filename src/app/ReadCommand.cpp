#include "app/ReadCommand.h"

#include <filesystem>
#include <optional>

#include "app/CommandFrame.h"
#include "app/CompanionWindow.h"
#include "app/WindowSession.h"
#include "base/Format.h"
#include "base/PathParts.h"
#include "devices/DeviceLibrary.h"
#include "files/HexFormat.h"
#include "ops/ReadChipToFile.h"
#include "session/Notices.h"

namespace zevode {

namespace {

// One entry of the save dialog's filter list.
struct SaveFilter {
  HexFormat Format;
  const char* Extension;  // what the saved file's name ends in; none: as typed
};

constexpr const char* kAllFilesText = "*.* Alle Dateien";

// The entry at a one-based filter index: 1 is every file (saved as binary
// with the name as typed), 2 to 10 the formats in their order.
std::optional<SaveFilter> FilterAt(int index) {
  if (index == 1) return SaveFilter{HexFormat::Binary, nullptr};
  const HexFormatInfo* info = FindHexFormat(index - 1);
  if (info == nullptr) return std::nullopt;
  return SaveFilter{info->Format, info->Format == HexFormat::Binary ? ".bin" : ".hex"};
}

const char* PatternOf(HexFormat format) { return format == HexFormat::Binary ? "*.bin" : "*.hex"; }

FileDialogRequest SaveDialogRequest(const Settings& settings) {
  FileDialogRequest request;
  request.Filter = SaveFilterString();
  request.FilterIndex = FilterAt(settings.DataFormat + 1) ? settings.DataFormat + 1 : 1;
  request.InitialDirectory = settings.DataPath;
  request.FileName = SplitPath(settings.LastFileName).Name;
  request.DefaultExtension = "hex";
  // The format may change the name's extension: the one question is asked
  // about the file that will be written, after the dialog.
  request.ConfirmOverwrite = false;
  return request;
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

// Makes the chosen file the current data file, its extension following the
// format. False, with nothing changed, when that file exists and the user
// does not want it replaced.
bool TakeChosenFile(WindowSession& session, const FileDialogResult& chosen, const SaveFilter& filter) {
  PathParts parts = SplitPath(chosen.Path);
  if (filter.Extension != nullptr) parts.Extension = filter.Extension;
  const std::string path = parts.Joined();
  if (FileExists(path) &&
      MessageBoxBeep(session, ReplaceQuestion(parts.NameAndExtension()), Buttons::kOkCancel) == Answer::kCancel) {
    return false;
  }
  Settings& settings = session.settings;
  settings.DataFormat = ToInt(filter.Format);
  settings.LastFilePath = path;
  settings.DataPath = parts.DriveAndDirectory();
  settings.LastFileName = parts.NameAndExtension();
  session.window.SetControlText(ControlId::kFileNameField, settings.LastFileName);
  return true;
}

}  // namespace

std::string SaveFilterString() {
  std::string filter = std::string(kAllFilesText) + "|*.*|";
  for (const HexFormatInfo& info : HexFormats()) filter += std::string(info.FilterText) + "|" + PatternOf(info.Format) + "|";
  return filter + "|";
}

std::string ReplaceQuestion(const std::string& fileName) {
  return Formatted("%s existiert bereits.\nSoll die Datei ersetzt werden ?", fileName.c_str());
}

void ReadCommand(WindowSession& session) {
  if (IsBusy(session)) return;
  Settings& settings = session.settings;
  const FileDialogResult chosen = session.window.SaveFileDialog(SaveDialogRequest(settings));
  const std::optional<SaveFilter> filter = FilterAt(chosen.FilterIndex);
  if (!chosen.Accepted || !filter) {
    EndCommand(session);
    return;
  }
  // The size rule follows the chip selected in the lists now. A chip that
  // cannot be loaded has shown why; the command still takes the user's
  // choice of format and file, then ends before the chip is touched. In
  // Demo mode only the Demo notice shows: the chip is loaded silently.
  const Reporting reporting = session.DemoMode ? Reporting::kSilent : Reporting::kShowMessages;
  const bool loaded = LoadSelectedDevice(session, reporting) == kOk;
  if (loaded && TooBigForFormat(session.device.MemorySize, filter->Format)) {
    MessageBoxBeep(session, TooBigForFormatNotice(session.device.MemorySize, filter->Format));
    return;
  }
  const int formatBefore = settings.DataFormat;
  settings.DataFormat = chosen.FilterIndex - 1;
  if (session.DemoMode) {
    MessageBoxBeep(session, kDemoModeNotice);
    return;
  }
  CreateCompanionWindow(session);
  if (!TakeChosenFile(session, chosen, *filter)) {
    settings.DataFormat = formatBefore;
    EndCommand(session);
    return;
  }
  if (!loaded) {
    EndCommand(session);
    return;
  }
  const HexFormat format = filter->Format;
  RunWhileBusy(session, [format](Session& running) {
    return ReadChipToFile(running, running.settings.LastFilePath, format);
  });
}

}  // namespace zevode
