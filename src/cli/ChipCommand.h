#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "base/StatusCode.h"
#include "cli/CommandLine.h"
#include "cli/ConsoleFeedback.h"
#include "cli/ExitStatus.h"

namespace zevode {

struct Session;

// One run of zevode-cli: what was asked, the console and the session.
struct CliRun {
  const CommandLine& Line;
  ConsoleFeedback& Console;
  Session& session;
  std::FILE* Out;  // the command's own output (listings, device data)
};

// The steps that the commands share, each kSuccess or the exit status that
// ends the run (its notice shown).

// KORVEX.INI of the working directory, then the command line's overrides for
// this run. The file is never written.
ExitStatus LoadRunSettings(CliRun& run);

// The chip named on the command line becomes the selection (the positions
// that the two lists would show), and its DeviceRecord is loaded exactly as
// for the window's commands.
ExitStatus SelectChip(CliRun& run, const std::string& name);

// Port access, then one attempt to find the programmer at PortAdress.
ExitStatus ConnectProgrammer(CliRun& run);

// The data file that an operation works on, as "Neue Datei" would set it.
void UseDataFile(Session& session, const std::string& path);

// The frame of a chip command, as the window's command frame runs its
// operations: settings, the data file (when the operation has one), the
// named chip, a check of the command's own that may end the run before the
// programmer is touched, the programmer, the simulated chip for it, raised
// priority and one link command around the operation.
using ChipOperation = std::function<StatusCode(Session&)>;
using ChipCheck = std::function<ExitStatus(Session&)>;
ExitStatus RunChipCommand(CliRun& run, const std::string& chip, const std::string& dataFile,
                          ConsoleFeedback::RunBytes bytes, const ChipOperation& operation,
                          const ChipCheck& check = nullptr);

// The exit status of an operation's result. A dead link outranks everything;
// then a declined question and Ctrl-C ("Abbrechen"); then the result.
ExitStatus OutcomeOf(StatusCode result, bool linkFailed, bool declined, bool cancelRequested);

}  // namespace zevode
