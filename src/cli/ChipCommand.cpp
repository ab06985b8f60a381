#include "cli/ChipCommand.h"

#include <vector>

#include "backend/PortAccess.h"
#include "backend/SimulatedChip.h"
#include "base/Format.h"
#include "base/PathParts.h"
#include "cli/CancelSignal.h"
#include "cli/ChipLookup.h"
#include "devices/DeviceCatalog.h"
#include "devices/DeviceLibrary.h"
#include "link/Detection.h"
#include "link/LinkCommandScope.h"
#include "platform/Priority.h"
#include "platform/WindowMarker.h"
#include "session/Notices.h"
#include "session/Session.h"
#include "settings/PortAddressRule.h"
#include "settings/SettingsFile.h"

namespace zevode {

namespace {

constexpr const char* kPortRefused = "Portadresse 0x%X kann nicht stimmen !";
constexpr const char* kHardwareNotFound = "Kann Hardware nicht finden !";
constexpr const char* kProgrammerBusy = "Der Brenner ist belegt: ein anderes ZEVode arbeitet gerade mit ihm !";

}  // namespace

ExitStatus LoadRunSettings(CliRun& run) {
  Session& session = run.session;
  LoadSettings(session);
  Settings& settings = session.settings;
  for (const SettingOverride& entry : run.Line.Overrides) settings.*entry.Field = entry.Value;
  if (run.Line.Port) {
    if (!PortAddressAccepted(session, *run.Line.Port)) {
      MessageBoxBeep(session, Formatted(kPortRefused, *run.Line.Port));
      return ExitStatus::kUsage;
    }
    settings.SetPortAdress(*run.Line.Port);
  }
  return ExitStatus::kSuccess;
}

ExitStatus SelectChip(CliRun& run, const std::string& name) {
  Session& session = run.session;
  std::vector<CatalogManufacturer> catalogue;
  if (ReadDeviceCatalog(session, Reporting::kSilent, catalogue) != kOk) return ExitStatus::kFileError;
  const ChipMatch match = FindChip(catalogue, name);
  if (!match.Choice) {
    MessageBoxBeep(session, match.Problem);
    return ExitStatus::kUsage;
  }
  session.settings.ManufIndex = match.Choice->ManufIndex;
  session.settings.DeviceIndex = match.Choice->DeviceIndex;
  return LoadSelectedDevice(session) == kOk ? ExitStatus::kSuccess : ExitStatus::kFileError;
}

ExitStatus ConnectProgrammer(CliRun& run) {
  Session& session = run.session;
  ObtainPortAccess(session);
  // No port: its notice has said what to do.
  if (session.DemoMode) return ExitStatus::kNoProgrammer;
  switch (DetectProgrammer(session)) {
    case kOk:
      return ExitStatus::kSuccess;
    case kTimeOut:  // the time-out notice has been shown
      return ExitStatus::kNoProgrammer;
    default:
      MessageBoxBeep(session, kHardwareNotFound);
      return ExitStatus::kNoProgrammer;
  }
}

void UseDataFile(Session& session, const std::string& path) {
  Settings& settings = session.settings;
  const PathParts parts = SplitPath(path);
  settings.LastFilePath = parts.Joined();
  settings.LastFileName = parts.NameAndExtension();
  settings.DataPath = parts.DriveAndDirectory();
}

ExitStatus RunChipCommand(CliRun& run, const std::string& chip, const std::string& dataFile,
                          ConsoleFeedback::RunBytes bytes, const ChipOperation& operation, const ChipCheck& check) {
  Session& session = run.session;
  run.Console.Attach(session, bytes);
  if (const ExitStatus loaded = LoadRunSettings(run); loaded != ExitStatus::kSuccess) return loaded;
  if (!dataFile.empty()) UseDataFile(session, dataFile);
  if (const ExitStatus selected = SelectChip(run, chip); selected != ExitStatus::kSuccess) return selected;
  if (check) {
    if (const ExitStatus checked = check(session); checked != ExitStatus::kSuccess) return checked;
  }
  // One program at a time on a box: a window or another run driving it
  // refuses the command, and they refuse theirs while this one holds it.
  WindowMarker busy;
  if (!busy.HoldBox(BoxMarkerKey(session))) {
    MessageBoxBeep(session, kProgrammerBusy);
    return ExitStatus::kNoProgrammer;
  }
  if (const ExitStatus connected = ConnectProgrammer(run); connected != ExitStatus::kSuccess) return connected;
  PrepareSimulatedChip(session);

  RaisePriority(session.priority);
  StatusCode result = kOk;
  bool linkFailed = false;
  {
    LinkCommandScope command(session.link);
    result = operation(session);
    linkFailed = session.link.LinkFailed;
  }
  RestorePriority(session.priority);
  session.files.CloseAll();
  // Ctrl-C at a question answers it Cancel before any pump could pass the
  // signal on as a cancel request; it is a cancelled run all the same.
  return OutcomeOf(result, linkFailed, run.Console.Declined(), session.CancelRequested != 0 || CancelSignalled());
}

ExitStatus OutcomeOf(StatusCode result, bool linkFailed, bool declined, bool cancelRequested) {
  if (linkFailed) return ExitStatus::kNoProgrammer;
  if (declined || cancelRequested) return ExitStatus::kCancelled;
  switch (result) {
    case kOk:
    case kEndOfHexData:
    case kRecordWithoutData:
    case kNoFurtherEntry:
      return ExitStatus::kSuccess;
    case kVerifyDiffers:
    case kCancelled:  // not by the user: programming stopped at a chip fault
      return ExitStatus::kDiffers;
    case kWrongAnswer:
    case kTimeOut:
      return ExitStatus::kNoProgrammer;
    case kFileError:
    case kWriteFailed:
    case kLibraryError:
    case kInvalidDevice:
    case kChipBufferWrite:
    case kChipBufferDelete:
      return ExitStatus::kFileError;
  }
  return ExitStatus::kFileError;
}

}  // namespace zevode
