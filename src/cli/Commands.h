#pragma once

#include "cli/ChipCommand.h"
#include "cli/ExitStatus.h"

namespace zevode {

// The commands of zevode-cli, in a namespace of their own beside the
// window's commands of the same names. Each takes the arguments after its
// name from run.Line (their number is checked before) and returns its exit
// status.
namespace cli {

// list [MANUFACTURER]: the manufacturer list, each with its device list, or
// the one manufacturer's device list; invalid lines show their messages.
ExitStatus ListCommand(CliRun& run);
// info CHIP: the "Daten" text.
ExitStatus InfoCommand(CliRun& run);
// detect: the programmer at the configured port.
ExitStatus DetectCommand(CliRun& run);
// blank CHIP: "Leertest".
ExitStatus BlankCommand(CliRun& run);
// verify CHIP FILE: "Prüfen", with its question; with --report to the end,
// the report on the output.
ExitStatus VerifyCommand(CliRun& run);
// program CHIP FILE: "Brennen", and the verify after it when Verify is on.
// program, erase and verify check the chip's identity first (when it has a
// known one), unless IdCheck=0 or --no-id-check, and refuse a chip that
// answers another.
ExitStatus ProgramCommand(CliRun& run);
// erase CHIP: the chip erase that "Brennen" runs with "Baustein löschen",
// on its own, after a question.
ExitStatus EraseCommand(CliRun& run);
// id CHIP: the identity that the chip in the socket answers, against the
// one CHIP should answer.
ExitStatus IdCommand(CliRun& run);
// read CHIP FILE: "Auslesen" into FILE in --format (or DataFormat).
ExitStatus ReadCommand(CliRun& run);
// sum CHIP: the chip's checksums; sum --file FILE --size N|CHIP: the file's.
ExitStatus SumCommand(CliRun& run);
// dump CHIP: the chip's contents as hex lines.
ExitStatus DumpCommand(CliRun& run);
// convert IN OUT: any data file to any format through a chip image.
ExitStatus ConvertCommand(CliRun& run);

}  // namespace cli

}  // namespace zevode
