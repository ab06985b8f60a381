#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "cli/ExitStatus.h"

namespace zevode {

// One chip operation as the log records it.
struct LogRecord {
  std::chrono::system_clock::time_point Time;
  std::string Command;              // program, verify, read, blank, erase, id
  std::string Chip;                 // as the library names it
  std::string File;                 // as the command line names it ("-" too); empty: none
  std::optional<uint32_t> FileCrc;  // the file as the chip would hold it
  std::optional<uint32_t> ChipCrc;  // where the whole chip is known
  ExitStatus Status = ExitStatus::kSuccess;
  std::string FirstDifference;  // the first cell that differed, on one line
};

// The log of --log FILE, in CSV: a header line when the file is new, then
// one line per chip operation, appended in one write each, so a run that is
// interrupted leaves only whole lines. Fields are separated by commas; a
// field that holds a comma, a quote or a line end is put in quotes, its
// quotes doubled; a line ends with LF. The columns:
//   Zeit                UTC, 2026-12-13T14:05:09Z
//   Befehl              program, verify, read, blank, erase, id
//   Baustein            the chip's name in the library
//   Datei               the data file as named on the command line
//   CRC32 Datei         the file's CRC-32 over the chip's size, cells that
//                       it leaves out counted as 0xFF (8 hexadecimal digits)
//   CRC32 Baustein      the chip's CRC-32, where the command read all of it:
//                       read, a blank chip, an erase that checked, a verify
//                       without differences of a file that covers the chip
//   Ergebnis            OK, Fehler, Aufruf falsch, kein Brenner,
//                       Dateifehler, abgebrochen, leer
//   Status              the exit status, 0 to 6
//   Erster Unterschied  the first difference or fault at a cell, as its
//                       notice says it, on one line
class RunLog {
 public:
  explicit RunLog(std::string path) : path_(std::move(path)) {}

  // Creates the file with its header when it is missing or empty; before
  // the first operation, so a log that cannot be written stops the run
  // before the chip is touched. 0, or the error number.
  int Open() const;
  // 0, or the error number.
  int Append(const LogRecord& record) const;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The line of a record, with its line end.
std::string LogLine(const LogRecord& record);
// The header line, with its line end.
std::string LogHeader();

}  // namespace zevode
