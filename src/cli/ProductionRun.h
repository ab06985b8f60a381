#pragma once

#include "cli/ExitStatus.h"

namespace zevode {

struct CliRun;

inline constexpr const char* kRepeatNeedsFileFormat =
    "--repeat liest die Antworten von der Standardeingabe:\ndie Datei kann nicht '%s' sein.";
inline constexpr const char* kChipCountsFormat = "Baustein %u: %s (gut: %u, fehlerhaft: %u)";
inline constexpr const char* kMaxFailuresFormat = "%u fehlerhafte Bausteine: die Serie endet (--max-failures %u).";
inline constexpr const char* kSeriesSummaryFormat = "Serie beendet: %u Bausteine, %u gut, %u fehlerhaft.";

// program CHIP FILE --repeat: one chip after another from one file. The file
// is copied and checked once, before the first chip (a file that does not
// fit ends the run there); each chip is then programmed from that copy with
// the erase, the verify and the protection as configured, and gets its log
// line. After each chip the counts of good and faulty chips, then the
// question for the next one on the console (a line of the standard input:
// empty for the next chip, "q" to stop). The first chip's question is asked
// as for any program; the next chip's line answers the next one. The series
// ends at "q" or the input's end, after --max-failures faulty chips, or at
// the first chip that ends for another reason than the chip itself (no
// programmer, a file error, Ctrl-C), and closes with its summary.
// kSuccess when every chip was good, kDiffers when one was faulty, else the
// status of the chip that ended the series.
ExitStatus ProgramChipAfterChip(CliRun& run);

}  // namespace zevode
