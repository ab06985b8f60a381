#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "backend/PortAccess.h"
#include "base/StatusCode.h"
#include "cli/CommandLine.h"
#include "cli/ConsoleFeedback.h"
#include "cli/ExitStatus.h"
#include "frame/ChipCommandFrame.h"

namespace zevode {

struct Session;
class RunLog;

// What a command knows for its log line besides its status and the console's
// first difference.
struct LogFacts {
  std::optional<uint32_t> FileCrc;
  std::optional<uint32_t> ChipCrc;
  bool Written = false;  // the command wrote its own lines (one per chip)
};

// One run of zevode-cli: what was asked, the console and the session.
struct CliRun {
  const CommandLine& Line;
  ConsoleFeedback& Console;
  Session& session;
  std::FILE* Out;  // the command's own output (listings, device data)
  PortBackend Backend{};  // what the port access found behind the port
  std::FILE* In = nullptr;      // the standard input: data for "-", the answers of a production run
  const RunLog* Log = nullptr;  // --log, when given
  LogFacts Facts{};
};

// The steps that the commands share, each kSuccess or the exit status that
// ends the run (its notice shown).

// KORVEX.INI of the working directory, then the command line's overrides for
// this run. The file is never written.
ExitStatus LoadRunSettings(CliRun& run);

// The chip named on the command line becomes the selection (the positions
// that the two lists would show).
ExitStatus ChooseChip(CliRun& run, const std::string& name);
// As ChooseChip, then its DeviceRecord is loaded exactly as for the
// window's commands.
ExitStatus SelectChip(CliRun& run, const std::string& name);

// Port access, then one attempt to find the programmer at PortAdress.
ExitStatus ConnectProgrammer(CliRun& run);

// The data file that an operation works on, as "Neue Datei" would set it.
void UseDataFile(Session& session, const std::string& path);

// A chip command from the console: settings, the data file (when the
// operation has one), the named chip, then the shared chip-command frame,
// whose admission is a check of the command's own that may end the run
// before the programmer is touched, the busy marker and the programmer.
using ChipCheck = std::function<ExitStatus(Session&)>;
ExitStatus RunConsoleChipCommand(CliRun& run, const std::string& chip, const std::string& dataFile,
                                 ConsoleFeedback::RunBytes bytes, const ChipOperation& operation,
                                 const ChipCheck& check = nullptr);

// The operation after the chip's identity was found to be the one selected;
// the command line checks unless IdCheck=0 or --no-id-check switched it off.
ChipOperation IdentityChecked(const ChipOperation& operation);

// The admission check of the commands that work from a data file: its
// checksums join the summary of the question. A file that cannot be read
// is left to the operation, which says why.
ExitStatus AnnounceFileChecksum(CliRun& run, Session& session);

// With --log: the run's line (its status, the chip, the file named on the
// command line, run.Facts and the console's first difference). The status;
// kFileError after the notice when the line could not be written to a run
// that succeeded otherwise.
ExitStatus LogOperation(CliRun& run, ExitStatus status);

// The exit status of an operation's result. A dead link outranks everything;
// then a declined question and Ctrl-C ("Abbrechen"); then the result.
ExitStatus OutcomeOf(StatusCode result, bool linkFailed, bool declined, bool cancelRequested);

}  // namespace zevode
