#include "cli/ChipCommand.h"

#include <chrono>
#include <vector>

#include "backend/PortAccess.h"
#include "base/DisplayText.h"
#include "base/Format.h"
#include "base/PathParts.h"
#include "cli/CancelSignal.h"
#include "cli/ChipLookup.h"
#include "cli/RunLog.h"
#include "devices/DeviceCatalog.h"
#include "devices/DeviceLibrary.h"
#include "files/FileErrors.h"
#include "link/Detection.h"
#include "ops/Checksums.h"
#include "ops/IdentityCheck.h"
#include "platform/WindowMarker.h"
#include "session/Notices.h"
#include "session/Session.h"
#include "settings/PortAddressRule.h"
#include "settings/SettingsFile.h"

namespace zevode {

namespace {

constexpr const char* kPortRefused = "Portadresse 0x%X kann nicht stimmen !";
constexpr const char* kHardwareNotFound = "Kann Hardware nicht finden !";

// The console's part of the frame: the command's own check, then the box's
// marker (one program at a time on a box: a window or another run driving
// it refuses the command, and they refuse theirs while this one holds it),
// then the programmer.
class ConsoleFrontEnd : public FrameFrontEnd {
 public:
  ConsoleFrontEnd(CliRun& run, const ChipCheck& check) : run_(run), check_(check) {}

  bool Admit(Session& session) override {
    if (check_) {
      refusal_ = check_(session);
      if (refusal_ != ExitStatus::kSuccess) return false;
    }
    if (!busy_.HoldBox(BoxMarkerKey(session, run_.Backend))) {
      MessageBoxBeep(session, kProgrammerBusyNotice);
      refusal_ = ExitStatus::kNoProgrammer;
      return false;
    }
    refusal_ = ConnectProgrammer(run_);
    return refusal_ == ExitStatus::kSuccess;
  }

  // Why Admit said no.
  ExitStatus Refusal() const { return refusal_; }

 private:
  CliRun& run_;
  const ChipCheck& check_;
  WindowMarker busy_;  // held until the command has ended
  ExitStatus refusal_ = ExitStatus::kSuccess;
};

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

ExitStatus ChooseChip(CliRun& run, const std::string& name) {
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
  return ExitStatus::kSuccess;
}

ExitStatus SelectChip(CliRun& run, const std::string& name) {
  if (const ExitStatus chosen = ChooseChip(run, name); chosen != ExitStatus::kSuccess) return chosen;
  return LoadSelectedDevice(run.session) == kOk ? ExitStatus::kSuccess : ExitStatus::kFileError;
}

ExitStatus ConnectProgrammer(CliRun& run) {
  Session& session = run.session;
  ObtainPortAccess(session, run.Backend);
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

ExitStatus RunConsoleChipCommand(CliRun& run, const std::string& chip, const std::string& dataFile,
                                 ConsoleFeedback::RunBytes bytes, const ChipOperation& operation,
                                 const ChipCheck& check) {
  Session& session = run.session;
  run.Console.Attach(session, bytes);
  if (const ExitStatus loaded = LoadRunSettings(run); loaded != ExitStatus::kSuccess) return loaded;
  if (!dataFile.empty()) UseDataFile(session, dataFile);
  if (const ExitStatus chosen = ChooseChip(run, chip); chosen != ExitStatus::kSuccess) return chosen;

  ConsoleFrontEnd frontEnd(run, check);
  const FrameOutcome outcome = RunChipCommand(session, run.Backend, frontEnd, operation);
  if (!outcome.Ran) return outcome.Result == kLibraryError ? ExitStatus::kFileError : frontEnd.Refusal();
  session.files.CloseAll();
  // Ctrl-C at a question answers it Cancel before any pump could pass the
  // signal on as a cancel request; it is a cancelled run all the same.
  return OutcomeOf(outcome.Result, outcome.LinkFailed, run.Console.Declined(),
                   session.CancelRequested != 0 || CancelSignalled());
}

ExitStatus LogOperation(CliRun& run, ExitStatus status) {
  if (run.Log == nullptr) return status;
  const std::vector<std::string>& arguments = run.Line.Arguments;
  LogRecord record;
  record.Time = std::chrono::system_clock::now();
  record.Command = run.Line.Command;
  const std::string& loaded = run.session.device.ChipName;
  record.Chip = !loaded.empty() ? DisplayText(loaded) : arguments.empty() ? std::string() : arguments.front();
  record.File = arguments.size() > 1 ? arguments[1] : std::string();
  record.FileCrc = run.Facts.FileCrc;
  record.ChipCrc = run.Facts.ChipCrc;
  record.Status = status;
  record.FirstDifference = run.Console.FirstDifference();
  const int error = run.Log->Append(record);
  if (error == 0) return status;
  ShowFileError(run.session, run.Log->Path(), error);
  return status == ExitStatus::kSuccess ? ExitStatus::kFileError : status;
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
    case kWrongChip:  // refused before anything was written
      return ExitStatus::kDiffers;
    case kOnlyBlankCells:
      return ExitStatus::kBlankChip;
    case kWrongAnswer:
    case kTimeOut:
      return ExitStatus::kNoProgrammer;
    case kChipUnfit:  // nothing was done: the chip named cannot take the command
      return ExitStatus::kUsage;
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

ChipOperation IdentityChecked(const ChipOperation& operation) {
  return [operation](Session& session) {
    if (session.settings.IdCheck == 0) return operation(session);
    return RunAfterIdentityCheck(session, OnMismatch::kRefuse, operation);
  };
}

// The admission check of the commands that work from a data file: its
// checksums join the summary of the question. A file that cannot be read
// is left to the operation, which says why.
ExitStatus AnnounceFileChecksum(CliRun& run, Session& session) {
  run.Console.SetSilent(true);
  const std::optional<Checksum> checksum = DataFileChecksum(session);
  run.Console.SetSilent(false);
  if (checksum) run.Console.SetSummaryTail(", " + ChecksumText(*checksum));
  return ExitStatus::kSuccess;
}

}  // namespace zevode
