#include "cli/ProductionRun.h"

#include <optional>
#include <string>

#include "base/Format.h"
#include "cli/ChipCommand.h"
#include "cli/FileChecksum.h"
#include "cli/StandardStreams.h"
#include "ops/ChipCommands.h"
#include "session/Notices.h"
#include "session/Session.h"

namespace zevode {

namespace {

struct SeriesCounts {
  unsigned Good = 0;
  unsigned Faulty = 0;
};

// The file of the series, checked as programming checks it, for the chip named.
std::optional<FileChecksum> CheckOnce(CliRun& run, const std::string& chip, const std::string& path,
                                      ExitStatus& refusal) {
  refusal = LoadRunSettings(run);
  if (refusal == ExitStatus::kSuccess) refusal = SelectChip(run, chip);
  if (refusal != ExitStatus::kSuccess) return std::nullopt;
  std::optional<FileChecksum> file = CheckDataFile(run.session, path, run.session.device.MemorySize);
  if (!file) refusal = ExitStatus::kFileError;
  return file;
}

}  // namespace

ExitStatus ProgramChipAfterChip(CliRun& run) {
  Session& session = run.session;
  const std::string& chip = run.Line.Arguments[0];
  const std::string& name = run.Line.Arguments[1];
  if (name == kStandardStream) {
    MessageBoxBeep(session, Formatted(kRepeatNeedsFileFormat, name.c_str()));
    return ExitStatus::kUsage;
  }
  InputFile data;
  if (const ExitStatus opened = data.OpenCopy(run, name); opened != ExitStatus::kSuccess) return opened;
  ExitStatus refusal = ExitStatus::kSuccess;
  const std::optional<FileChecksum> file = CheckOnce(run, chip, data.Path(), refusal);
  if (!file) return refusal;
  // From here on every chip writes its own line of the log.
  run.Facts.Written = true;

  SeriesCounts counts;
  ExitStatus ended = ExitStatus::kSuccess;
  for (unsigned number = 1;; ++number) {
    run.Console.StartChip(number > 1);
    run.Facts.FileCrc = file->Crc;
    run.Facts.ChipCrc.reset();
    const ExitStatus programmed =
        RunConsoleChipCommand(run, chip, data.Path(), ConsoleFeedback::RunBytes::kFileBytes,
                              IdentityChecked(ProgramThenVerify),
                              [&run](Session& checked) { return AnnounceFileChecksum(run, checked); });
    if (programmed == ExitStatus::kSuccess && session.settings.Verify != 0 && file->CoversChip) {
      run.Facts.ChipCrc = file->Crc;
    }
    const ExitStatus status = LogOperation(run, programmed);
    if (status != ExitStatus::kSuccess && status != ExitStatus::kDiffers) {
      ended = status;
      break;
    }
    (status == ExitStatus::kSuccess ? counts.Good : counts.Faulty) += 1;
    if (!run.Line.Quiet) {
      PlainNotice(session, Formatted(kChipCountsFormat, number, status == ExitStatus::kSuccess ? "gut" : "fehlerhaft",
                                     counts.Good, counts.Faulty));
    }
    if (run.Line.MaxFailures && counts.Faulty >= *run.Line.MaxFailures) {
      PlainNotice(session, Formatted(kMaxFailuresFormat, counts.Faulty, *run.Line.MaxFailures));
      break;
    }
    const ConsoleFeedback::NextChip next = run.Console.AskForNextChip();
    if (next == ConsoleFeedback::NextChip::kCancelled) ended = ExitStatus::kCancelled;
    if (next != ConsoleFeedback::NextChip::kNext) break;
  }
  PlainNotice(session, Formatted(kSeriesSummaryFormat, counts.Good + counts.Faulty, counts.Good, counts.Faulty));
  if (ended != ExitStatus::kSuccess) return ended;
  return counts.Faulty > 0 ? ExitStatus::kDiffers : ExitStatus::kSuccess;
}

}  // namespace zevode
