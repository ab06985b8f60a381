#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "backend/PortAccess.h"
#include "base/StatusCode.h"
#include "cli/CommandLine.h"
#include "cli/ConsoleFeedback.h"
#include "cli/ExitStatus.h"
#include "frame/ChipCommandFrame.h"

namespace zevode {

struct Session;

// One run of zevode-cli: what was asked, the console and the session.
struct CliRun {
  const CommandLine& Line;
  ConsoleFeedback& Console;
  Session& session;
  std::FILE* Out;  // the command's own output (listings, device data)
  PortBackend Backend{};  // what the port access found behind the port
  std::FILE* In = nullptr;  // the standard input: data for "-", the answers of a production run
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

// The exit status of an operation's result. A dead link outranks everything;
// then a declined question and Ctrl-C ("Abbrechen"); then the result.
ExitStatus OutcomeOf(StatusCode result, bool linkFailed, bool declined, bool cancelRequested);

}  // namespace zevode
